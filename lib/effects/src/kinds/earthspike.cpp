#include "kinds/earthspike.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace {

// The six ring spikes stand 3 units out at 60-degree steps and move at 7.2
// units per second, 80 degrees above the horizontal, away from the centre.
struct EarthRingSpikeRow {
  Float3 offset;
  Float3 velocity;
  float turn_deg;
};
constexpr std::array<EarthRingSpikeRow, 6> kEarthRingSpikes{{
    {{3.0F, 0.0F, 0.0F}, {-0.0F, -7.0906153F, -1.2502669F}, 0.0F},
    {{1.4999999F, 0.0F, 2.5980763F}, {-1.082763F, -7.0906153F, -0.62513345F}, 60.0F},
    {{-1.5000002F, 0.0F, 2.5980761F}, {-1.082763F, -7.0906153F, 0.6251335F}, 120.0F},
    {{-3.0F, 0.0F, -2.6226832e-7F}, {1.0930182e-7F, -7.0906153F, 1.2502669F}, 180.0F},
    {{-1.4999998F, 0.0F, -2.5980763F}, {1.082763F, -7.0906153F, 0.6251334F}, 240.0F},
    {{1.4999998F, 0.0F, -2.5980763F}, {1.082763F, -7.0906153F, -0.6251334F}, 300.0F},
}};

constexpr float kEarthSpikeMoveSeconds = 0.2F;
constexpr float kEarthSpikeLifeSeconds = 2.0F;
constexpr float kEarthSpikeFadeFrom = 1.6666666F;

}  // namespace

EarthSpikeEffect::EarthSpikeEffect(Float3 position, std::string_view texture) : texture_(texture) {
  spikes_[0] = earthspike::Spike{position, {0.0F, 0.0F, 0.0F}, 90.0F, 0.0F, 2.4F, 12.0F, true};
  for (std::size_t k = 0; k < kEarthRingSpikes.size(); ++k) {
    const EarthRingSpikeRow& row = kEarthRingSpikes[k];
    spikes_[k + 1] = earthspike::Spike{
        {position[0] + row.offset[0], position[1] + row.offset[1], position[2] + row.offset[2]},
        row.velocity,
        100.0F,
        row.turn_deg,
        1.2F,
        4.0F,
        false};
  }
}

bool EarthSpikeEffect::update(const FrameContext& context) {
  if (elapsed_ < kEarthSpikeMoveSeconds) {
    const float g = std::min(context.dt, kEarthSpikeMoveSeconds - elapsed_);
    for (earthspike::Spike& spike : spikes_) {
      for (std::size_t i = 0; i < 3; ++i) spike.point[i] += spike.velocity[i] * g;
    }
  }
  elapsed_ += context.dt;
  return elapsed_ >= kEarthSpikeLifeSeconds;
}

void EarthSpikeEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float alpha = elapsed_ <= kEarthSpikeFadeFrom
                          ? 1.0F
                          : 1.0F - clamp_unit((elapsed_ - kEarthSpikeFadeFrom) / 0.33333337F);
  for (const earthspike::Spike& spike : spikes_) {
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, alpha};
    horn.texture = texture_;
    horn.position = spike.point;
    horn.half_width = spike.half_width;
    // The middle spike is a damped spring: it overshoots and settles.
    horn.height =
        spike.bounces
            ? spike.height * (1.0F - std::cos(26.0F * elapsed_) * std::exp(-13.0F * elapsed_))
            : spike.height;
    horn.elevation_degrees = spike.tilt_deg;
    horn.heading_degrees = spike.turn_deg;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
