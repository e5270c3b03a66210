// A rainbow (`EF_RAINBOW`): a seven-band arc across the view, revealed
// segment by segment, fading out after 130 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class RainbowEffect : public Effect {
 public:
  explicit RainbowEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
