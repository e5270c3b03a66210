#include "frame_steps.hpp"
#include "portal_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/storm_kick.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr StormKickParams kStormKick{30.0F, 47, {50, 50, 255}};
constexpr StormKickParams kStormKick1{14.0F, 50, {164, 136, 55}};
constexpr StormKickParams kStormKick2{0.0F, 0, {155, 255, 155}};
constexpr StormKickParams kStormKick3{0.0F, 0, {130, 130, 255}};
constexpr StormKickParams kStormKick6{0.0F, 0, {255, 255, 255}};
constexpr StormKickParams kStormKick7{0.0F, 0, {255, 125, 255}};

// The whirls never tint or light the body: their window ends before it starts.
constexpr PortalWindParams storm_kick_whirl(float height_base, float radius_base, float radius_step,
                                            std::uint8_t extra) {
  return PortalWindParams{
      0,    -1,   120.0F, height_base, -0.75F,          radius_base,     radius_step,
      0.0F, 1.0F, extra,  2,           {255, 255, 255}, {255, 255, 255}, false};
}
constexpr PortalWindParams kStormKickOuterWhirl = storm_kick_whirl(7.2F, 2.1F, -0.3F, 2);
constexpr PortalWindParams kStormKickInnerWhirl = storm_kick_whirl(4.2F, 0.9F, -0.15F, 3);

constexpr float kStormKickLife = 108.0F;  // frames

}  // namespace

const StormKickParams* storm_kick_params(EffectId id) {
  switch (id) {
    case EffectId::Stormkick:
      return &kStormKick;
    case EffectId::Stormkick1:
      return &kStormKick1;
    case EffectId::Stormkick2:
      return &kStormKick2;
    case EffectId::Stormkick3:
      return &kStormKick3;
    case EffectId::Stormkick6:
      return &kStormKick6;
    case EffectId::Stormkick7:
      return &kStormKick7;
    default:
      return nullptr;
  }
}

StormKickEffect::StormKickEffect(Float3 origin, const StormKickParams& params)
    : whirls_{PortalWindEffect(origin, kStormKickOuterWhirl),
              PortalWindEffect(origin, kStormKickInnerWhirl)},
      position_(origin),
      params_(params) {}

bool StormKickEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt * 60.0F;
  const std::uint32_t n = crossed_frames(before, elapsed_);
  for (std::uint32_t i = 1; i <= n; ++i) {
    const std::int64_t f = std::int64_t{frames_} + i;
    spin_ = wrap360(spin_ + 4.0F);
    if (f >= 61) {
      alpha_ = std::max(alpha_ - 1.0F, 0.0F);
    } else if (f <= 40) {
      alpha_ += 1.0F;
    }
    if (f <= params_.yaw_frames) yaw_ += params_.yaw_step;
  }
  frames_ = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{frames_} + n, std::numeric_limits<std::int32_t>::max()));
  for (PortalWindEffect& whirl : whirls_) whirl.update(context);
  return elapsed_ >= kStormKickLife;
}

void StormKickEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  if (alpha_ / 255.0F > 0.0F) {
    const Float4 color{static_cast<float>(params_.color[0]) / 255.0F,
                       static_cast<float>(params_.color[1]) / 255.0F,
                       static_cast<float>(params_.color[2]) / 255.0F, alpha_ / 255.0F};
    float r = 40.0F;
    for (int j = 0; j < 10; ++j) {
      const auto jf = static_cast<float>(j);
      if (j > 0) r = std::max(r - 2.0F * (2.2F - 0.2F * jf), 0.0F);
      const float turn = spin_ + 45.0F * jf;
      WorldQuad quad;
      quad.texture = "storm2.tga";
      for (int k = 0; k < 4; ++k) {
        const float a = (turn + 90.0F * static_cast<float>(k)) * kDegreesToRadians;
        const float h = (k < 2 ? -51.0F : -50.0F) + 5.0F * jf;
        quad.corners[static_cast<std::size_t>(k)] = {
            position_[0] + r * std::cos(a), position_[1] + h, position_[2] + r * std::sin(a)};
      }
      quad.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
      quad.color = color;
      quad.blend = DrawBlend::Additive{};
      quad.bucket_flag = 0;
      list.push(quad);
    }
  }
  for (const PortalWindEffect& whirl : whirls_) whirl.collect_draws(list, view);
}

std::optional<float> StormKickEffect::body_yaw() const {
  if (params_.yaw_step == 0.0F) return std::nullopt;
  if (whole_frame_of(elapsed_) > params_.yaw_frames) return std::nullopt;
  return yaw_ * kDegreesToRadians;
}

}  // namespace kelvanor::effects
