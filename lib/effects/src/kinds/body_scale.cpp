#include "kinds/body_scale.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr BodyScaleParams kBabyBodyScale{0.0F, 1.0F, true, false};
constexpr BodyScaleParams kBabyBody2Scale{45.0F, 0.0F, true, false};
constexpr BodyScaleParams kGiantBodyScale{0.0F, 1.0F, false, false};
constexpr BodyScaleParams kGiantBody2Scale{45.0F, 0.0F, false, false};
constexpr BodyScaleParams kBabyBodyBackScale{45.0F, -3.0F, true, true};

}  // namespace

const BodyScaleParams* body_scale_params(EffectId id) {
  switch (id) {
    case EffectId::Babybody:
      return &kBabyBodyScale;
    case EffectId::Babybody2:
      return &kBabyBody2Scale;
    case EffectId::Giantbody:
      return &kGiantBodyScale;
    case EffectId::Giantbody2:
      return &kGiantBody2Scale;
    case EffectId::BabybodyBack:
      return &kBabyBodyBackScale;
    default:
      return nullptr;
  }
}

bool BodyScaleEffect::update(const FrameContext& context) {
  params_.phase = std::clamp(params_.phase + context.dt * 60.0F * params_.rate, 0.0F, 45.0F);
  return params_.ends_at_zero && params_.phase <= 0.0F;
}

void BodyScaleEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

std::optional<float> BodyScaleEffect::body_scale() const {
  const float x = params_.phase * 4.0F + 90.0F;
  if (params_.shrink) {
    const float clamped = std::clamp(x, 90.0F, 270.0F);
    if (clamped >= 270.0F) return 0.5F;
    return (std::sin(clamped * kDegreesToRadians) + 1.0F) * 0.25F + 0.5F;
  }
  return (std::sin(x * kDegreesToRadians) + 1.0F) * -0.25F + 1.5F;
}

}  // namespace kelvanor::effects
