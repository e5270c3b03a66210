#include "ground_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/ground_sample.hpp"

#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kGroundSampleEnd = 30.0F;  // seconds
constexpr float kGroundSampleHalfSide = 17.5F;

}  // namespace

bool GroundSampleEffect::update(const FrameContext& context) {
  return step_elapsed_until(elapsed_, context.dt, kGroundSampleEnd);
}

void GroundSampleEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float theta = elapsed_ * 60.0F * kDegreesToRadians;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  constexpr float h = kGroundSampleHalfSide;
  constexpr std::array<Float2, 4> kSquare{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
  const auto [x, y, z] = position_;
  WorldQuad quad;
  quad.texture = "magic_target.tga";
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [a, b] = kSquare[i];
    quad.corners[i] = {x + (a * c - b * s), y, z + (a * s + b * c)};
  }
  quad.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  quad.color = {1.0F, 1.0F, 1.0F, 128.0F / 255.0F};
  quad.blend = DrawBlend::Alpha{};
  quad.bucket_flag = 0;
  list.push(quad);
}

}  // namespace kelvanor::effects
