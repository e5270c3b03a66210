#include "body_copy.hpp"

#include "kinds/multibody.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr float kMultiBodyPi = 3.1415927F;

constexpr MultiBodyParams multibody_preset(float body_alpha, float end_frame,
                                           std::uint8_t weapon_light, bool takes_duration) {
  MultiBodyParams p;
  p.body_alpha = body_alpha;
  p.end_frame = end_frame;
  p.weapon_light = weapon_light;
  p.takes_duration = takes_duration;
  return p;
}

const MultiBodyParams kAssumptioBody = [] {
  MultiBodyParams p = multibody_preset(1.0F, 120.0F, 0, true);
  p.pulse_outline = multibody::PulseOutline{5.0F, 1.5F, 90.0F, kBodyWhite};
  return p;
}();
const MultiBodyParams kLightBladeBody = multibody_preset(1.0F, 120.0F, 1, false);
const MultiBodyParams kReflectBody = [] {
  MultiBodyParams p = multibody_preset(150.0F / 255.0F, 120.0F, 0, false);
  p.reflect_rings = multibody::ReflectRings{5.0F, 20.0F, 0.1F, 100.0F, 5.0F, 4};
  return p;
}();
const MultiBodyParams kAuraBlade2Body = multibody_preset(1.0F, 120.0F, 2, true);
const MultiBodyParams kUndeadBody = [] {
  MultiBodyParams p = multibody_preset(1.0F, 240.0F, 0, true);
  p.undead_outlines = multibody::UndeadOutlines{1.0F, 200.0F, 200.0F / 255.0F, 2, {5, 155, 5}};
  return p;
}();

}  // namespace

const MultiBodyParams* multibody_params(EffectId id) {
  switch (id) {
    case EffectId::Assumptio:
      return &kAssumptioBody;
    case EffectId::Lightblade:
      return &kLightBladeBody;
    case EffectId::Reflectbody:
      return &kReflectBody;
    case EffectId::Aurablade2:
    case EffectId::DaSpace:
      return &kAuraBlade2Body;
    case EffectId::Undeadbody:
      return &kUndeadBody;
    default:
      return nullptr;
  }
}

MultiBodyEffect::MultiBodyEffect(const MultiBodyParams& params, std::optional<float> life_frames)
    : params_(params), life_frames_(params.takes_duration ? life_frames : std::nullopt) {}

bool MultiBodyEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  return elapsed_ >= life_frames_.value_or(params_.end_frame);
}

void MultiBodyEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

std::uint8_t MultiBodyEffect::body_weapon_light() const {
  if (params_.weapon_light == 1) return whole_frames(elapsed_) % 2U == 0 ? 1 : 0;
  return params_.weapon_light;
}

std::optional<BodyVertical> MultiBodyEffect::body_vertical() const {
  if (!(params_.body_alpha < 1.0F)) return std::nullopt;
  return BodyVertical{0.0F, params_.body_alpha, 1.0F};
}

std::vector<BodyCopy> MultiBodyEffect::reflect_copies(const multibody::ReflectRings& rings) const {
  std::vector<BodyCopy> copies;
  const float phase = std::fmod(elapsed_, 200.0F);
  for (std::uint32_t a = 1; a <= rings.count; ++a) {
    const float c = phase * rings.speed + static_cast<float>(a) * rings.spacing;
    const float w = c >= rings.wrap ? c - rings.wrap : c;
    const float alpha = (rings.start_alpha - rings.alpha_slope * w) / 255.0F;
    if (!(alpha > 0.0F)) continue;
    BodyCopy copy = body_copy(alpha, kBodyWhite, false, true);
    copy.outline = w;
    copies.push_back(copy);
  }
  return copies;
}

std::vector<BodyCopy> MultiBodyEffect::undead_copies(const multibody::UndeadOutlines& lines) const {
  std::vector<BodyCopy> copies;
  const float alpha = std::min(elapsed_, lines.ramp_frames) / lines.ramp_frames * lines.top_alpha;
  for (std::uint32_t j = 1; j <= lines.count; ++j) {
    BodyCopy copy = body_copy(alpha, lines.color, true, false);
    copy.outline = static_cast<float>(j) * lines.width_step;
    copies.push_back(copy);
  }
  return copies;
}

std::optional<std::vector<BodyCopy>> MultiBodyEffect::body_copies() const {
  if (params_.reflect_rings) return reflect_copies(*params_.reflect_rings);
  if (params_.undead_outlines) return undead_copies(*params_.undead_outlines);
  if (params_.pulse_outline) {
    const multibody::PulseOutline& pulse = *params_.pulse_outline;
    BodyCopy copy = body_copy(1.0F, pulse.color, true, true);
    copy.outline =
        pulse.base_width +
        pulse.amplitude * std::sin(kMultiBodyPi * std::fmod(elapsed_, pulse.period) / pulse.period);
    copy.body_only = 1;
    return std::vector<BodyCopy>{copy};
  }
  const multibody::ScaledCopies& scaled = params_.scaled;
  if (scaled.count == 0) return std::nullopt;
  std::vector<BodyCopy> copies;
  for (std::uint32_t i = 1; i <= scaled.count; ++i) {
    const float a = scaled.start_alpha - static_cast<float>(i - 1) * scaled.alpha_step;
    if (!(a > 0.0F)) continue;
    BodyCopy copy = body_copy(a, scaled.color, scaled.additive, scaled.behind);
    const float s = 1.0F + static_cast<float>(i) * scaled.scale_step;
    copy.scale = {s, s};
    copies.push_back(copy);
  }
  if (copies.empty()) return std::nullopt;
  return copies;
}

}  // namespace kelvanor::effects
