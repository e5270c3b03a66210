// A pair of flapping wings on a unit's back, turned with the unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class SaintwingEffect : public Effect {
 public:
  explicit SaintwingEffect(Float3 origin) : position_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float facing() const noexcept { return facing_; }

 private:
  Float3 position_{};
  float facing_ = 0.0F;  // degrees; kept while the unit's facing is unknown
  float phase_ = 0.0F;   // degrees
};

}  // namespace kelvanor::effects
