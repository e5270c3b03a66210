// The sonic blow hit: one red cone thrust out of the target along the line
// from attacker to target, over 12 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class SonicBlowHitEffect : public Effect {
 public:
  // At the target, thrust away from the source.
  SonicBlowHitEffect(Float3 source, Float3 target);
  // At the point, thrust toward +z.
  explicit SonicBlowHitEffect(Float3 point) : SonicBlowHitEffect(point, point) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] Float3 position() const noexcept { return position_; }
  [[nodiscard]] float angle() const noexcept { return angle_; }

 private:
  Float3 position_{};
  float angle_ = 0.0F;
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
