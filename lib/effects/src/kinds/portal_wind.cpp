#include "frame_steps.hpp"
#include "portal_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/portal_wind.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

// body window, life, height base and step, radius base, step and extra,
// tilt length, extra byte, layer mode, body tint, colour, sound
constexpr PortalWindParams kWindPortal4{
    5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 1, 0, 1, {220, 250, 220}, {255, 255, 255}, true};
constexpr PortalWindParams kWindPortal5{
    5, 65, 120, 3, 2, 2.5F, 0, 0.01F, 1, 1, 1, {250, 250, 200}, {255, 255, 255}, false};
constexpr PortalWindParams kWindMgdef2{
    5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 2, 0, 1, {89, 197, 10}, {89, 197, 10}, true};
constexpr PortalWindParams kWindMgdef3{
    5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 5, 0, 1, {89, 197, 10}, {255, 255, 17}, true};
constexpr PortalWindParams kWindMgdef4{
    5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 8, 0, 1, {255, 255, 17}, {255, 255, 17}, true};

constexpr std::array<float, 4> kWindRadiusExtraShare{0.0F, 0.33F, 0.66F, 1.0F};
constexpr std::array<float, 4> kWindStrandTilt{82.0F, 88.0F, 95.0F, 100.0F};

void step_wind_strand(WindStrand& s) {
  s.tick += 1.0F;
  if (s.tick > 0.0F) {
    s.angle = wrap360(s.angle + 5.0F);
    s.sweep = std::min(s.sweep + 3.0F, s.mode == 2 ? 180.0F : 120.0F);
  }
  if (s.mode == 3) {
    if (s.tick < 12.0F) s.alpha = std::min(s.alpha + 10.0F, 250.0F);
    return;
  }
  if (s.mode == 2) {
    if (s.tick > 50.0F) s.alpha = std::max(s.alpha - 1.0F, 0.0F);
    if (s.tick > 12.0F) s.radius += 0.1F;
    if (s.tick < 12.0F) s.alpha += 1.0F;
  } else {
    if (s.tick > 20.0F) {
      s.alpha = std::max(s.alpha - 2.0F, 0.0F);
      s.radius += 0.1F;
    }
    if (s.tick < 12.0F) s.alpha = std::min(s.alpha + 10.0F, 250.0F);
  }
  if (s.tick > 1400.0F) s.alpha = std::max(s.alpha - 3.0F, 0.0F);
}

}  // namespace

const PortalWindParams* portal_wind_params(EffectId id) {
  switch (id) {
    case EffectId::Portal4:
    case EffectId::Mgdef1:
      return &kWindPortal4;
    case EffectId::Portal5:
      return &kWindPortal5;
    case EffectId::Mgdef2:
      return &kWindMgdef2;
    case EffectId::Mgdef3:
      return &kWindMgdef3;
    case EffectId::Mgdef4:
      return &kWindMgdef4;
    default:
      return nullptr;
  }
}

PortalWindEffect::PortalWindEffect(Float3 position, const PortalWindParams& params)
    : position_(position), params_(params) {
  for (std::size_t k = 0; k < strands_.size(); ++k) {
    const auto kf = static_cast<float>(k);
    WindStrand& s = strands_[k];
    s.angle = 90.0F * kf;
    s.radius = params.radius_base + kf * params.radius_step +
               kWindRadiusExtraShare[k] * params.radius_extra;
    s.sweep = 30.0F;
    s.height = params.height_base + kf * params.height_step;
    s.tilt = kWindStrandTilt[k];
    s.mode = params.layer_mode;
  }
  if (params.sound) sound_ = std::string(kPortalWindSound);
}

bool PortalWindEffect::update(const FrameContext& context) {
  const float before = frames_;
  frames_ += context.dt * 60.0F;
  for (std::uint32_t n = crossed_frames(before, frames_); n > 0; --n) {
    for (WindStrand& s : strands_) step_wind_strand(s);
  }
  return frames_ >= params_.life;
}

void PortalWindEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const WindStrand& s : strands_) {
    const float a = s.alpha / 255.0F;
    if (!(a > 0.0F)) continue;
    const float tilt = s.tilt * kDegreesToRadians;
    Frustum draw;
    draw.color = {static_cast<float>(params_.color[0]) / 255.0F,
                  static_cast<float>(params_.color[1]) / 255.0F,
                  static_cast<float>(params_.color[2]) / 255.0F, 0.0F};
    set_frustum_alphas(draw, a, 1.0F);
    draw.texture = "cloud11.tga";
    draw.position = {position_[0], position_[1] - s.height, position_[2]};
    draw.bottom_radius = s.radius;
    draw.top_radius = std::cos(tilt) * params_.tilt_length + s.radius;
    draw.height = std::sin(tilt) * params_.tilt_length;
    draw.segments = 20;
    draw.arc_degrees = s.sweep;
    draw.start_angle = s.angle * kDegreesToRadians;
    draw.u_scale = 1.0F;
    draw.wave_amplitude = 0.0F;
    draw.wave_frequency = 1.0F;
    draw.wave_phase = 0.0F;
    draw.blend = DrawBlend::Additive{};
    draw.wave_mode = 0;
    draw.fade_edge_on = false;
    list.push(draw);
  }
}

std::optional<std::array<std::uint8_t, 3>> PortalWindEffect::body_tint() const {
  if (!body_additive()) return std::nullopt;
  return params_.body_tint;
}

bool PortalWindEffect::body_additive() const {
  const std::int32_t f = whole_frame_of(frames_);
  return params_.body_first <= f && f <= params_.body_last;
}

std::optional<std::string> PortalWindEffect::take_sfx_request() {
  return std::exchange(sound_, std::nullopt);
}

}  // namespace kelvanor::effects
