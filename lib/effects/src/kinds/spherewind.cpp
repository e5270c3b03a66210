#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/spherewind.hpp"

#include <bit>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr Float3 kSpherewindBlue{1.0F, 175.0F / 255.0F, 175.0F / 255.0F};
constexpr Float3 kSpherewindPink{1.0F, 89.0F / 255.0F, 182.0F / 255.0F};

constexpr SpherewindParams kSpherewind{"blue_ivy.bmp", kSpherewindBlue, 14.0F,  4.0F,
                                       0.2F,           -14.0F,          100.0F, false};
constexpr SpherewindParams kSpherewind2{"fire_ivy.bmp", kSpherewindPink, 14.0F,  4.0F,
                                        0.2F,           -14.0F,          100.0F, false};
constexpr SpherewindParams kSpherewind3{"blue_ivy.bmp", kSpherewindBlue, 10.0F,  3.0F,
                                        0.3F,           -10.0F,          100.0F, false};
constexpr SpherewindParams kBabySphere{"fire_ivy.bmp", kSpherewindPink, 5.0F, 2.0F,
                                       0.2F,           -10.0F,          0.0F, true};

constexpr std::size_t kRibbonCount = 20;
constexpr std::uint32_t kRibbonPieces = 16;

}  // namespace

const SpherewindParams* spherewind_params(EffectId id) {
  switch (id) {
    case EffectId::Spherewind:
      return &kSpherewind;
    case EffectId::Spherewind2:
      return &kSpherewind2;
    case EffectId::Spherewind3:
      return &kSpherewind3;
    case EffectId::Baby:
      return &kBabySphere;
    default:
      return nullptr;
  }
}

SpherewindEffect::SpherewindEffect(Float3 position, const SpherewindParams& params)
    : params_(params), position_(position) {
  std::uint32_t s =
      (std::bit_cast<std::uint32_t>(position[0]) ^ std::bit_cast<std::uint32_t>(position[2]) ^
       std::bit_cast<std::uint32_t>(params.radius0) ^ 0x59e2c107U) *
          0x9e3779b9U +
      1U;
  ribbons_.reserve(kRibbonCount);
  for (std::uint32_t g = 0; g < 5; ++g) {
    for (std::uint32_t k = 0; k < 4; ++k) {
      spherewind::Ribbon ribbon;
      ribbon.angle_deg = static_cast<float>(9 * g + 45 * k);
      const std::uint32_t n1 = lcg_step(s);
      const std::uint32_t n2 = lcg_step2(s);
      const std::uint32_t n3 = lcg_step3(s);
      const std::uint32_t n4 = lcg_step4(s);
      ribbon.width = static_cast<float>(n1 % 11U) * params.width_step + params.width_base;
      ribbon.phase_deg = static_cast<float>(n2 % 360U);
      ribbon.speed = static_cast<float>(n3 % 4U) + 3.0F;
      ribbon.radius = params.radius0;
      ribbon.arc_deg = static_cast<float>(n4 % 91U) + 180.0F;
      if (params.finite) {
        const std::uint32_t t = lcg_step(n4);
        ribbon.age = -static_cast<std::int32_t>(t % 20U);
        s = t;
      } else {
        ribbon.age = 0;
        s = n4;
      }
      ribbon.alpha = params.alpha0;
      ribbon.alive = true;
      ribbons_.push_back(ribbon);
    }
  }
  rng_ = s;
}

void SpherewindEffect::step() {
  if (!params_.finite) {
    for (spherewind::Ribbon& ribbon : ribbons_)
      ribbon.phase_deg = wrap360(ribbon.phase_deg + ribbon.speed);
    return;
  }
  for (spherewind::Ribbon& ribbon : ribbons_) {
    if (!ribbon.alive) continue;
    const std::int32_t a = ribbon.age;
    ribbon.age = a + 1;
    if (a < 0) continue;
    if (ribbon.age < 26) ribbon.alpha += 2.0F;
    if (ribbon.age >= 71) {
      ribbon.alpha -= 2.0F;
      if (ribbon.alpha <= 0.0F) {
        ribbon.alpha = 0.0F;
        ribbon.alive = false;
      }
    }
    // A dying ribbon still takes its step, so the generator runs on the
    // same way whichever ribbon dies first.
    ribbon.radius *= 1.01F;
    ribbon.angle_deg += 1.0F;
    rng_ = lcg_step(rng_);
    if (rng_ % 2U == 0) ribbon.angle_deg += 1.0F;
    ribbon.angle_deg = wrap360(ribbon.angle_deg);
    ribbon.phase_deg = wrap360(ribbon.phase_deg + ribbon.speed);
  }
  std::erase_if(ribbons_, [](const spherewind::Ribbon& ribbon) { return !ribbon.alive; });
}

bool SpherewindEffect::update(const FrameContext& context) {
  frame_acc_ += context.dt * 60.0F;
  while (frame_acc_ >= 1.0F) {
    frame_acc_ -= 1.0F;
    step();
  }
  return params_.finite && ribbons_.empty();
}

void SpherewindEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const Float3& c = position_;
  for (const spherewind::Ribbon& ribbon : ribbons_) {
    if (!(ribbon.alpha > 0.0F) || ribbon.age < 0) continue;
    const float alpha = std::min(ribbon.alpha / 255.0F, 1.0F);
    const float tilt = ribbon.angle_deg * kDegreesToRadians;
    const float sin_tilt = std::sin(tilt);
    const float cos_tilt = std::cos(tilt);
    const auto at = [&](float t_deg) {
      const float t = t_deg * kDegreesToRadians;
      const float cos_t = std::cos(t);
      return Float3{c[0] + 0.4F * ribbon.radius * cos_tilt * cos_t,
                    c[1] + 0.4F * (ribbon.radius * sin_tilt * cos_t + params_.y_offset),
                    c[2] + 0.4F * ribbon.radius * std::sin(t)};
    };
    const Float3 w{0.4F * ribbon.width * -sin_tilt, 0.4F * ribbon.width * cos_tilt, 0.0F};
    const auto plus = [](Float3 p, Float3 d, float sign) {
      return Float3{p[0] + sign * d[0], p[1] + sign * d[1], p[2] + sign * d[2]};
    };
    Float3 from = at(ribbon.phase_deg);
    for (std::uint32_t k = 0; k < kRibbonPieces; ++k) {
      const float v0 = static_cast<float>(k) / static_cast<float>(kRibbonPieces);
      const float v1 = static_cast<float>(k + 1) / static_cast<float>(kRibbonPieces);
      const Float3 to = at(ribbon.phase_deg + ribbon.arc_deg * static_cast<float>(k + 1) /
                                                  static_cast<float>(kRibbonPieces));
      WorldQuad quad;
      quad.texture = params_.texture;
      quad.corners = {plus(from, w, 1.0F), plus(to, w, 1.0F), plus(to, w, -1.0F),
                      plus(from, w, -1.0F)};
      quad.uv = {Float2{0.0F, v0}, Float2{0.0F, v1}, Float2{1.0F, v1}, Float2{1.0F, v0}};
      quad.color = {params_.color[0], params_.color[1], params_.color[2], alpha};
      quad.blend = DrawBlend::Additive{};
      list.push(quad);
      from = to;
    }
  }
}

}  // namespace kelvanor::effects
