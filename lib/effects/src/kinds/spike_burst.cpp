#include "kinds/spike_burst.hpp"
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

namespace kelvanor::effects {

namespace {

constexpr std::string_view kSpikeTexture = "alpha_center.tga";
constexpr float kSpikeAlpha = 200.0F / 255.0F;

// Every set draws the same texture in white, turns 1 to 7 degrees a frame
// and fades in over 10 frames.
struct SpikeSetShape {
  std::size_t count;
  SpikeBurstParams::GrowthRange length;
  SpikeBurstParams::GrowthRange growth;
  std::optional<SpikeBurstParams::GrowthRange> late_growth;
  float late_growth_from;
  DrawBlend blend;
  float end_frame;
  float width;
  float alpha;
  float fade_out_from;
  float y_offset;
};

constexpr SpikeBurstParams spike_set(const SpikeSetShape& s) {
  return SpikeBurstParams{.late_growth = s.late_growth,
                          .late_growth_from = s.late_growth_from,
                          .texture = kSpikeTexture,
                          .count = s.count,
                          .spin_min_deg = 1.0F,
                          .spin_max_deg = 7.0F,
                          .length_min = s.length.min,
                          .length_max = s.length.max,
                          .growth_min = s.growth.min,
                          .growth_max = s.growth.max,
                          .blend = s.blend,
                          .end_frame = s.end_frame,
                          .width = s.width,
                          .alpha = s.alpha,
                          .fade_in_frames = 10.0F,
                          .fade_out_from = s.fade_out_from,
                          .y_offset = s.y_offset,
                          .color = {1.0F, 1.0F, 1.0F}};
}

}  // namespace

// clang-format off
// count, length, growth, late growth and its start, blend, end frame, width,
// peak alpha, fade-out start, height offset
const SpikeBurstParams kBashSpikes = spike_set({20, {2.8F, 5.6F}, {0.28F, 0.7F}, std::nullopt, 0.0F,
    DrawBlend::Alpha{}, 40.0F, 0.5F, kSpikeAlpha, 26.666668F, -5.0F});
const SpikeBurstParams kFlasherSpikes = spike_set({20, {3.5F, 6.5F}, {0.8333333F, 1.3333334F},
    std::nullopt, 0.0F, DrawBlend::Alpha{}, 70.0F, 0.5F, kSpikeAlpha, 46.666664F, -5.0F});
const SpikeBurstParams kHasteUpSpikes = spike_set({20, {0.0F, 0.0F}, {0.64166665F, 0.885F},
    SpikeBurstParams::GrowthRange{0.25F, 0.4F}, 40.0F, DrawBlend::Alpha{}, 80.0F, 0.35F,
    90.0F / 255.0F, 53.333336F, -5.0F});
const SpikeBurstParams kSummonSlaveSpikes = spike_set({20, {6.0F, 18.0F}, {0.6F, 1.5F},
    std::nullopt, 0.0F, DrawBlend::Alpha{}, 40.0F, 0.5F, kSpikeAlpha, 26.666668F, -12.0F});
const SpikeBurstParams kTurnUndeadSpikes = spike_set({5, {9.0F, 15.0F}, {-0.3F, -0.2F},
    std::nullopt, 0.0F, DrawBlend::Additive{}, 20.0F, 0.3F, kSpikeAlpha, 13.333334F, -5.0F});
// clang-format on

std::uint32_t spike_burst_seed(Float3 position) noexcept {
  return position_seed(position[0], position[2], 0);
}

SpikeBurst::SpikeBurst(const SpikeBurstParams& params, std::uint32_t seed) : params_(params) {
  spikes_.reserve(params.count);
  std::uint32_t state = seed ^ 0x9E3779B9U;
  for (std::size_t i = 0; i < params.count; ++i) {
    Spike spike;
    spike.roll = lcg_draw(state, 0.0F, 1.0F) * 360.0F * kDegreesToRadians;
    // The degree range turns one way, the stored speed the other.
    spike.spin = lcg_draw(state, params.spin_min_deg, params.spin_max_deg) * -kDegreesToRadians;
    spike.length = lcg_draw(state, params.length_min, params.length_max);
    spike.growth = lcg_draw(state, params.growth_min, params.growth_max);
    if (params.late_growth) {
      spike.late_growth = lcg_draw(state, params.late_growth->min, params.late_growth->max);
    }
    spikes_.push_back(spike);
  }
}

float SpikeBurst::current_alpha() const noexcept {
  return fade_in_out(elapsed_, params_.alpha, params_.fade_in_frames, params_.fade_out_from,
                     params_.end_frame);
}

void SpikeBurst::collect_draws(EffectDrawList& list, Float3 origin) const {
  const float a = current_alpha();
  if (!(a > 0.0F)) return;
  const float t = elapsed_;
  const float late_from = params_.late_growth_from;
  for (const Spike& spike : spikes_) {
    float length = spike.length + spike.growth * t;
    if (params_.late_growth && spike.late_growth && t > late_from) {
      length = spike.length + spike.growth * late_from + *spike.late_growth * (t - late_from);
    }
    if (length <= 0.0F) continue;
    // The turning slows by a third of its start per `end_frame`, summed frame
    // by frame.
    const float rotation = spike.roll + spike.spin * t +
                           (spike.spin / params_.end_frame / -1.5F) * t * (1.0F + t) * 0.5F;
    BillboardOnTop draw;
    // The bottom corners carry (1, 1) and (0, 1): the spike's texture is
    // mirrored along its length.
    draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    draw.color = {params_.color[0], params_.color[1], params_.color[2], a};
    draw.texture = params_.texture;
    draw.width = params_.width;
    draw.height = 2.0F * length;
    draw.position = {origin[0], origin[1] + params_.y_offset, origin[2]};
    draw.rotation = rotation;
    draw.blend = params_.blend;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
