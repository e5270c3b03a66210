#include "kinds/damage_number_effect.hpp"

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {
constexpr float kDamageNumberLife = 30.0F;  // frames
}  // namespace

std::optional<Float3> damage_number_color(EffectId id) {
  const auto bytes = [](float r, float g, float b) {
    return Float3{r / 255.0F, g / 255.0F, b / 255.0F};
  };
  switch (id) {
    case EffectId::Damage1:
    case EffectId::Damage12:
    case EffectId::RedNumber:
      return bytes(255, 0, 0);
    case EffectId::Damage13:
      return bytes(255, 100, 255);
    case EffectId::BlackNumber:
      return bytes(0, 0, 0);
    case EffectId::BlueNumber:
      return bytes(64, 124, 255);
    case EffectId::GreenNumber:
      return bytes(0, 255, 0);
    case EffectId::PinkNumber:
      return bytes(255, 85, 177);
    case EffectId::PurpleNumber:
      return bytes(255, 50, 255);
    case EffectId::WhiteNumber:
      return bytes(255, 255, 255);
    case EffectId::YellowNumber:
      return bytes(255, 255, 0);
    default:
      return std::nullopt;
  }
}

bool DamageNumberEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= kDamageNumberLife;
}

void DamageNumberEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {
}

std::optional<NumberRequest> DamageNumberEffect::take_number_request() {
  if (!pending_) return std::nullopt;
  pending_ = false;
  NumberRequest request;
  request.colour = color_;
  return request;
}

}  // namespace kelvanor::effects
