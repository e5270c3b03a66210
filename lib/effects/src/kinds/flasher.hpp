// A lightning flash (`EF_FLASHER`): two glowing discs and a spike burst,
// gone after 70 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/spike_burst.hpp"

namespace kelvanor::effects {

class FlasherEffect : public Effect {
 public:
  explicit FlasherEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const SpikeBurst& burst() const noexcept { return burst_; }

 private:
  SpikeBurst burst_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
