#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/casting_ring.hpp"

#include <algorithm>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

const CastingRingParams kCastingRingLevel{
    "ring_blue.tga",
    {100.0F / 255.0F, 100.0F / 255.0F, 1.0F},
    {{{3.9F, 12.504F, 12.287F}, {4.1F, 12.456F, 9.959F}, {4.3F, 12.078F, 7.778F}}},
    315.0F,
    120.0F / 255.0F,
    180.0F / 255.0F,
    1.0F};
const CastingRingParams kCastingRingGreen{
    "ring_white.tga",
    {100.0F / 255.0F, 1.0F, 100.0F / 255.0F},
    {{{2.5F, 8.0F, 14.0F}, {2.5F, 8.3F, 13.5F}, {2.5F, 8.6F, 13.0F}}},
    360.0F,
    120.0F / 255.0F,
    180.0F / 255.0F,
    1.0F};
const CastingRingParams kCastingRingWind{
    "ring_blue.tga",
    {0.55F, 0.55F, 1.0F},
    {{{12.9F, 18.0F, 12.0F}, {12.9F, 18.3F, 11.5F}, {12.9F, 18.6F, 11.0F}}},
    360.0F,
    50.0F / 255.0F,
    50.0F / 255.0F,
    1.0F};

// Each wall spins at its own speed (degrees per frame) from its own start.
constexpr float kCastingRingSpin[3] = {3.0F, 4.0F, 5.0F};
constexpr float kCastingRingStart[3] = {0.0F, 1.5707964F, 3.1415927F};

}  // namespace

const CastingRingParams* casting_ring_params(EffectId id) {
  switch (id) {
    case EffectId::Level99:
    case EffectId::Level995:
      return &kCastingRingLevel;
    case EffectId::Green995:
      return &kCastingRingGreen;
    case EffectId::WindBuff:
      return &kCastingRingWind;
    default:
      return nullptr;
  }
}

bool CastingRingEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return false;
}

void CastingRingEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  draw_at(list, elapsed_);
}

void CastingRingEffect::draw_at(EffectDrawList& list, float elapsed) const {
  const float f = elapsed * 60.0F;
  // Brightening over the first 20 frames up to the peak; a NaN clock draws
  // nothing.
  const float a =
      std::min(std::min(f, 20.0F) * (10.0F / 255.0F) + params_.alpha_base, params_.alpha_max);
  if (!(a > 0.0F)) return;
  const float s = sin_deg(std::min(f, 90.0F));
  for (std::size_t i = 0; i < params_.walls.size(); ++i) {
    const CastingRingWall& wall = params_.walls[i];
    Frustum draw;
    draw.color = {params_.color[0], params_.color[1], params_.color[2], 0.0F};
    set_frustum_alphas(draw, a, params_.fade_scale);
    draw.texture = params_.texture;
    draw.position = position_;
    draw.bottom_radius = wall.bottom_radius;
    draw.top_radius = wall.bottom_radius + (wall.top_radius - wall.bottom_radius) * s;
    draw.height = wall.height * s;
    draw.segments = 20;
    draw.arc_degrees = params_.arc_degrees;
    draw.start_angle = kCastingRingSpin[i] * f * kDegreesToRadians + kCastingRingStart[i];
    draw.u_scale = 1.0F;
    draw.wave_frequency = 1.0F;
    draw.blend = DrawBlend::Additive{};
    draw.wave_mode = 2;
    draw.fade_edge_on = false;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
