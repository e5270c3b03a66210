#include "kinds/bash3d.hpp"
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

// The presets that differ from the plain bash only in a few values.
constexpr Bash3dParams bash3d_preset(std::optional<Float3> tint, std::uint32_t tint_last,
                                     std::uint32_t sets, Float3 inner, Float3 outer) {
  Bash3dParams p;
  p.growth = 1.15F;
  p.growth_adds = false;
  p.body_tint = tint;
  p.tint_window = {20, tint_last};
  p.blade_sets = sets;
  p.overlay = "bash3d";
  p.start_age = -24;
  p.alpha_step = 20.0F;
  p.fade_start = 12;
  p.fade_step = 15.0F;
  p.inner_half_width = 2.0F;
  p.outer_half_width = 5.0F;
  p.inner_color = inner;
  p.outer_color = outer;
  p.angle_step = 22.0F;
  return p;
}

constexpr Bash3dParams kBash3d =
    bash3d_preset(Float3{255, 200, 200}, 40, 5, {0, 250, 250}, {250, 0, 0});
constexpr Bash3dParams kBash3d3 =
    bash3d_preset(Float3{255, 255, 200}, 50, 6, {0, 0, 250}, {250, 250, 0});
constexpr Bash3dParams kBash3d4 =
    bash3d_preset(Float3{255, 255, 255}, 50, 6, {50, 50, 50}, {250, 250, 250});
constexpr Bash3dParams kBash3d5 = bash3d_preset(std::nullopt, 0, 6, {50, 50, 50}, {250, 250, 250});

constexpr Bash3dParams bash3d_growing_preset(std::uint32_t sets, std::string_view overlay,
                                             std::optional<FrameWindow> additive, float alpha_step,
                                             float fade_step, float inner_hw, float outer_hw,
                                             Float3 inner, Float3 outer, float angle_step) {
  Bash3dParams p;
  p.growth = 3.0F;
  p.growth_adds = true;
  p.blade_sets = sets;
  p.overlay = overlay;
  p.additive_window = additive;
  p.start_age = 0;
  p.alpha_step = alpha_step;
  p.fade_start = 11;
  p.fade_step = fade_step;
  p.inner_half_width = inner_hw;
  p.outer_half_width = outer_hw;
  p.inner_color = inner;
  p.outer_color = outer;
  p.angle_step = angle_step;
  return p;
}

constexpr Bash3dParams kBash3d2 = bash3d_growing_preset(
    8, "bash3d", FrameWindow{5, 35}, 10.0F, 3.0F, 0.3F, 0.7F, {0, 0, 250}, {250, 250, 0}, 22.0F);
constexpr Bash3dParams kTruesight = bash3d_growing_preset(
    12, "", std::nullopt, 6.0F, 1.0F, 2.0F, 5.0F, {250, 250, 250}, {250, 250, 250}, 7.0F);

std::uint32_t checked_blade_sets(std::uint32_t sets) {
  if (sets <= Bash3dEffect::kMaxBladeSets) return sets;
  common::logger("kelvanor_effects::bash3d")
      ->error("blade fan with {} blade sets: at most {}; using {}", sets,
              Bash3dEffect::kMaxBladeSets, Bash3dEffect::kMaxBladeSets);
  return Bash3dEffect::kMaxBladeSets;
}

Float3 bash3d_point(Float3 centre, const Bash3dBlade& blade, float phi_deg) {
  const float phi = phi_deg * kDegreesToRadians;
  const float elevation = blade.elevation * kDegreesToRadians;
  return {centre[0] + blade.radius * std::cos(phi) * std::cos(elevation),
          centre[1] + blade.radius * std::cos(phi) * std::sin(elevation),
          centre[2] + blade.radius * std::sin(phi)};
}

}  // namespace

const Bash3dParams* bash3d_params(EffectId id) {
  switch (id) {
    case EffectId::Bash3d:
      return &kBash3d;
    case EffectId::Bash3d2:
      return &kBash3d2;
    case EffectId::Truesight:
      return &kTruesight;
    case EffectId::Bash3d3:
      return &kBash3d3;
    case EffectId::Bash3d4:
      return &kBash3d4;
    case EffectId::Bash3d5:
      return &kBash3d5;
    default:
      return nullptr;
  }
}

