#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_vertical.hpp"

#include <algorithm>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_vertical {

namespace {

constexpr float vertical_byte(float v) { return v / 255.0F; }

// texture, blend, alpha, colour, speed, layout
const BottomVerticalStyle kVerticalDissonance{
    "ring_blue.tga", DrawBlend::Additive{}, vertical_byte(15), {1.0F, 1.0F, 1.0F}, 2.0F, 0};
const BottomVerticalStyle kVerticalAssassincross{"ring_red.tga",
                                                 DrawBlend::Alpha{},
                                                 vertical_byte(50),
                                                 {1.0F, vertical_byte(155), vertical_byte(155)},
                                                 4.0F,
                                                 1};
const BottomVerticalStyle kVerticalUglydance{
    "ring_red.tga", DrawBlend::Additive{}, vertical_byte(15), {1.0F, 1.0F, 1.0F}, 2.0F, 0};
const BottomVerticalStyle kVerticalDontforgetme{"magic_green.tga",
                                                DrawBlend::Alpha{},
                                                vertical_byte(50),
                                                {vertical_byte(155), 1.0F, vertical_byte(155)},
                                                2.0F,
                                                1};
const BottomVerticalStyle kVerticalServiceforyou{"safeline.bmp",
                                                 DrawBlend::Additive{},
                                                 vertical_byte(100),
                                                 {1.0F, vertical_byte(150), vertical_byte(150)},
                                                 2.0F,
                                                 2};

}  // namespace

const BottomVerticalStyle* style(EffectId id) {
  switch (id) {
    case EffectId::BottomDissonance:
      return &kVerticalDissonance;
    case EffectId::BottomAssassincross:
      return &kVerticalAssassincross;
    case EffectId::BottomUglydance:
      return &kVerticalUglydance;
    case EffectId::BottomDontforgetme:
      return &kVerticalDontforgetme;
    case EffectId::BottomServiceforyou:
      return &kVerticalServiceforyou;
    default:
      return nullptr;
  }
}

}  // namespace bottom_vertical

namespace {

constexpr std::uint8_t kVerticalCross = 2;
constexpr std::uint8_t kVerticalCrossing = 1;

}  // namespace

BottomVerticalEffect::BottomVerticalEffect(Float3 position, const BottomVerticalStyle& style)
    : style_(style), position_(position) {
  const std::uint64_t hash = position_hash(position);
  const auto u = [hash](std::uint64_t k) { return hash_unit(hash, k); };
  if (style.layout == kVerticalCross) {
    walls_[0] = {6.0F, 0.0F, -6.0F, 0.0F, 0.0F};
    walls_[1] = {0.0F, -6.0F, 0.0F, 6.0F, 0.0F};
    wall_count_ = 2;
  } else if (style.layout == kVerticalCrossing) {
    const auto r = [&u](std::uint64_t k) { return u(k) * 7.0F - 3.0F; };
    walls_[0] = {r(0), -3.0F, -r(0), 3.0F, 0.0F};
    walls_[1] = {r(4), -3.0F, -r(4), 3.0F, 0.0F};
    walls_[2] = {-3.0F, r(8), 3.0F, -r(8), 0.0F};
    walls_[3] = {-3.0F, r(12), 3.0F, -r(12), 0.0F};
    wall_count_ = 4;
  } else {
    for (std::size_t i = 0; i < 4; ++i) {
      const std::uint64_t k = 4U * i;
      walls_[i] = {u(k) * 40.0F - 20.0F, u(k + 1) * 40.0F - 20.0F, 0.0F, 0.0F, 0.0F};
    }
    wall_count_ = 4;
  }
  for (std::size_t i = 0; i < wall_count_; ++i) walls_[i].phase = u(4U * i + 2U) * 360.0F;
}

bool BottomVerticalEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return false;
}

void BottomVerticalEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  const float swing = elapsed_ * 60.0F * style_.speed;
  const float alpha = std::clamp(4.0F * elapsed_, 0.0F, 1.0F) * style_.alpha;
  for (const auto& wall : walls()) {
    const float top = y - (20.0F + 10.0F * sin_deg(wall.phase + swing));
    const float x1 = x + wall.x1;
    const float z1 = z + wall.z1;
    const float x2 = x + wall.x2;
    const float z2 = z + wall.z2;
    WorldQuad quad;
    quad.texture = style_.texture;
    quad.corners = {Float3{x2, y, z2}, Float3{x1, y, z1}, Float3{x1, top, z1}, Float3{x2, top, z2}};
    quad.uv = {Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}, Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}};
    quad.color = {style_.color[0], style_.color[1], style_.color[2], alpha};
    quad.blend = style_.blend;
    list.push(quad);
  }
}

}  // namespace kelvanor::effects
