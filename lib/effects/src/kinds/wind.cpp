#include "kinds/wind.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

namespace {

// Steps are caught up to at most this many; the swirl is over by then.
constexpr std::uint32_t kWindStepCap = 300;
constexpr float kWindLifeFrames = 300.0F;

struct WindRingStart {
  float radius;
  float angle;
  float sweep;
  float profile;
};

constexpr std::array<WindRingStart, 4> kWindRingStarts{{
    {3.0F, 0.0F, 90.0F, 3.0F},
    {3.2F, 10.0F, 70.0F, 2.5F},
    {3.4F, 20.0F, 50.0F, 2.0F},
    {3.6F, 30.0F, 30.0F, 1.5F},
}};

}  // namespace

WindEffect::WindEffect(Float3 origin) : origin_(origin) {
  for (std::size_t i = 0; i < kWindRingStarts.size(); ++i) {
    RadialEmitterSlot& slot = rings_.slots[i];
    slot.radius = kWindRingStarts[i].radius;
    slot.start_angle = kWindRingStarts[i].angle;
    slot.sweep = kWindRingStarts[i].sweep;
    slot.height_profile.fill(kWindRingStarts[i].profile);
    slot.active = true;
  }
}

bool WindEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  const std::uint32_t target =
      std::min(common::saturating_cast<std::uint32_t>(std::floor(frames_)), kWindStepCap);
  while (steps_ < target) {
    ++steps_;
    for (RadialEmitterSlot& ring : rings_.slots) {
      if (!ring.active) continue;
      ring.age_one_frame();
      ring.start_angle += 5.0F;
      if (ring.start_angle >= 360.0F) ring.start_angle -= 360.0F;
      ring.sweep = std::min(ring.sweep + 3.0F, 120.0F);
      if (ring.age < 12) ring.alpha = std::min(ring.alpha + 10.0F / 255.0F, 250.0F / 255.0F);
    }
  }
  return frames_ >= kWindLifeFrames;
}

void WindEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const auto& active : rings_.active()) {
    const RadialEmitterSlot& ring = active.slot.get();
    if (!(ring.alpha > 0.0F)) continue;
    RadialRing draw;
    draw.color = {1.0F, 1.0F, 1.0F, ring.alpha};
    draw.texture = "cloud11.tga";
    draw.center = {origin_[0], origin_[1] - 8.0F, origin_[2]};
    draw.radius = ring.radius;
    draw.tilt = std::numbers::pi_v<float> / 2.0F;
    draw.start_angle = ring.start_angle * kDegreesToRadians;
    draw.sweep = ring.sweep * kDegreesToRadians;
    draw.segments = 20;
    draw.height = 1.0F;
    draw.height_profile = ring.height_profile;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
