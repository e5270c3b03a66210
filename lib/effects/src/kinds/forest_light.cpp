#include "kinds/forest_light.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::effects {

namespace {

constexpr Float3 kShaftColor{230.0F / 255.0F, 1.0F, 230.0F / 255.0F};
constexpr Float3 kHighTop{-70.0F, -300.0F, -70.0F};

constexpr ForestLightParams forest_shafts(std::array<float, 4> radii, float alpha, Float3 offset,
                                          bool timed) {
  return {"cloud11.tga", radii, kShaftColor, alpha, offset, timed};
}

struct ShaftLayer {
  float start_deg;
  std::uint32_t frame_offset;
  bool wobble;
};

constexpr std::array<ShaftLayer, 4> kShaftLayers{
    {{0.0F, 0, false}, {25.0F, 0, true}, {50.0F, 0, false}, {75.0F, 180, true}}};

}  // namespace

const std::array<ForestLightParams, 5> kForestLightPresets{
    forest_shafts({2.0F, 3.0F, 4.0F, 2.0F}, 40.0F, kHighTop, false),
    forest_shafts({4.0F, 6.0F, 8.0F, 4.0F}, 40.0F, kHighTop, false),
    forest_shafts({1.0F, 1.5F, 2.0F, 1.0F}, 30.0F, kHighTop, false),
    forest_shafts({2.0F, 3.0F, 4.0F, 2.0F}, 25.0F, {-15.0F, -60.0F, -15.0F}, false),
    forest_shafts({4.0F, 6.0F, 8.0F, 4.0F}, 40.0F, kHighTop, true),
};

bool ForestLightEffect::update(const FrameContext& context) {
  age_ += context.dt;
  frames_ = common::saturating_cast<std::uint32_t>(std::floor(age_ * 60.0F));
  return params_.timed && frames_ >= 180U;
}

void ForestLightEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (std::size_t k = 0; k < kShaftLayers.size(); ++k) {
    const ShaftLayer& layer = kShaftLayers[k];
    // The frame count saturates, so the offset must not wrap it.
    const std::uint32_t q = frames_ > std::numeric_limits<std::uint32_t>::max() - layer.frame_offset
                                ? std::numeric_limits<std::uint32_t>::max()
                                : frames_ + layer.frame_offset;
    float alpha = params_.alpha;
    if (params_.timed) {
      if (q <= 40U) {
        alpha = static_cast<float>(q);
      } else if (q < 141U) {
        alpha = 40.0F;
      } else {
        alpha = std::max(0.0F, 40.0F - static_cast<float>(q - 140U));
      }
    }
    if (!(alpha > 0.0F)) continue;
    float radius = params_.radii[k];
    if (layer.wobble)
      radius += 0.5F * std::sin(static_cast<float>(q % 720U) * 0.5F * kDegreesToRadians);
    const Float3& b = position_;
    const Float3 top{b[0] + params_.offset[0], b[1] + params_.offset[1], b[2] + params_.offset[2]};
    for (std::uint32_t j = 1; j <= 5; ++j) {
      const float a0 = std::fmod(static_cast<float>((j - 1) * 72U) + layer.start_deg, 360.0F) *
                       kDegreesToRadians;
      const float a1 =
          std::fmod(static_cast<float>(j * 72U) + layer.start_deg, 360.0F) * kDegreesToRadians;
      const float c0 = radius * std::cos(a0);
      const float s0 = radius * std::sin(a0);
      const float c1 = radius * std::cos(a1);
      const float s1 = radius * std::sin(a1);
      WorldQuad draw;
      draw.texture = params_.texture;
      draw.corners = {Float3{b[0] + c0, b[1], b[2] + s0}, Float3{b[0] + c1, b[1], b[2] + s1},
                      Float3{top[0] + c1, top[1], top[2] + s1},
                      Float3{top[0] + c0, top[1], top[2] + s0}};
      draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
      draw.color = {params_.color[0], params_.color[1], params_.color[2], alpha / 255.0F};
      draw.blend = DrawBlend::Additive{};
      list.push(draw);
    }
  }
}

}  // namespace kelvanor::effects
