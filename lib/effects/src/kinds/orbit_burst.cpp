#include "kinds/orbit_burst.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

using orbit_burst::OrbitParticle;

constexpr OrbitParticle kSphereSpark{2.0F, 8.0F, 0.1F, 0.15F, -30.0F, 0.15F, 0.0F, false};
constexpr float kSphereLastSpawn = 250.0F;
// The frames at which the trap sparks' waves start.
constexpr std::array<float, 2> kTrapWaveStarts{0.0F, 7.0F};
constexpr std::uint64_t kTrapWaveSize = 12;

void push_orbit_sprites(EffectDrawList& list, const std::vector<OrbitParticle>& particles,
                        Float3 position, float full_until, float fade_frames, float scale) {
  for (const OrbitParticle& p : particles) {
    const float alpha = p.age < full_until
                            ? 1.0F
                            : std::clamp(1.0F - (p.age - full_until) / fade_frames, 0.0F, 1.0F);
    if (!(alpha > 0.0F)) continue;
    const float angle = p.angle_deg * kDegreesToRadians;
    SpriteParticle sprite;
    sprite.sprite = "data/sprite/이팩트/particle1";
    sprite.frame = common::saturating_cast<std::uint64_t>(p.age * 0.25F);
    sprite.color = {1.0F, 1.0F, 1.0F, alpha};
    sprite.blend = DrawBlend::Additive{};
    sprite.position = {position[0] + 0.55F * p.radius * std::sin(angle),
                       position[1] + 0.55F * p.height,
                       position[2] + 0.55F * p.radius * std::cos(angle)};
    sprite.scale = scale;
    list.push(sprite);
  }
}

}  // namespace

SphereEffect::SphereEffect(Float3 origin) : particles_{kSphereSpark}, position_(origin) {}

bool SphereEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  // One spark every 10 frames up to frame 250, several when the update is
  // long; each moves and ages in the update that made it.
  while (next_spawn_ <= kSphereLastSpawn && elapsed_ >= next_spawn_) {
    particles_.push_back(kSphereSpark);
    next_spawn_ += 10.0F;
  }
  for (OrbitParticle& p : particles_) {
    p.angle_speed -= 0.01F * f;
    p.angle_deg += p.angle_speed * f;
    if (!p.reversed && p.age >= 95.0F) {
      p.radius_speed = -std::fabs(p.radius_speed);
      p.reversed = true;
    }
    p.radius += p.radius_speed * f;
    p.height += p.height_speed * f;
    p.age += f;
  }
  std::erase_if(particles_, [](const OrbitParticle& p) { return p.age >= 300.0F; });
  return elapsed_ >= kSphereLastSpawn && particles_.empty();
}

void SphereEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  push_orbit_sprites(list, particles_, position_, 270.0F, 30.0F, 1.2F);
}

RemoveTrapEffect::RemoveTrapEffect(Float3 origin)
    : position_(origin), seed_(position_seed(origin[0], origin[2], 0)) {
  particles_.reserve(2U * kTrapWaveSize);
  add_wave(0);
  waves_done_ = 1;
}

void RemoveTrapEffect::add_wave(std::uint64_t wave) {
  for (std::uint64_t j = 0; j < kTrapWaveSize; ++j) {
    const auto k = static_cast<std::uint32_t>(kTrapWaveSize * wave + j);
    std::uint32_t s = seed_ + k * 0x9E3779B1U;
    s ^= s >> 13U;
    s *= 1274126177U;
    const std::uint32_t h = s ^ (s >> 16U);
    particles_.push_back(
        {static_cast<float>(h % 360U), 0.0F, 0.1F, 0.35F, 0.0F, -2.0F, 0.0F, false});
  }
}

bool RemoveTrapEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  while (waves_done_ < kTrapWaveStarts.size() && elapsed_ >= kTrapWaveStarts[waves_done_]) {
    add_wave(waves_done_);
    ++waves_done_;
  }
  for (OrbitParticle& p : particles_) {
    p.angle_deg += p.angle_speed * f;
    p.radius += p.radius_speed * f;
    p.height_speed += 0.08F * f;
    p.height += p.height_speed * f;
    p.age += f;
  }
  std::erase_if(particles_, [](const OrbitParticle& p) { return p.age >= 50.0F; });
  return waves_done_ > 1U && particles_.empty();
}

void RemoveTrapEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  push_orbit_sprites(list, particles_, position_, 35.0F, 15.0F, 0.8F);
}

}  // namespace kelvanor::effects
