#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/attack_energy.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace attack_energy {

namespace {

// 270 degrees, the dome's direction without a facing.
constexpr float kDomeDirectionUnfaced = 4.712389F;
constexpr CornerUvs kFunnelUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F},
                               Float2{0.0F, 1.0F}};

Float3 offset(Float3 position, float x, float y, float z) noexcept {
  return {position[0] + 0.45F * x, position[1] + 0.45F * y, position[2] + 0.45F * z};
}

// The 21 angles of a 20-quad sweep from `start`, 18 degrees apart, each
// within one turn.
std::array<float, 21> sweep_angles(float start) noexcept {
  std::array<float, 21> angles{};
  for (std::size_t k = 0; k < angles.size(); ++k) {
    angles[k] = wrap360(start + 18.0F * static_cast<float>(k));
  }
  return angles;
}

}  // namespace

std::uint32_t Dome::advance(const FrameContext& context) {
  facing = context.owner_facing;
  frames += context.dt * 60.0F;
  const auto now = common::saturating_cast<std::uint32_t>(std::floor(frames));
  const std::uint32_t run = now > last_tick ? now - last_tick : 0U;
  last_tick = std::max(last_tick, now);
  for (std::uint32_t i = 0; i < run; ++i) {
    ticks = ticks == UINT32_MAX ? ticks : ticks + 1;
    if (ticks <= 50 && alpha < 120.0F) alpha = std::min(alpha + 5.0F, 120.0F);
  }
  return run;
}

float Dome::base_degrees() const noexcept {
  return facing ? *facing * kRadiansToDegrees + 180.0F : 180.0F;
}

void Dome::draw(EffectDrawList& list, Float3 position) const {
  const float a = alpha / 255.0F;
  if (!(a > 0.0F)) return;
  const float theta = facing ? (base_degrees() + 90.0F) * kDegreesToRadians : kDomeDirectionUnfaced;
  Sphere half;
  half.color = {0.98039216F, 0.98039216F, 1.0F, a};
  half.texture = "white02.bmp";
  half.u_scale = 1.0F;
  half.v_scale = 1.0F;
  half.center = {position[0] + 3.75F * std::cos(theta), position[1] - 6.0F,
                 position[2] + 3.75F * std::sin(theta)};
  half.radius = 6.0F;
  half.rings = 10;
  half.slices = 10;
  half.start_angle = 3.1415927F;
  half.sweep = 3.1415927F;
  half.blend = DrawBlend::Alpha{};
  list.push(half);
}

bool Dome::finished() const noexcept { return frames * 1000.0F / 60.0F >= 3000.0F; }

}  // namespace attack_energy

bool HalfSphereEffect::update(const FrameContext& context) {
  dome_.advance(context);
  return dome_.finished();
}

void HalfSphereEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  dome_.draw(list, position_);
}

AttackEnergyEffect::AttackEnergyEffect(Float3 position)
    : funnels_{{{0.0F, 0.0F, true},
                {45.0F, 0.0F, true},
                {90.0F, 0.0F, false},
                {135.0F, 0.0F, false}}},
      position_(position) {}

bool AttackEnergyEffect::update(const FrameContext& context) {
  const std::uint32_t ticks = dome_.advance(context);
  for (std::uint32_t i = 0; i < ticks; ++i) {
    for (attack_energy::Funnel& funnel : funnels_) {
      if (funnel.alpha < 40.0F) funnel.alpha += 5.0F;
      if (funnel.spinning) funnel.angle = wrap360(funnel.angle + 1.0F);
    }
  }
  return dome_.finished();
}

void AttackEnergyEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  dome_.draw(list, position_);
  const float b = dome_.base_degrees() * kDegreesToRadians;
  const float c = b + 90.0F * kDegreesToRadians;
  const float cos_b = std::cos(b);
  const float sin_b = std::sin(b);
  const float cos_c = std::cos(c);
  const float sin_c = std::sin(c);
  for (const attack_energy::Funnel& funnel : funnels_) {
    const float a = funnel.alpha / 255.0F;
    if (!(a > 0.0F)) continue;
    // Inner and outer points at one angle of the vertical plane across the
    // facing: the inner edge on the dome's side, the outer far behind.
    std::array<Float3, 21> inner{};
    std::array<Float3, 21> outer{};
    const auto angles = attack_energy::sweep_angles(funnel.angle);
    for (std::size_t k = 0; k < angles.size(); ++k) {
      const float phi = angles[k] * kDegreesToRadians;
      const float wx = std::sin(phi) * cos_b;
      const float wy = std::cos(phi);
      const float wz = std::sin(phi) * sin_b;
      inner[k] = attack_energy::offset(position_, 5.0F * cos_c + 8.0F * wx, -8.0F + 8.0F * wy,
                                       5.0F * sin_c + 8.0F * wz);
      outer[k] = attack_energy::offset(position_, -100.0F * cos_c + 24.0F * wx, -8.0F + 24.0F * wy,
                                       -100.0F * sin_c + 24.0F * wz);
    }
    for (std::size_t k = 1; k < angles.size(); ++k) {
      WorldQuad quad;
      quad.texture = "ring_blue.tga";
      quad.corners = {inner[k - 1], inner[k], outer[k], outer[k - 1]};
      quad.uv = attack_energy::kFunnelUvs;
      quad.color = {1.0F, 1.0F, 1.0F, a};
      quad.blend = DrawBlend::Additive{};
      list.push(quad);
    }
  }
}

