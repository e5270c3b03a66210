// The stone blades of a ground strike: three stone horns that shoot out
// around the spot, leaning away from it, during the first sixth of a second;
// they fade out over the last third of a second and finish at 2.5 seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

namespace grimtooth_atk {

// One stone blade.
struct Blade {
  Float3 position{};
  Float3 velocity{};   // world units per second
  float angle = 0.0F;  // heading, degrees
  friend bool operator==(const Blade&, const Blade&) = default;
};

// Seconds the blades move.
inline constexpr float kRiseSeconds = 0.16666667F;

}  // namespace grimtooth_atk

class GrimToothAtkEffect : public Effect {
 public:
  explicit GrimToothAtkEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The blades' opacity now.
  [[nodiscard]] float fade() const noexcept;
  [[nodiscard]] const std::array<grimtooth_atk::Blade, 3>& blades() const noexcept {
    return blades_;
  }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  std::array<grimtooth_atk::Blade, 3> blades_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
