#include "kinds/glasswall2.hpp"

#include <algorithm>
#include <array>
#include <numbers>

namespace kelvanor::effects {

namespace glasswall2 {

namespace {

constexpr float kGrowFrames = 24.0F;
constexpr float kFullAlpha = 150.0F / 255.0F;

struct Ring {
  float radius;
  float start_angle;  // radians
  float full_height;  // reached after the growth
};

constexpr std::array<Ring, 3> kRings{{
    {3.6F, 0.6981317F, 34.0F},  // 40 degrees
    {3.3F, 2.9670596F, 37.0F},  // 170 degrees
    {3.0F, 5.0614548F, 40.0F},  // 290 degrees
}};

}  // namespace

}  // namespace glasswall2

void Glasswall2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float b = std::clamp(frames_ / glasswall2::kGrowFrames, 0.0F, 1.0F);
  const float alpha = glasswall2::kFullAlpha * b;
  if (alpha <= 0.0F) return;
  for (const glasswall2::Ring& wall : glasswall2::kRings) {
    RadialRing ring;
    ring.color = {1.0F, 0.42F, 0.85F, alpha};
    ring.texture = "alpha_down.tga";
    ring.center = position_;
    ring.radius = wall.radius;
    ring.tilt = std::numbers::pi_v<float> / 2.0F;
    ring.start_angle = wall.start_angle;
    ring.sweep = 2.0F * std::numbers::pi_v<float>;
    ring.segments = 20;
    ring.height = 0.82F;
    ring.height_profile.fill(wall.full_height * b);
    ring.blend = DrawBlend::Additive{};
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
