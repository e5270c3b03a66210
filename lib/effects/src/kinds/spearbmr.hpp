// A spear thrown from the attacker to the target four times in quick
// succession, each copy fainter, each pointing back along its flight.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class SpearBmrEffect : public Effect {
 public:
  // Both points are raised to the thrower's hand height.
  SpearBmrEffect(Float3 source, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] Float3 from() const noexcept { return from_; }
  [[nodiscard]] Float3 to() const noexcept { return to_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  Float3 from_{};
  Float3 to_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
