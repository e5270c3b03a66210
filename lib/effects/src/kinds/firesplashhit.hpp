// A ring of fire that grows and turns over the struck point, its start
// angle fixed by the spot.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class FireSplashHitEffect : public Effect {
 public:
  explicit FireSplashHitEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float start_angle_deg() const noexcept { return start_angle_deg_; }

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  float start_angle_deg_ = 0.0F;
};

}  // namespace kelvanor::effects
