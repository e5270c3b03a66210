#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_volcano {

std::optional<std::string_view> texture(EffectId id) {
  switch (id) {
    case EffectId::BottomVo:
      return "ring_red.tga";
    case EffectId::BottomDe:
    case EffectId::BottomSuiton:
      return "ring_blue.tga";
    case EffectId::BottomVi:
      return "magic_green.tga";
    default:
      return std::nullopt;
  }
}

}  // namespace bottom_volcano

namespace {

constexpr float kVolcanoStartRadius = 2.6F;
constexpr float kVolcanoStartTilt = 80.0F;
constexpr float kVolcanoBaseHeight = 15.0F;
constexpr float kVolcanoGrowth = 0.04F;        // radius per tick
constexpr float kVolcanoFadeThreshold = 2.5F;  // radius from which the ring fades out
constexpr float kVolcanoMinTilt = 10.0F;
constexpr float kVolcanoFadeOut = 0.007843138F;  // 2/255 per tick
constexpr float kVolcanoFadeIn = 0.078431375F;   // 20/255 per tick
constexpr float kVolcanoRestartRadius = 2.14F;
constexpr float kVolcanoRestartTilt = 74.0F;

}  // namespace

BottomVolcanoEffect::BottomVolcanoEffect(Float3 position, std::string_view texture)
    : texture_(texture), position_(position) {
  const std::uint64_t hash = position_hash(position);
  RadialEmitterSlot& ring = emitter_.slots[0];
  ring.radius = kVolcanoStartRadius;
  ring.param_a = kVolcanoStartTilt;
  ring.start_angle = static_cast<float>(hash % 360U);
  ring.alpha = static_cast<float>((hash / 360U) % 100U) / 255.0F;
  ring.param_b = 1.0F;
  ring.sweep = 360.0F;
  ring.param_c = kVolcanoBaseHeight;
  ring.active = true;
  update_petal_heights();
}

void BottomVolcanoEffect::update_petal_heights() {
  RadialEmitterSlot& ring = emitter_.slots[0];
  const float s = sin_deg(static_cast<float>(ring.age % 360U));
  const auto& sin9 = sin9_table();
  for (std::size_t k = 0; k < ring.height_profile.size(); ++k) {
    ring.height_profile[k] = ring.param_c * (1.0F + 0.3F * s * sin9[k]);
  }
}

void BottomVolcanoEffect::tick() {
  RadialEmitterSlot& ring = emitter_.slots[0];
  ring.age_one_frame();
  ring.radius += kVolcanoGrowth;
  ring.param_a -= 1.0F;
  if (ring.param_a < kVolcanoMinTilt) {
    ring.param_a = kVolcanoMinTilt;
    ring.alpha = 0.0F;
  }
  if (ring.radius >= kVolcanoFadeThreshold) {
    ring.alpha -= kVolcanoFadeOut;
    if (ring.alpha <= 0.0F) {
      ring.alpha = 0.0F;
      ring.radius = kVolcanoRestartRadius;
      ring.param_a = kVolcanoRestartTilt;
    }
  } else {
    ring.alpha += kVolcanoFadeIn;
  }
  update_petal_heights();
}

bool BottomVolcanoEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  const auto target = common::saturating_cast<std::uint32_t>(frames_);
  while (ticks_ < target) {
    tick();
    ++ticks_;
  }
  return false;
}

void BottomVolcanoEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const RadialEmitterSlot& slot : emitter_.slots) {
    if (!slot.active || slot.alpha <= 0.0F) continue;
    RadialRing ring;
    ring.color = {1.0F, 1.0F, 1.0F, std::min(slot.alpha, 1.0F)};
    ring.texture = texture_;
    ring.center = position_;
    ring.radius = slot.radius;
    ring.tilt = slot.param_a * kDegreesToRadians;
    ring.start_angle = slot.start_angle * kDegreesToRadians;
    ring.sweep = slot.sweep * kDegreesToRadians;
    ring.segments = 10;
    ring.height = 1.0F;
    ring.height_profile = slot.height_profile;
    ring.blend = DrawBlend::Alpha{};
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
