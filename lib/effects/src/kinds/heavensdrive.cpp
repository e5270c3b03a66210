#include "kinds/heavensdrive.hpp"
#include <kelvanor/effects/random.hpp>

#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

// A reading of the seed through one multiply-add: its top 24 bits in [0, 1).
float drive_spike_draw(std::uint32_t s, std::uint32_t mul, std::uint32_t add) {
  return lcg_unit(s * mul + add);
}

std::uint32_t drive_spike_seed(Float3 p) {
  constexpr std::uint32_t kPrime = 0x01000193U;
  const auto bits = [](float v) { return std::rotl(std::bit_cast<std::uint32_t>(v), 5); };
  std::uint32_t h = (bits(p[0]) ^ 0x811C9DC5U) * kPrime;
  h = (h ^ bits(p[1])) * kPrime;
  h = (h ^ bits(p[2])) * kPrime;
  return h ^ 0x9E3779B9U;
}

constexpr float kDriveEndFrames = 300.0F;

}  // namespace

HeavensDriveEffect::HeavensDriveEffect(Float3 position) : spikes_{} {
  std::uint32_t s = drive_spike_seed(position);
  std::size_t i = 0;
  for (int r = -2; r <= 2; ++r) {
    for (int c = -2; c <= 2; ++c) {
      heavensdrive::Spike& spike = spikes_[i++];
      spike.start = {position[0] + 5.0F * static_cast<float>(c), position[1] + 10.0F,
                     position[2] + 5.0F * static_cast<float>(r)};
      spike.half_width = 3.0F + 0.5F * drive_spike_draw(s, 0x0019660DU, 0x3C6EF35FU);
      spike.height = 9.0F + 6.0F * drive_spike_draw(s, 0x17385CA9U, 0x47502932U);
      spike.azimuth = 360.0F * drive_spike_draw(s, 0xAF490A95U, 0xD1CCF6E9U);
      s = s * 0x0979E791U + 0xAAF95334U;
      spike.elevation = 80.0F + 20.0F * lcg_unit(s);
      const float az = spike.azimuth * kDegreesToRadians;
      const float el = spike.elevation * kDegreesToRadians;
      spike.direction = {std::sin(az) * std::cos(el), -std::sin(el), std::cos(az) * std::cos(el)};
      spike.speed = 1.0F;
      spike.acceleration = 0.01F;
    }
  }
}

bool HeavensDriveEffect::update(const FrameContext& context) {
  const float k = context.dt * 60.0F;
  const float f = frames_;
  const auto crosses = [f, k](float frame) { return f <= frame && frame < f + k; };
  const bool rise_ends = crosses(11.0F);
  const bool drop_ends = crosses(14.0F);
  const bool sink_starts = crosses(270.0F);
  for (heavensdrive::Spike& spike : spikes_) {
    if (rise_ends) {
      spike.speed = -1.2F;
      spike.acceleration = 0.0F;
    }
    spike.speed += spike.acceleration * k;
    spike.distance += spike.speed * k;
    if (drop_ends) {
      spike.speed = 0.0F;
      spike.acceleration = 0.0F;
    }
    if (sink_starts) {
      spike.speed = -1.0F;
      spike.acceleration = -0.01F;
    }
  }
  frames_ = f + k;
  return frames_ >= kDriveEndFrames;
}

void HeavensDriveEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const heavensdrive::Spike& spike : spikes_) {
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, 1.0F};
    horn.texture = "stone.bmp";
    horn.position = {spike.start[0] + spike.direction[0] * spike.distance,
                     spike.start[1] + spike.direction[1] * spike.distance,
                     spike.start[2] + spike.direction[2] * spike.distance};
    horn.half_width = spike.half_width;
    horn.height = spike.height;
    horn.elevation_degrees = spike.elevation;
    horn.heading_degrees = spike.azimuth;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