AttackEnergy2Effect::AttackEnergy2Effect(Float3 position) : position_(position) {
  constexpr std::array<float, 4> kAngles{0.0F, 45.0F, 90.0F, 135.0F};
  constexpr std::array<float, 4> kSweeps{0.0F, 22.0F, 44.0F, 66.0F};
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    zones_[i].angle = kAngles[i % 4];
    zones_[i].sweep = kSweeps[i % 4];
    zones_[i].start_tick = i < 4 ? 0U : 4U;
  }
}

bool AttackEnergy2Effect::update(const FrameContext& context) {
  facing_ = context.owner_facing;
  frames_ += context.dt * 60.0F;
  const std::uint32_t run = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < run; ++i) {
    for (attack_energy::Zone& zone : zones_) {
      if (!zone.active && ticks_ >= zone.start_tick) zone.active = true;
      if (!zone.active) continue;
      zone.counter = zone.counter == UINT32_MAX ? zone.counter : zone.counter + 1;
      if (zone.sweep < 90.0F) {
        zone.sweep += 1.0F;
        zone.alpha = std::min(zone.alpha + 10.0F, 60.0F);
      } else {
        zone.sweep = 0.0F;
        zone.alpha = 10.0F;
      }
      if (zone.counter > 30) {
        const float cap = 60.0F - 4.0F * static_cast<float>(zone.counter - 30);
        zone.alpha = std::min(zone.alpha, std::max(cap, 0.0F));
      }
      zone.angle = wrap360(zone.angle + 1.0F);
    }
    ticks_ = ticks_ == UINT32_MAX ? ticks_ : ticks_ + 1;
  }
  return frames_ * 1000.0F / 60.0F >= 1000.0F;
}

void AttackEnergy2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float b = (facing_ ? *facing_ * kRadiansToDegrees + 180.0F : 180.0F) * kDegreesToRadians;
  const float c = b + 90.0F * kDegreesToRadians;
  const Float3 v{std::cos(b), 0.0F, std::sin(b)};
  const Float3 n{std::cos(c), 0.0F, std::sin(c)};
  // A point of the sphere of radius 8 about (0, -8, 0) + 3n, at the polar
  // angle psi from n and the angle theta about it.
  const auto sphere_point = [&](float psi, float theta) {
    const float s = 8.0F * std::sin(psi);
    const float along = 8.0F * std::cos(psi) + 3.0F;
    return attack_energy::offset(position_, s * std::sin(theta) * v[0] + along * n[0],
                                 s * std::cos(theta) - 8.0F,
                                 s * std::sin(theta) * v[2] + along * n[2]);
  };
  for (const attack_energy::Zone& zone : zones_) {
    const float a = zone.alpha / 255.0F;
    if (!zone.active || !(a > 0.0F)) continue;
    const float near = zone.sweep * kDegreesToRadians;
    const float far = std::min(zone.sweep + 10.0F, 90.0F) * kDegreesToRadians;
    const auto angles = attack_energy::sweep_angles(zone.angle);
    for (std::size_t k = 1; k < angles.size(); ++k) {
      const float from = angles[k - 1] * kDegreesToRadians;
      const float to = angles[k] * kDegreesToRadians;
      WorldQuad quad;
      quad.texture = "cloud11.tga";
      quad.corners = {sphere_point(near, from), sphere_point(near, to), sphere_point(far, to),
                      sphere_point(far, from)};
      quad.uv = attack_energy::kFunnelUvs;
      quad.color = {0.39215687F, 0.39215687F, 1.0F, a};
      quad.blend = DrawBlend::Additive{};
      list.push(quad);
    }
  }
}

}  // namespace kelvanor::effects
