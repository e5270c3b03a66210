// A summoning: a burst of spikes, then a puff of smoke.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/spike_burst.hpp"

namespace kelvanor::effects {

class SummonSlaveEffect : public Effect {
 public:
  explicit SummonSlaveEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const SpikeBurst& burst() const noexcept { return burst_; }

 private:
  SpikeBurst burst_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
