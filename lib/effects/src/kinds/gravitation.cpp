#include "kinds/gravitation.hpp"
#include <kelvanor/effects/random.hpp>

#include <bit>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace gravitation {

namespace {

constexpr std::uint32_t kSpikeSalt = 0x6BA17A71U;
constexpr float kSpikeDepth = 10.0F;  // below the origin
constexpr float kQuiverDown = -1.2F;  // speed of the quiver's way down and of sinking
constexpr float kQuiverUp = 1.19F;
constexpr float kQuiverAccel = 0.01F;

}  // namespace

std::uint32_t spike_seed(Float3 origin) noexcept {
  const std::uint32_t bits =
      std::bit_cast<std::uint32_t>(origin[0]) ^ std::bit_cast<std::uint32_t>(origin[2]);
  return (bits & ~1U) ^ kSpikeSalt;
}

Spike build_spike(std::uint32_t& state, Float3 origin, std::string_view texture) {
  const std::uint32_t x1 = lcg_step(state);
  const std::uint32_t x2 = lcg_step(x1);
  const std::uint32_t x3 = lcg_step(x2);
  state = x3;
  Spike spike;
  spike.texture = texture;
  spike.width = lcg_unit_full(x1) * 0.5F + 3.0F;
  spike.heading = lcg_unit_full(x2) * 360.0F;
  spike.tilt = lcg_unit_full(x3) * 40.0F + 60.0F;
  spike.base = {origin[0], origin[1] + kSpikeDepth, origin[2]};
  const float tilt = spike.tilt * kDegreesToRadians;
  const float heading = spike.heading * kDegreesToRadians;
  spike.direction = {std::cos(tilt) * std::sin(heading), -std::sin(tilt),
                     std::cos(heading) * std::cos(tilt)};
  return spike;
}

}  // namespace gravitation

GravitationEffect::GravitationEffect(Float3 origin) {
  std::uint32_t state = gravitation::spike_seed(origin);
  for (std::size_t i = 0; i < spikes_.size(); ++i) {
    spikes_[i] = gravitation::build_spike(state, origin, i < 2 ? "stone.bmp" : "ice.tga");
  }
}

void GravitationEffect::step() {
  const std::uint32_t t = ticks_;
  const bool down = (t < kSinkStep && t % 6 == 2) || t == kSinkStep;
  const bool up = t < kSinkStep && t % 6 == 5;
  for (gravitation::Spike& spike : spikes_) {
    if (down) {
      spike.speed = gravitation::kQuiverDown;
      spike.accel = 0.0F;
      spike.offset += gravitation::kQuiverDown;
    } else if (up) {
      spike.speed = gravitation::kQuiverUp;
      spike.accel = gravitation::kQuiverAccel;
      spike.offset += gravitation::kQuiverUp;
    } else {
      spike.speed += spike.accel;
      spike.offset += spike.speed;
    }
  }
  ++ticks_;
}

bool GravitationEffect::update(const FrameContext& context) {
  carry_ += context.dt;
  while (carry_ >= kStepSeconds) {
    carry_ -= kStepSeconds;
    step();
  }
  return false;
}

void GravitationEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const gravitation::Spike& spike : spikes_) {
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, 20.0F / 255.0F};
    horn.texture = spike.texture;
    horn.position = {spike.base[0] + spike.direction[0] * spike.offset,
                     spike.base[1] + spike.direction[1] * spike.offset,
                     spike.base[2] + spike.direction[2] * spike.offset};
    horn.half_width = spike.width;
    horn.height = 18.0F;
    horn.elevation_degrees = spike.tilt;
    horn.heading_degrees = spike.heading;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
}

std::optional<CameraShake> GravitationEffect::take_camera_shake() {
  if (shake_taken_) return std::nullopt;
  shake_taken_ = true;
  return CameraShake{1.0F, 200};
}

}  // namespace kelvanor::effects
