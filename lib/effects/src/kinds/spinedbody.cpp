#include "body_copy.hpp"

#include "kinds/spinedbody.hpp"

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr SpinedBodyParams kSpinedBody{0.0F, 18.0F, 2.0F, false};
constexpr SpinedBodyParams kSpinedBody2{14.0F, 50.0F, 1.0F, true};
constexpr float kSpinedSoundFrame = 5.0F;

}  // namespace

const SpinedBodyParams* spined_body_params(EffectId id) {
  switch (id) {
    case EffectId::Spinedbody:
      return &kSpinedBody;
    case EffectId::Spinedbody2:
      return &kSpinedBody2;
    default:
      return nullptr;
  }
}

bool SpinedBodyEffect::update(const FrameContext& context) {
  const float previous = elapsed_;
  elapsed_ += context.dt * 60.0F;
  if (params_.sound && previous < kSpinedSoundFrame && kSpinedSoundFrame <= elapsed_) {
    sfx_pending_ = true;
  }
  return elapsed_ >= params_.end;
}

void SpinedBodyEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

std::optional<std::string> SpinedBodyEffect::take_sfx_request() {
  if (!sfx_pending_) return std::nullopt;
  sfx_pending_ = false;
  return std::string("effect\\t_돌려차기.wav");
}

std::optional<float> SpinedBodyEffect::body_angle() const {
  if (elapsed_ < params_.start || elapsed_ >= params_.end) return std::nullopt;
  const float k = (elapsed_ - params_.start) * params_.speed;
  if (k < 0.0F || k > 36.0F) return std::nullopt;
  return body_turn_radians(90.0F + 5.0F * k);
}

}  // namespace kelvanor::effects
