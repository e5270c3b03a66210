// The flying kick: draws nothing; five frames in, it asks once for its
// unit's kick action and once for the kick's sound.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <string>

namespace kelvanor::effects {

class JumpkickEffect : public Effect {
 public:
  JumpkickEffect() = default;

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const override {}
  std::optional<BodyAction> take_body_action() override;
  std::optional<std::string> take_sfx_request() override;

 private:
  float frames_ = 0.0F;
  bool action_pending_ = false;
  bool sound_pending_ = false;
};

}  // namespace kelvanor::effects
