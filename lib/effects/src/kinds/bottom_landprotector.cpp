#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_landprotector.hpp"

#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_landprotector {

namespace {

constexpr Float3 kLandWhite{1.0F, 1.0F, 1.0F};
constexpr Float3 kLandBlue{55.0F / 255.0F, 55.0F / 255.0F, 1.0F};

// texture, size, angle offset, alpha, colour, speed
const BottomLandProtectorStyle kLandLa{"aaa copy.bmp",  7.0F,       0.0F,
                                       100.0F / 255.0F, kLandWhite, 3.0F};
const BottomLandProtectorStyle kLandSpider{"spiderweb.tga", 12.0F,      0.0F,
                                           100.0F / 255.0F, kLandWhite, 1.0F};
const BottomLandProtectorStyle kLandRunner{"hanmoon1.tga",  10.0F,     225.0F,
                                           250.0F / 255.0F, kLandBlue, 3.0F};
const BottomLandProtectorStyle kLandTransfer{"hanmoon2.tga",  10.0F,     225.0F,
                                             250.0F / 255.0F, kLandBlue, 3.0F};

}  // namespace

const BottomLandProtectorStyle* style(EffectId id) {
  switch (id) {
    case EffectId::BottomLa:
      return &kLandLa;
    case EffectId::BottomSpider:
      return &kLandSpider;
    case EffectId::BottomRunner:
      return &kLandRunner;
    case EffectId::BottomTransfer:
      return &kLandTransfer;
    default:
      return nullptr;
  }
}

}  // namespace bottom_landprotector

BottomLandProtectorEffect::BottomLandProtectorEffect(Float3 position,
                                                     const BottomLandProtectorStyle& style)
    : style_(style), position_(position), start_(hash_unit(position_hash(position), 1) * 360.0F) {}

bool BottomLandProtectorEffect::update(const FrameContext& context) {
  clock_.advance(context.dt);
  return false;
}

void BottomLandProtectorEffect::collect_draws(EffectDrawList& list,
                                              const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  const float a = std::fmod(static_cast<float>(clock_.frame) * style_.speed + start_, 360.0F);
  const float r = 0.8F * style_.size + (sin_deg(a) + 1.0F) * 0.1F * style_.size;
  WorldQuad quad;
  quad.texture = style_.texture;
  for (std::size_t i = 0; i < quad.corners.size(); ++i) {
    const float theta =
        std::fmod(style_.angle_offset + 90.0F * static_cast<float>(i), 360.0F) * kDegreesToRadians;
    quad.corners[i] = {x + r * std::cos(theta), y - 2.0F, z + r * std::sin(theta)};
  }
  quad.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
  quad.color = {style_.color[0], style_.color[1], style_.color[2], style_.alpha};
  quad.blend = DrawBlend::Additive{};
  list.push(quad);
}

}  // namespace kelvanor::effects
