// Forty-eight sparks that rest at the struck point for half a second, then
// fly out, slow down and fade.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>

namespace kelvanor::effects {

namespace cartter {

struct Spark {
  Float3 direction{};
  float size = 0.0F;
  Float3 color{};
};

}  // namespace cartter

class CartterEffect : public Effect {
 public:
  explicit CartterEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<cartter::Spark, 48>& sparks() const noexcept { return sparks_; }
  [[nodiscard]] float distance() const noexcept { return distance_; }
  [[nodiscard]] float step() const noexcept { return step_; }

 private:
  std::array<cartter::Spark, 48> sparks_{};
  Float3 position_{};
  float frames_ = 0.0F;
  float distance_ = 0.0F;
  float step_ = 1.0F;
  std::int32_t last_tick_ = 0;
};

}  // namespace kelvanor::effects
