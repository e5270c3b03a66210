// Four fading copies of the carrying unit's body that fly apart to the
// four sides.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <vector>

namespace kelvanor::effects {

class Ef4wayBodyEffect : public Effect {
 public:
  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

 private:
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
