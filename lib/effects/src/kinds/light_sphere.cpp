#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/light_sphere.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kLightSphereEnd = 600.0F;        // frames
constexpr float kLightSphereFadeStart = 500.0F;  // frames
constexpr float kLightSphereMaxScale = 10.0F;

std::uint32_t light_sphere_mix(std::uint32_t x) noexcept {
  x ^= x >> 16U;
  x *= 0x7FEB352DU;
  x ^= x >> 15U;
  x *= 0x846CA68BU;
  x ^= x >> 16U;
  return x;
}

// The two crossed blades of one light ray from `c` to `tip`.
void push_light_blade(EffectDrawList& list, const Float3& c, const Float3& tip, const Float4& color,
                      const Float3& across) {
  WorldQuad q;
  q.texture = "white02.bmp";
  q.corners = {Float3{c[0] + across[0], c[1], c[2] + across[2]}, tip, tip,
               Float3{c[0] - across[0], c[1], c[2] - across[2]}};
  q.uv = kWholeTextureUvs;
  q.color = color;
  q.blend = DrawBlend::Additive{};
  list.push_behind(q);
}

}  // namespace

std::uint32_t light_sphere::blade_seed(Float3 position) noexcept {
  const auto mixed =
      common::saturating_cast<std::int64_t>(position[2] * 29.0F + position[0] * 53.0F);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(mixed) ^ 0x11625EEDU);
}

LightSphereEffect::LightSphereEffect(Float3 position, bool persistent)
    : position_(position), persistent_(persistent) {
  const std::uint32_t seed = light_sphere::blade_seed(position);
  blades_.reserve(light_sphere::kBladeCount);
  for (std::uint32_t i = 0; i < light_sphere::kBladeCount; ++i) {
    const std::uint32_t h = light_sphere_mix(i * 0x9E3779B1U + seed);
    light_sphere::Blade blade;
    blade.rgb = (h & 0x400U) != 0 ? Float3{55.0F / 255.0F, 55.0F / 255.0F, 225.0F / 255.0F}
                                  : Float3{105.0F / 255.0F, 105.0F / 255.0F, 1.0F};
    blade.speed = (h & 0x200U) != 0 ? 2.0F : 1.0F;
    blade.angle_deg = static_cast<float>(h % 360U);
    // A golden-angle spiral spreads the blades evenly over the sphere.
    const float y = 1.0F - (static_cast<float>(i) + 0.5F) /
                               static_cast<float>(light_sphere::kBladeCount) * 2.0F;
    const float r = std::sqrt(std::max(1.0F - y * y, 0.0F));
    const float theta = static_cast<float>(i) * 2.3999631F;
    blade.direction = {r * std::cos(theta), y, r * std::sin(theta)};
    blades_.push_back(blade);
  }
}

bool LightSphereEffect::update(const FrameContext& context) {
  const float d = context.dt * 60.0F;
  frames_ += d;
  if (scale_ < kLightSphereMaxScale) {
    scale_ = std::min(scale_ * std::pow(1.02F, d), kLightSphereMaxScale);
  }
  for (light_sphere::Blade& blade : blades_) {
    blade.angle_deg = std::fmod(blade.angle_deg + blade.speed * d, 360.0F);
  }
  return frames_ >= kLightSphereEnd && !persistent_;
}

void LightSphereEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float fade = frames_ > kLightSphereFadeStart && !persistent_
                         ? std::clamp((frames_ - kLightSphereFadeStart) / -40.0F + 1.0F, 0.0F, 1.0F)
                         : 1.0F;
  const float alpha = std::clamp(frames_ / 20.0F, 0.0F, 1.0F) * (40.0F / 255.0F) * fade;
  if (!(alpha > 0.0F)) return;
  const Float3 c{position_[0], position_[1] - 10.0F, position_[2]};
  for (const light_sphere::Blade& blade : blades_) {
    const float w = (std::sin(blade.angle_deg * kDegreesToRadians) + 1.0F) * scale_;
    const Float3 tip{c[0] + blade.direction[0] * w, c[1] + blade.direction[1] * w,
                     c[2] + blade.direction[2] * w};
    const Float4 color{blade.rgb[0], blade.rgb[1], blade.rgb[2], alpha};
    push_light_blade(list, c, tip, color, Float3{0.5F, 0.0F, 0.0F});
    push_light_blade(list, c, tip, color, Float3{0.0F, 0.0F, 0.5F});
  }
}

}  // namespace kelvanor::effects
