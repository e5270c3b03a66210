#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_light.hpp"

#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_light {

std::optional<BottomLightStyle> style(EffectId id) {
  switch (id) {
    case EffectId::BottomEternalchaos:
      return BottomLightStyle{"twirl.bmp", {1.0F, 1.0F, 0.6666667F}};
    case EffectId::BottomSiegfried:
      return BottomLightStyle{"twirl.bmp", {100.0F / 255.0F, 100.0F / 255.0F, 1.0F}};
    default:
      return std::nullopt;
  }
}

}  // namespace bottom_light

namespace {

constexpr std::size_t kLightPoints = 21;
constexpr float kLightPointSpacing = 15.75F;  // degrees: 20 steps make 315

}  // namespace

BottomLightEffect::BottomLightEffect(Float3 position, const BottomLightStyle& style)
    : style_(style), position_(position) {
  const std::uint64_t hash = position_hash(position);
  height_ = hash_unit(hash, 1) * 10.0F + 25.0F;
  spin_phase_ = hash_unit(hash, 2) * 360.0F;
  sway_phase_ = hash_unit(hash, 3) * 360.0F;
  alpha_level_ = 50.0F - hash_unit(hash, 4) * 10.0F;
}

bool BottomLightEffect::update(const FrameContext& context) {
  clock_.advance(context.dt);
  return false;
}

void BottomLightEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  const float f = static_cast<float>(clock_.frame);
  const float pulse = 1.0F + 0.3F * sin_deg(static_cast<float>(clock_.frame % 360U));
  const float radius = 3.0F + sin_deg(std::fmod(sway_phase_ + f, 360.0F));
  const float base = std::fmod(3.0F * f + spin_phase_, 360.0F);
  const auto& sin9 = sin9_table();

  std::array<Float3, kLightPoints> ground{};
  std::array<Float3, kLightPoints> tops{};
  for (std::size_t k = 0; k < kLightPoints; ++k) {
    const float a =
        std::fmod(base + kLightPointSpacing * static_cast<float>(k), 360.0F) * kDegreesToRadians;
    const float px = x + radius * std::cos(a);
    const float pz = z + radius * std::sin(a);
    ground[k] = {px, y, pz};
    tops[k] = {px, y - height_ * pulse * sin9[k], pz};
  }
  const Float4 color{style_.color[0], style_.color[1], style_.color[2], alpha_level_ / 255.0F};
  for (std::size_t k = 1; k < kLightPoints; ++k) {
    const float u0 = static_cast<float>(k - 1) / 21.0F;
    const float u1 = static_cast<float>(k) / 21.0F;
    WorldQuad quad;
    quad.texture = style_.texture;
    quad.corners = {ground[k], ground[k - 1], tops[k - 1], tops[k]};
    quad.uv = {Float2{u1, 1.0F}, Float2{u0, 1.0F}, Float2{u0, 0.0F}, Float2{u1, 0.0F}};
    quad.color = color;
    quad.blend = DrawBlend::Additive{};
    list.push(quad);
  }
}

}  // namespace kelvanor::effects
