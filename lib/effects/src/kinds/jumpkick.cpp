#include "kinds/jumpkick.hpp"

namespace kelvanor::effects {

bool JumpkickEffect::update(const FrameContext& context) {
  const float before = frames_;
  frames_ += context.dt * 60.0F;
  if (before < 5.0F && frames_ >= 5.0F) {
    action_pending_ = true;
    sound_pending_ = true;
  }
  // Ended by its lifetime.
  return false;
}

std::optional<BodyAction> JumpkickEffect::take_body_action() {
  if (!action_pending_) return std::nullopt;
  action_pending_ = false;
  return BodyAction{12, 5, 500.0F};
}

std::optional<std::string> JumpkickEffect::take_sfx_request() {
  if (!sound_pending_) return std::nullopt;
  sound_pending_ = false;
  return std::string("effect\\t_날라차기.wav");
}

}  // namespace kelvanor::effects
