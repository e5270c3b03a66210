#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/black_devil.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace black_devil {

namespace {

// clang-format off
constexpr std::array<std::pair<float, float>, 8> kRingPairs{{
    {2.5F, 270.0F}, {5.0F, 0.0F}, {7.5F, 90.0F}, {10.0F, 180.0F},
    {2.7F, 271.0F}, {5.2F, 1.0F}, {7.7F, 91.0F}, {10.2F, 181.0F}}};
// clang-format on

}  // namespace

Ring::Ring(float start_phase, float azimuth) : phase(start_phase), azimuth_deg(azimuth) {
  const float b = phase - 3.0F;
  const bool growing = !(b > 5.0F);
  const float e = growing ? b : 10.0F - b;
  alpha = growing ? 2.0F : 0.0F;
  width = std::max(2.0F * e, 0.0F);
  angle_deg = 90.0F - 5.0F * b;
}

void Ring::step() {
  phase += 0.1F;
  if (phase >= 13.0F) {
    phase = 3.0F;
    width = 0.0F;
    angle_deg = 90.0F;
    alpha = 2.0F;
    return;
  }
  const float b = phase - 3.0F;
  const bool growing = b <= 5.0F;
  const float e = growing ? b : 10.0F - b;
  alpha = std::clamp(alpha + (growing ? 2.0F : -2.0F), 0.0F, 150.0F);
  width = std::max(2.0F * e, 0.0F);
  angle_deg = 90.0F - 5.0F * b;
}

std::vector<Ring> rings_from_pairs(std::span<const std::pair<float, float>> pairs) {
  std::vector<Ring> rings;
  rings.reserve(pairs.size());
  for (const auto& [phase, azimuth] : pairs) rings.emplace_back(phase, azimuth);
  return rings;
}

}  // namespace black_devil

BlackDevilEffect::BlackDevilEffect(Float3 position)
    : rings_(black_devil::rings_from_pairs(black_devil::kRingPairs)), position_(position) {}

bool BlackDevilEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt;
  const std::uint32_t steps = whole_frame_steps(before, elapsed_);
  for (std::uint32_t i = 0; i < steps; ++i) {
    for (black_devil::Ring& ring : rings_) ring.step();
  }
  frames_ = frames_ > UINT32_MAX - steps ? UINT32_MAX : frames_ + steps;
  return false;
}

void BlackDevilEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const black_devil::Ring& ring : rings_) {
    if (!(ring.alpha > 0.0F && ring.width > 0.0F)) continue;
    const float angle = ring.angle_deg * kDegreesToRadians;
    Frustum wall;
    wall.color = {0.19607843F, 0.19607843F, 0.19607843F, 0.0F};
    wall.texture = "ring_black.tga";
    wall.position = position_;
    wall.bottom_radius = ring.phase;
    wall.top_radius = ring.phase + ring.width * std::cos(angle);
    wall.height = ring.width * std::sin(angle);
    wall.segments = 20;
    wall.arc_degrees = 360.0F;
    wall.start_angle = ring.azimuth_deg * kDegreesToRadians;
    wall.u_scale = 1.0F;
    wall.wave_frequency = 1.0F;
    wall.blend = DrawBlend::Alpha{};
    set_frustum_alphas(wall, std::min(ring.alpha / 255.0F, 1.0F), 1.0F);
    list.push(wall);
  }
}

}  // namespace kelvanor::effects