Bash3dEffect::Bash3dEffect(Float3 origin, const Bash3dParams& params)
    : params_(params), sets_(checked_blade_sets(params.blade_sets)), position_(origin) {
  const auto blades_total = static_cast<float>(4U * sets_);
  for (std::uint32_t i = 0; i < sets_; ++i) {
    for (std::uint32_t j = 0; j < 4; ++j) {
      Bash3dBlade& blade = blades_[i][j];
      blade.radius = 2.0F;
      blade.angle = static_cast<float>(i) * params_.angle_step + 90.0F * static_cast<float>(j);
      blade.elevation = std::fmod(static_cast<float>(4U * i + j) * 360.0F / blades_total, 360.0F);
      blade.alpha = 0.0F;
      blade.age = params_.start_age;
    }
  }
}

bool Bash3dEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  const std::uint32_t until = std::min(whole_frames(), 200U);
  const float rise_cap = std::min(params_.alpha_step * 10.0F / 255.0F, 1.0F);
  while (steps_ < until) {
    for (std::uint32_t i = 0; i < sets_; ++i) {
      for (Bash3dBlade& blade : blades_[i]) {
        const std::int32_t before = blade.age;
        blade.age += 1;
        if (before < 0) continue;
        const std::int32_t a = blade.age;
        if (a <= 10) {
          blade.alpha = std::min(blade.alpha + params_.alpha_step / 255.0F, rise_cap);
        } else if (static_cast<std::uint32_t>(a) > params_.fade_start) {
          blade.alpha = std::max(blade.alpha - params_.fade_step / 255.0F, 0.0F);
        }
        blade.radius =
            params_.growth_adds ? blade.radius + params_.growth : blade.radius * params_.growth;
      }
    }
    steps_ += 1;
  }
  return elapsed_ >= 200.0F;
}

void Bash3dEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const Float3 centre{position_[0], position_[1] - 12.0F, position_[2]};
  for (std::uint32_t i = 0; i < sets_; ++i) {
    for (const Bash3dBlade& blade : blades_[i]) {
      if (!(blade.alpha > 0.0F)) continue;
      const std::array<std::pair<float, Float3>, 2> layers{
          {{params_.inner_half_width, params_.inner_color},
           {params_.outer_half_width, params_.outer_color}}};
      for (const auto& [half_width, color] : layers) {
        WorldQuad quad;
        quad.texture = "alpha_center.tga";
        quad.corners = {centre, bash3d_point(centre, blade, blade.angle - half_width),
                        bash3d_point(centre, blade, blade.angle + half_width), centre};
        quad.uv = {{{0.5F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {0.5F, 0.0F}}};
        quad.color = {color[0] / 255.0F, color[1] / 255.0F, color[2] / 255.0F, blade.alpha};
        quad.blend = DrawBlend::Additive{};
        quad.bucket_flag = 0;
        list.push(quad);
      }
    }
  }
}

std::optional<std::string> Bash3dEffect::str_overlay() const {
  if (params_.overlay.empty()) return std::nullopt;
  return std::string(params_.overlay);
}

std::optional<std::array<std::uint8_t, 3>> Bash3dEffect::body_tint() const {
  if (!params_.body_tint || !params_.tint_window.holds(whole_frames())) return std::nullopt;
  std::array<std::uint8_t, 3> tint{};
  for (std::size_t c = 0; c < 3; ++c) {
    tint[c] =
        common::saturating_cast<std::uint8_t>(std::clamp((*params_.body_tint)[c], 0.0F, 255.0F));
  }
  return tint;
}

bool Bash3dEffect::body_additive() const {
  return params_.additive_window && params_.additive_window->holds(whole_frames());
}

std::uint32_t Bash3dEffect::whole_frames() const noexcept {
  return common::saturating_cast<std::uint32_t>(elapsed_);
}

}  // namespace kelvanor::effects
