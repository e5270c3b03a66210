// The party marker: a flat blue square on the ground under a party member,
// until the runtime's lifetime ends it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class PartyEffect : public Effect {
 public:
  explicit PartyEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  Float3 position_;
};

}  // namespace kelvanor::effects
