// Opening rings round a unit: four cones that widen, turn and lean out.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/radial_emitter.hpp>

namespace kelvanor::effects {

class Gumgang2Effect : public Effect {
 public:
  explicit Gumgang2Effect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Per slot: `param_a` the lean in degrees, `param_c` the band width.
  [[nodiscard]] const RadialEmitter& rings() const noexcept { return rings_; }

 private:
  RadialEmitter rings_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
