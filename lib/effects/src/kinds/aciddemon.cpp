#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/aciddemon.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr std::array<aciddemon::Ring, 4> kAcidRings{{{2.4F, 70.0F, 25.0F, 315.0F, 0.0F, 4.0F},
                                                     {2.7F, 57.0F, 22.0F, 315.0F, 90.0F, 4.0F},
                                                     {3.0F, 45.0F, 19.0F, 315.0F, 180.0F, 4.0F},
                                                     {2.2F, 90.0F, 30.0F, 360.0F, 0.0F, 2.0F}}};

// The walls start 30 frames in.
constexpr float kAcidDelayFrames = 30.0F;
constexpr float kAcidAlpha = (110.0F / 255.0F) / 3.0F;

}  // namespace

AcidDemonEffect::AcidDemonEffect(Float3 position) : position_(position), rings_(kAcidRings) {}

void AcidDemonEffect::set_position(std::array<float, 3> position) { position_ = position; }

bool AcidDemonEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return std::max(frames_ - kAcidDelayFrames, 0.0F) >= 120.0F;
}

std::optional<CameraShake> AcidDemonEffect::take_camera_shake() {
  if (shake_sent_ || !(std::max(frames_ - kAcidDelayFrames, 0.0F) >= 5.0F)) return std::nullopt;
  shake_sent_ = true;
  return CameraShake{1.0F, 650};
}

void AcidDemonEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float e = std::max(frames_ - kAcidDelayFrames, 0.0F);
  float alpha = kAcidAlpha;
  if (e < 20.0F) {
    alpha = (e / 20.0F) * (110.0F / 255.0F) / 3.0F;
  } else if (e > 80.0F) {
    alpha = clamp_unit((e - 80.0F) / -40.0F + 1.0F) * (110.0F / 255.0F) / 3.0F;
  }
  if (!(alpha > 0.0F)) return;
  const float growth = std::pow(1.005F, e) * sin_deg(std::min(e, 40.0F));
  const std::uint32_t whole = common::saturating_cast<std::uint32_t>(std::floor(e));
  for (std::size_t k = 0; k < rings_.size(); ++k) {
    const aciddemon::Ring& ring = rings_[k];
    const float length = ring.length * growth;
    // A new random phase every frame.
    const float phase =
        frame_hash(whole * 0x9E3779B1U, static_cast<std::uint32_t>(k)) * 6.2831855F + 0.6F * e;
    Frustum wall;
    wall.color = {200.0F / 255.0F, 80.0F / 255.0F, 1.0F, 0.0F};
    set_frustum_alphas(wall, alpha, 1.0F);
    wall.texture = "ring_black.tga";
    wall.position = position_;
    wall.bottom_radius = ring.bottom_radius;
    wall.top_radius = ring.bottom_radius + std::cos(ring.slope_deg * kDegreesToRadians) * length;
    wall.height = sin_deg(ring.slope_deg) * length;
    wall.segments = 28;
    wall.arc_degrees = ring.arc_deg;
    wall.start_angle = (ring.spin_deg * e + ring.start_deg) * kDegreesToRadians;
    wall.u_scale = 1.0F;
    wall.wave_amplitude = 0.55F * length;
    wall.wave_frequency = 12.0F;
    wall.wave_phase = phase;
    wall.blend = DrawBlend::Additive{};
    list.push(wall);
  }
}

}  // namespace kelvanor::effects
