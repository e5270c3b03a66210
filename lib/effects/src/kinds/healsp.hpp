// The spell-point fountain: three turning columns of light that fade in and
// out over 100 frames, with a spark rising from a circle around the unit on
// every even frame; it follows its unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

struct HealSpSpark {
  Float3 origin{};
  Float3 offset{};
  float vel_y = 0.0F;  // per frame
  float age = 0.0F;    // frames
};

class HealSpEffect : public Effect {
 public:
  explicit HealSpEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] std::span<const HealSpSpark> sparks() const noexcept { return sparks_; }

 private:
  std::vector<HealSpSpark> sparks_;
  Float3 position_{};
  float elapsed_ = 0.0F;          // frames
  std::int32_t last_spawn_ = -1;  // the last whole frame that could spawn
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
