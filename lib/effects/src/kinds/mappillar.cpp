#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/mappillar.hpp"

#include <cmath>
#include <numbers>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace mappillar {

std::optional<MappillarStyle> style(EffectId id) {
  constexpr float kThin = 50.0F / 255.0F;
  switch (id) {
    case EffectId::Mappillar:
      return MappillarStyle{"ring_blue.tga", {0.3F, 0.4F, 1.0F}, 2.0F, kThin};
    case EffectId::Mappillar2:
      return MappillarStyle{"ring_blue.tga", {0.3F, 0.4F, 1.0F}, 11.0F, 70.0F / 255.0F};
    case EffectId::Mappillar3:
      return MappillarStyle{"magic_green.tga", {0.3F, 1.0F, 0.3F}, 2.0F, kThin};
    case EffectId::Mappillar4:
      return MappillarStyle{"ring_red.tga", {1.0F, 0.25F, 0.25F}, 2.0F, kThin};
    default:
      return std::nullopt;
  }
}

}  // namespace mappillar

namespace {

constexpr float kPillarRise = 54.0F;  // frames a ring takes to reach full height
constexpr float kPillarFull = 120.0F;

}  // namespace

bool MappillarEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return false;
}

void MappillarEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (int k = 0; k < 4; ++k) {
    const float kf = static_cast<float>(k);
    const float d = frames_ - (30.0F - 10.0F * kf);
    if (!(d > 0.0F)) continue;
    const float v =
        d < kPillarRise
            ? kPillarFull * std::sin(d / kPillarRise * (std::numbers::pi_v<float> / 2.0F))
            : kPillarFull;
    if (!(v > 0.0F)) continue;
    RadialRing ring;
    ring.color = {style_.color[0], style_.color[1], style_.color[2], style_.alpha};
    ring.texture = style_.texture;
    ring.center = position_;
    ring.radius = style_.base_radius + 0.5F * kf;
    ring.tilt = 1.5533431F;  // about 89 degrees
    ring.start_angle = (frames_ + 90.0F * kf) * kDegreesToRadians;
    ring.sweep = 6.2831855F;
    ring.segments = 20;
    ring.height = 0.45F;
    ring.height_profile.fill(v);
    ring.blend = DrawBlend::Additive{};
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
