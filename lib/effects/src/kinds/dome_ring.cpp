#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/dome_ring.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

namespace dome_ring {

namespace {

constexpr std::uint32_t kSpiralFirst = 24;  // the frame of the first pair
constexpr std::uint32_t kSpiralLast = 54;   // the frame of the last pair
constexpr std::uint32_t kSpiralEvery = 3;
constexpr std::uint32_t kSpiralMaxPairs = 11;
constexpr std::uint32_t kRingBrightAge = 9;  // from this age a ring fades
constexpr float kRingFade = 30.0F;
constexpr float kSpiralScale = 0.7F;

constexpr std::uint32_t kDomeBrightFrames = 30;
constexpr float kDomeAlphaStep = 8.0F;
constexpr float kDomeAlphaCap = 160.0F;
constexpr float kDomeShrink = 0.2F;  // radius per frame, without a floor
constexpr float kDomeTurn = 4.0F;    // degrees per frame
constexpr float kDomeCos50 = 0.64278764F;
constexpr float kDomeSin50 = 0.76604444F;

// The cone walls' fields that every blast sets the same way.
Frustum blast_wall(Float3 position, float alpha) {
  Frustum wall;
  wall.color = {1.0F, 1.0F, 1.0F, 0.0F};
  set_frustum_alphas(wall, alpha, 1.0F);
  wall.position = position;
  wall.u_offset = 0.0F;
  wall.v_offset = 0.0F;
  wall.u_scale = 1.0F;
  wall.wave_phase = 0.0F;
  wall.tilt_x = 0.0F;
  wall.tilt_z = 0.0F;
  wall.fade_edge_on = false;
  wall.segments = 20;
  wall.wave_frequency = 1.0F;
  wall.blend = DrawBlend::Additive{};
  return wall;
}

}  // namespace

}  // namespace dome_ring

MagnumSpiralEffect::MagnumSpiralEffect(Float3 origin) : position_(origin) {
  rings_.reserve(2 * dome_ring::kSpiralMaxPairs);
}

void MagnumSpiralEffect::integrate_frames(std::uint32_t target) {
  for (std::uint32_t i = ticks_; i < target; ++i) {
    if (i >= dome_ring::kSpiralFirst && i <= dome_ring::kSpiralLast &&
        (i - dome_ring::kSpiralFirst) % dome_ring::kSpiralEvery == 0 &&
        pairs_ < dome_ring::kSpiralMaxPairs) {
      const auto c = static_cast<float>(i - dome_ring::kSpiralFirst);
      rings_.push_back(
          {0.2F * c + 5.0F, 70.0F - 2.0F * c, 20.0F - 0.7F * c, 6.0F * c, 0, 0.0F, false});
      rings_.push_back(
          {0.2F * c + 5.0F, 62.0F - 2.0F * c, 20.0F - 0.7F * c, 6.0F * c + 9.0F, 0, 0.0F, true});
      ++pairs_;
    }
    for (MagnumRing& ring : rings_) {
      ++ring.age;
      if (ring.age < dome_ring::kRingBrightAge) {
        const float step = ring.faint ? 5.0F : 10.0F;
        const float cap = ring.faint ? 40.0F : 80.0F;
        ring.alpha = std::min(ring.alpha + step, cap);
      } else {
        ring.alpha -= dome_ring::kRingFade;
      }
    }
    std::erase_if(rings_, [](const MagnumRing& r) { return r.alpha <= 0.0F; });
    ticks_ = i + 1;
  }
}

bool MagnumSpiralEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  integrate_frames(std::min(common::saturating_cast<std::uint32_t>(frames_), kLastFrame));
  return frames_ >= static_cast<float>(kLastFrame);
}

void MagnumSpiralEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const Float3 at{position_[0], position_[1] - 2.1F, position_[2]};
  for (const MagnumRing& ring : rings_) {
    if (ring.alpha <= 0.0F) continue;
    const float angle = ring.wall_angle * kDegreesToRadians;
    const float bottom = dome_ring::kSpiralScale * ring.base_radius;
    const float slant = dome_ring::kSpiralScale * ring.wall_length;
    Frustum wall = dome_ring::blast_wall(at, ring.alpha / 255.0F);
    wall.texture = "ring_yellow.tga";
    wall.bottom_radius = bottom;
    wall.top_radius = bottom + std::cos(angle) * slant;
    wall.height = slant * std::sin(angle);
    wall.arc_degrees = 360.0F;
    wall.start_angle = ring.rotation * kDegreesToRadians;
    wall.wave_amplitude = 0.0F;
    wall.wave_mode = 0;
    list.push(wall);
  }
}

GiExplosionEffect::GiExplosionEffect(Float3 origin)
    : walls_{Wall{20.0F, 0.0F, 0.0F}, Wall{19.5F, 90.0F, 0.0F}, Wall{19.0F, 180.0F, 0.0F},
             Wall{18.5F, 270.0F, 0.0F}},
      position_(origin) {}

bool GiExplosionEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  const std::uint32_t target =
      std::min(common::saturating_cast<std::uint32_t>(frames_), kLastFrame);
  for (std::uint32_t i = ticks_; i < target; ++i) {
    for (Wall& wall : walls_) {
      wall.angle = wrap360(wall.angle + dome_ring::kDomeTurn);
      wall.radius -= dome_ring::kDomeShrink;
      if (i < dome_ring::kDomeBrightFrames) {
        wall.alpha = std::min(wall.alpha + dome_ring::kDomeAlphaStep, dome_ring::kDomeAlphaCap);
      }
    }
  }
  ticks_ = std::max(ticks_, target);
  return frames_ >= static_cast<float>(kLastFrame);
}

void GiExplosionEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  // The walls rise to 9 over the first 90 frames.
  const float g = std::sin(std::min(frames_, 90.0F) / 90.0F * (std::numbers::pi_v<float> / 2.0F)) *
                  15.0F * 0.6F;
  if (g <= 0.0F) return;
  const float fade =
      frames_ <= 120.0F ? 1.0F : std::clamp(1.0F - (frames_ - 120.0F) / 60.0F, 0.0F, 1.0F);
  for (const Wall& record : walls_) {
    if (record.alpha <= 0.0F) continue;
    Frustum wall = dome_ring::blast_wall(position_, record.alpha / 255.0F * fade);
    wall.texture = "ring_blue.tga";
    wall.bottom_radius = 0.6F * record.radius;
    wall.top_radius = 0.6F * record.radius + dome_ring::kDomeCos50 * g;
    wall.height = dome_ring::kDomeSin50 * g;
    wall.arc_degrees = 315.0F;
    wall.start_angle = record.angle * kDegreesToRadians;
    wall.wave_amplitude = g;
    wall.wave_mode = 1;
    list.push(wall);
  }
}

}  // namespace kelvanor::effects
