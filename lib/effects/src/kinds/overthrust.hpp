// A ring of light that widens from the struck point and fades.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class OverthrustEffect : public Effect {
 public:
  explicit OverthrustEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
