// A brief glowing dome over a unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class BarrierEffect : public Effect {
 public:
  explicit BarrierEffect(Float3 origin) : position_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
