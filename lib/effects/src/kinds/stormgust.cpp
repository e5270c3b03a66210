#include "kinds/stormgust.hpp"
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kStormgustMotion = 0.05F;               // seconds a spike moves
constexpr float kStormgustFall = 88.6327F;              // units per second, downwards
constexpr float kStormgustSpread = 0.1736482F * 90.0F;  // sideways speed: sin 10° × 90
constexpr float kStormgustGoldenAngle = 137.50777F;
constexpr float kStormgustSpikeAlpha = 0.98039216F;  // 250 / 255

// The generator state `s` stepped k times, read as a value in [0, 1).
float stormgust_unit(std::uint32_t s, int k) noexcept {
  for (int i = 0; i < k; ++i) s = lcg_step(s);
  return lcg_unit(s);
}

}  // namespace

StormgustEffect::StormgustEffect(Float3 centre)
    : centre_(centre), seed_(position_seed(centre[0], centre[2], 0x9E3779B9U)) {}

void StormgustEffect::spawn_spike(float spawn_time) {
  const std::uint32_t s = seed_;
  const std::uint32_t next = lcg_step(lcg_step(lcg_step(s)));
  const float n = static_cast<float>(spawn_count_);
  ++spawn_count_;
  seed_ = next;

  stormgust::IceSpike spike;
  spike.age = std::max(elapsed_ - spawn_time, 0.0F);
  const float moved = std::min(spike.age, kStormgustMotion);
  spike.life = std::max(215.0F - 60.0F * spawn_time, 10.0F) / 60.0F;
  const float radius = stormgust_unit(s, 1) * 26.0F + 12.0F;
  spike.yaw = stormgust_unit(s, 2) * 360.0F;
  const float yaw = spike.yaw * kDegreesToRadians;
  spike.velocity = {-kStormgustSpread * std::sin(yaw), -kStormgustFall,
                    -kStormgustSpread * std::cos(yaw)};
  spike.tilt = 100.0F;
  spike.scale = 1.0F + lcg_unit(next) * 0.5F;
  const float around = n * kStormgustGoldenAngle * kDegreesToRadians;
  spike.position = {centre_[0] + radius * std::sin(around) * 0.6F + moved * spike.velocity[0],
                    centre_[1] - moved * kStormgustFall,
                    centre_[2] + radius * std::cos(around) + moved * spike.velocity[2]};
  spikes_.push_back(spike);
}

bool StormgustEffect::update(const FrameContext& context) {
  const float dt = context.dt;
  elapsed_ += dt;
  for (stormgust::IceSpike& spike : spikes_) {
    // Only the part of this frame that falls in the first 0.05 s moves it.
    const float moving = std::max(std::min(spike.age + dt, kStormgustMotion) - spike.age, 0.0F);
    for (std::size_t i = 0; i < 3; ++i) spike.position[i] += spike.velocity[i] * moving;
    spike.age += dt;
  }
  // A long frame still adds every pair it passed, but none after 2.5 s.
  while (elapsed_ >= next_spawn_ && next_spawn_ <= stormgust::kLastSpawn) {
    spawn_spike(next_spawn_);
    spawn_spike(next_spawn_);
    next_spawn_ += stormgust::kSpawnInterval;
  }
  std::erase_if(spikes_, [](const stormgust::IceSpike& s) { return !(s.life > s.age); });
  return elapsed_ >= stormgust::kEnd && spikes_.empty();
}

void StormgustEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const stormgust::IceSpike& spike : spikes_) {
    const float alpha = fade_tail_alpha(spike.age, spike.life, kStormgustSpikeAlpha, 10.0F);
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, alpha};
    horn.texture = "ice.tga";
    horn.position = spike.position;
    horn.half_width = spike.scale;
    horn.height = 6.0F;
    horn.elevation_degrees = spike.tilt;
    horn.heading_degrees = spike.yaw;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
