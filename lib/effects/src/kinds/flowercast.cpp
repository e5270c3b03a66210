#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/flowercast.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

// Four inner petals, then two outer ones.
constexpr std::array<flowercast::Arc, 6> kFlowerPetals{{{4.5F, 85.0F, 27.0F, 0.0F},
                                                        {5.0F, 80.0F, 28.0F, 90.0F},
                                                        {5.5F, 70.0F, 29.0F, 180.0F},
                                                        {5.0F, 75.0F, 30.0F, 270.0F},
                                                        {5.5F, 50.0F, 30.0F, 90.0F},
                                                        {6.0F, 55.0F, 29.0F, 180.0F}}};

constexpr float kFlowerEnd = 180.0F;  // frames
constexpr float kFlowerPeak = 180.0F / 255.0F * 0.25F;

}  // namespace

FlowerCastEffect::FlowerCastEffect(Float3 position) : arcs_(kFlowerPetals), position_(position) {}

bool FlowerCastEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  return elapsed_ >= kFlowerEnd;
}

void FlowerCastEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_;
  float a = kFlowerPeak;
  if (f < 20.0F) {
    a = f / 20.0F * kFlowerPeak;
  } else if (!(f < 110.0F)) {
    a = std::clamp(1.0F - (f - 110.0F) / 70.0F, 0.0F, 1.0F) * kFlowerPeak;
  }
  if (!(a > 0.0F)) return;
  const float s = sin_deg(std::min(f, 90.0F));
  const float pulse = sin_deg(std::fmod(f, 90.0F) * 4.0F) * 2.5F;
  for (const flowercast::Arc& arc : arcs_) {
    const float m = (arc.length + pulse) * 0.5F;
    const float angle = arc.angle_deg * kDegreesToRadians;
    Frustum draw;
    draw.color = {100.0F / 255.0F, 100.0F / 255.0F, 1.0F, 0.0F};
    set_frustum_alphas(draw, a, 1.0F);
    draw.texture = "ring_blue.tga";
    draw.position = position_;
    draw.bottom_radius = arc.bottom_radius;
    draw.top_radius = arc.bottom_radius + std::cos(angle) * m * s;
    draw.height = std::sin(angle) * m * s;
    draw.segments = 20;
    draw.arc_degrees = 360.0F;
    draw.start_angle = arc.yaw_deg * kDegreesToRadians;
    draw.u_scale = 1.0F;
    draw.wave_amplitude = m * 0.35F * s;
    draw.wave_frequency = 1.0F;
    draw.blend = DrawBlend::Additive{};
    draw.wave_mode = 1;
    draw.fade_edge_on = false;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
