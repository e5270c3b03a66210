#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_hermode.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace {

constexpr float kHermodeBoxHeight = 1.6F;
// Blue of each face in draw order: bottom, four sides, top.
constexpr std::array<float, 6> kHermodeFaceBlue{250.0F, 220.0F, 190.0F, 130.0F, 160.0F, 250.0F};

}  // namespace

BottomHermodeEffect::BottomHermodeEffect(Float3 position, std::string_view texture)
    : texture_(texture), position_(position) {
  const std::uint64_t hash = position_hash(position);
  spin_phase_ = hash_unit(hash, 1) * 360.0F;
  size_phase_ = hash_unit(hash, 2) * 360.0F;
  shade_ = hash_unit(hash, 3) * 31.0F / 255.0F;
}

bool BottomHermodeEffect::update(const FrameContext& context) {
  clock_.advance(context.dt);
  return false;
}

void BottomHermodeEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  const float f = static_cast<float>(clock_.frame);
  const float a1 = std::fmod(spin_phase_ + f, 360.0F);
  const float a2 = std::fmod(size_phase_ + f, 360.0F);
  const float s = (sin_deg(a2) + 1.0F) * 0.16F + 1.28F;
  const float y0 = y + 2.0F * sin_deg(a1) - 12.0F;
  const float y1 = y0 - kHermodeBoxHeight;
  std::array<Float3, 4> low{};
  std::array<Float3, 4> high{};
  for (std::size_t i = 0; i < 4; ++i) {
    const float a = (a1 + 90.0F * static_cast<float>(i)) * kDegreesToRadians;
    const float cx = x + s * std::cos(a);
    const float cz = z + s * std::sin(a);
    low[i] = {cx, y0, cz};
    high[i] = {cx, y1, cz};
  }
  const float alpha = std::min(2.0F * f, 140.0F) / 255.0F;
  std::size_t face = 0;
  const auto push_face = [&](const std::array<Float3, 4>& corners) {
    WorldQuad quad;
    quad.texture = texture_;
    quad.corners = corners;
    quad.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
    quad.color = {shade_, shade_, kHermodeFaceBlue[face] / 255.0F, alpha};
    quad.blend = DrawBlend::Additive{};
    list.push(quad);
    ++face;
  };
  push_face(low);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t next = (k + 1) % 4;
    push_face({low[k], low[next], high[next], high[k]});
  }
  push_face(high);
}

}  // namespace kelvanor::effects
