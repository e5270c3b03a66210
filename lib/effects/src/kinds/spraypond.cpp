#include "new_frames.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spraypond.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace kelvanor::effects {

namespace spraypond {

namespace {

constexpr float kFountainLast = 130.0F;  // the last frame of the fountain and of new bursts
constexpr float kFinishFrame = 160.0F;
constexpr std::int64_t kSplashEvery = 10;
constexpr std::int64_t kRippleEvery = 20;
constexpr float kSplashLife = 30.0F;
constexpr float kRippleLife = 25.0F;
constexpr float kBurstAlpha = 100.0F / 255.0F;

// One ring of eight upright panels facing the spot, from the ground at y up
// to y - height.
struct PanelRing {
  float radius = 0.0F;
  float half_width = 0.0F;
  float height = 0.0F;
  std::string_view texture;
  CornerUvs uv{};
  Float4 color{};
  DrawBlend blend;
};

void push_panel_ring(EffectDrawList& list, Float3 origin, const PanelRing& ring) {
  const float x = origin[0];
  const float y = origin[1];
  const float z = origin[2];
  for (int j = 0; j < 8; ++j) {
    const float phi = (45.0F * static_cast<float>(j) + 22.5F) * kDegreesToRadians;
    const float s = std::sin(phi);
    const float c = std::cos(phi);
    const float mx = x + ring.radius * s;
    const float mz = z + ring.radius * c;
    const Float3 e1_top{mx - ring.half_width * c, y - ring.height, mz + ring.half_width * s};
    const Float3 e2_top{mx + ring.half_width * c, y - ring.height, mz - ring.half_width * s};
    WorldQuad panel;
    panel.texture = ring.texture;
    panel.corners = {e1_top, e2_top, Float3{e2_top[0], y, e2_top[2]},
                     Float3{e1_top[0], y, e1_top[2]}};
    panel.uv = ring.uv;
    panel.color = ring.color;
    panel.blend = ring.blend;
    panel.bucket_flag = 0;
    list.push(panel);
  }
}

}  // namespace

}  // namespace spraypond

bool SpraypondEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  if (frames_ <= spraypond::kFountainLast) {
    const std::int32_t whole = common::saturating_cast<std::int32_t>(std::floor(frames_));
    for_each_new_frame(last_frame_, whole, [this](std::int64_t k) {
      const spraypond::Burst burst{static_cast<float>(k)};
      if (k % spraypond::kSplashEvery == 0) splashes_.push_back(burst);
      if (k % spraypond::kRippleEvery == 0) ripples_.push_back(burst);
    });
    last_frame_ = whole;
  }
  const float now = frames_;
  std::erase_if(splashes_, [now](const spraypond::Burst& b) {
    return !(now - b.start < spraypond::kSplashLife);
  });
  std::erase_if(ripples_, [now](const spraypond::Burst& b) {
    return !(now - b.start < spraypond::kRippleLife);
  });
  return frames_ >= spraypond::kFinishFrame;
}

void SpraypondEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (frames_ <= spraypond::kFountainLast) {
    // The water runs one texture repeat per 30 frames.
    const float v = frames_ * 0.033333335F;
    spraypond::PanelRing fountain;
    fountain.radius = 12.2F;
    fountain.half_width = 2.5F;
    fountain.height = 25.0F;
    fountain.texture = "pond_water.bmp";
    fountain.uv = {Float2{0.0F, v}, Float2{1.0F, v}, Float2{1.0F, v + 1.0F},
                   Float2{0.0F, v + 1.0F}};
    fountain.color = {0.8F, 0.95F, 1.0F, 120.0F / 255.0F};
    fountain.blend = DrawBlend::Alpha{};
    spraypond::push_panel_ring(list, origin_, fountain);
  }
  for (const spraypond::Burst& splash : splashes_) {
    const float d = frames_ - splash.start;
    if (d < 0.0F || d >= spraypond::kSplashLife) continue;
    const float alpha = (1.0F - d / spraypond::kSplashLife) * spraypond::kBurstAlpha;
    if (alpha <= 0.0F) continue;
    spraypond::PanelRing ring;
    ring.radius = 13.8F;
    ring.half_width = 2.75F;
    ring.height = 2.0F;
    ring.texture = "alpha_down.tga";
    ring.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    ring.color = {1.0F, 1.0F, 1.0F, alpha};
    ring.blend = DrawBlend::Additive{};
    spraypond::push_panel_ring(list, origin_, ring);
  }
  for (const spraypond::Burst& ripple : ripples_) {
    const float d = frames_ - ripple.start;
    if (d < 0.0F || d >= spraypond::kRippleLife) continue;
    const float alpha = (1.0F - d / spraypond::kRippleLife) * spraypond::kBurstAlpha;
    if (alpha <= 0.0F) continue;
    GroundDisc disc;
    disc.color = {1.0F, 1.0F, 1.0F, alpha};
    disc.texture = "alpha_center.tga";
    disc.center = origin_;
    disc.radius = 13.0F + std::max(0.25F * d - 0.005F * d * (d + 1.0F), 0.0F);
    disc.width = 1.25F;
    disc.u_phase = 0.0F;
    disc.arc_degrees = 360.0F;
    disc.u_repeat = 1.0F;
    disc.tilt = 0.0F;
    disc.yaw = 0.0F;
    disc.blend = DrawBlend::Additive{};
    disc.bucket_flag = 0;
    list.push(disc);
  }
}

}  // namespace kelvanor::effects
