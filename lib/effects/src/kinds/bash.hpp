// The bash hit: two soft glows and a burst of spikes at the struck point.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/spike_burst.hpp"

namespace kelvanor::effects {

class BashEffect : public Effect {
 public:
  explicit BashEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const SpikeBurst& burst() const noexcept { return burst_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  SpikeBurst burst_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
