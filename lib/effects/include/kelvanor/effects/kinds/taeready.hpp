// Two blue additive copies of the carrying unit's body that glow up, hold
// and fade as a stance is readied.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <vector>

namespace kelvanor::effects {

class TaeReadyEffect : public Effect {
 public:
  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

 private:
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
