#include "ground_steps.hpp"

#include "kinds/floor_aura.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace floor_aura {

std::optional<FloorAuraStyle> style(EffectId id) {
  switch (id) {
    case EffectId::Level992:
    case EffectId::Level996:
      return FloorAuraStyle{"pikapika2.bmp", {1.0F, 1.0F, 1.0F}, 15.0F, 200.0F / 255.0F};
    case EffectId::Green996:
      return FloorAuraStyle{"pikapika2.bmp", {0.14F, 1.0F, 0.14F}, 15.0F, 200.0F / 255.0F};
    default:
      return std::nullopt;
  }
}

}  // namespace floor_aura

namespace {

// (cos, sin) of the corner angles: 0, 90, 180 and 270 degrees for the first
// square, 23, 113, 203 and 293 for the second.
constexpr float kAuraCos23 = 0.92050487F;
constexpr float kAuraSin23 = 0.39073113F;
constexpr std::array<std::array<Float2, 4>, 2> kAuraCorners{{
    {{{1.0F, 0.0F}, {0.0F, 1.0F}, {-1.0F, 0.0F}, {0.0F, -1.0F}}},
    {{{kAuraCos23, kAuraSin23},
      {-kAuraSin23, kAuraCos23},
      {-kAuraCos23, -kAuraSin23},
      {kAuraSin23, -kAuraCos23}}},
}};

}  // namespace

bool FloorAuraEffect::update(const FrameContext& context) {
  return step_elapsed_forever(elapsed_, context.dt);
}

void FloorAuraEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr float kPi = std::numbers::pi_v<float>;
  const auto [x, y, z] = position_;
  for (std::size_t square = 0; square < kAuraCorners.size(); ++square) {
    const float phase = kPi * elapsed_ + (square == 0 ? 0.0F : kPi);
    const float o = style_.size * (0.1F * std::sin(phase) + 0.9F);
    WorldQuad quad;
    quad.texture = style_.texture;
    for (std::size_t i = 0; i < 4; ++i) {
      const auto [c, s] = kAuraCorners[square][i];
      quad.corners[i] = {x + o * c, y - 1.0F, z + o * s};
    }
    quad.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    quad.color = {style_.color[0], style_.color[1], style_.color[2], style_.alpha};
    quad.blend = DrawBlend::Additive{};
    quad.bucket_flag = 0;
    list.push(quad);
  }
}

}  // namespace kelvanor::effects
