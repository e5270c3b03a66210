#include "kinds/frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/guard.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr Float3 kGuardGreen{205.0F / 255.0F, 1.0F, 205.0F / 255.0F};
constexpr Float3 kGuardDeepGreen{155.0F / 255.0F, 1.0F, 155.0F / 255.0F};
constexpr Float3 kGuardPaleGreen{225.0F / 255.0F, 1.0F, 225.0F / 255.0F};
constexpr Float3 kGuardOrange{1.0F, 155.0F / 255.0F, 0.0F};

constexpr GuardParams kGuard{"guardK.tga",    "guardK2.tga",   7.8F,  kGuardGreen,
                             kGuardDeepGreen, kGuardPaleGreen, false, false};
constexpr GuardParams kGuard2{"a01.bmp",       "a01.bmp",       10.0F, kGuardGreen,
                              kGuardDeepGreen, kGuardPaleGreen, true,  true};
constexpr GuardParams kGuard3{"guardK.tga", "guardK2.tga", 7.8F,  kGuardOrange,
                              kGuardOrange, kGuardOrange,  false, false};

}  // namespace

const GuardParams* guard_params(EffectId id) {
  switch (id) {
    case EffectId::Guard:
      return &kGuard;
    case EffectId::Guard2:
      return &kGuard2;
    case EffectId::Guard3:
      return &kGuard3;
    default:
      return nullptr;
  }
}

bool GuardEffect::update(const FrameContext& context) {
  facing_ = context.owner_facing;
  elapsed_ += context.dt;
  frame_ = common::saturating_cast<std::uint32_t>(elapsed_ * 60.0F);
  return frame_ >= 42U;
}

void GuardEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = static_cast<float>(frame_) + 1.0F;
  float grow = 0.0F;
  float v = 0.0F;
  if (a <= 26.0F) {
    v = std::min(20.0F * a, 100.0F);
  } else {
    const float c = static_cast<float>(frame_) - 25.0F;
    grow = 0.1F * c;
    v = std::max(100.0F - 6.0F * c, 0.0F);
  }
  if (!(v > 0.0F)) return;
  const float alpha = v / 255.0F;
  float base = 270.0F;
  if (facing_) base += *facing_ * kRadiansToDegrees;
  if (params_.spin) base += 10.0F * static_cast<float>(frame_);

  struct Layer {
    float radius;
    float lift;
    std::string_view texture;
    Float3 color;
    DrawBlend blend;
  };
  const std::array<Layer, 3> layers{Layer{params_.size, params_.size + 2.0F, params_.texture_a,
                                          params_.color_a, DrawBlend::Additive{}},
                                    Layer{params_.size + 0.2F, params_.size, params_.texture_a,
                                          params_.color_b, DrawBlend::Additive{}},
                                    Layer{params_.size + 0.4F + grow, params_.size,
                                          params_.texture_b, params_.color_c, DrawBlend::Alpha{}}};
  const auto [x, y, z] = position_;
  for (int m = 0; m < 3; ++m) {
    const float e = (45.0F * static_cast<float>(m) - 45.0F) * kDegreesToRadians;
    const float half = m == 1 ? 3.0F : 2.0F;
    const float ce = std::cos(e);
    const float se = std::sin(e);
    for (int i = 0; i < 5; ++i) {
      const float az = (base + 45.0F * static_cast<float>(i) - 90.0F) * kDegreesToRadians;
      const float ca = std::cos(az);
      const float sa = std::sin(az);
      const Float3 t1{sa, 0.0F, -ca};
      const Float3 t2{-se * ca, ce, -se * sa};
      for (const Layer& layer : layers) {
        const Float3 c{x + layer.radius * ce * ca, y + layer.radius * se - layer.lift,
                       z + layer.radius * ce * sa};
        const auto corner = [&](float s1, float s2) {
          return Float3{c[0] + half * (s1 * t1[0] + s2 * t2[0]),
                        c[1] + half * (s1 * t1[1] + s2 * t2[1]),
                        c[2] + half * (s1 * t1[2] + s2 * t2[2])};
        };
        WorldQuad quad;
        quad.texture = layer.texture;
        quad.corners = {corner(1.0F, 1.0F), corner(-1.0F, 1.0F), corner(-1.0F, -1.0F),
                        corner(1.0F, -1.0F)};
        quad.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
        quad.color = {layer.color[0], layer.color[1], layer.color[2], alpha};
        quad.blend = layer.blend;
        list.push(quad);
      }
    }
  }
}

std::optional<std::array<std::uint8_t, 3>> GuardEffect::body_tint() const {
  if (params_.flash && frame_ >= 10U && frame_ <= 30U && frame_ % 2U == 0U) {
    return std::array<std::uint8_t, 3>{250, 250, 250};
  }
  return std::nullopt;
}

}  // namespace kelvanor::effects
