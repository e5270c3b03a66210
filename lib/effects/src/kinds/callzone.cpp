#include "ground_steps.hpp"

#include "kinds/callzone.hpp"

#include <algorithm>

namespace kelvanor::effects {

namespace {

constexpr float kCallzoneEnd = 30.0F;         // seconds
constexpr float kCallzoneDelay = 1.6666666F;  // seconds before it shows
constexpr float kCallzoneFadeIn = 15.0F;      // frames
constexpr float kCallzoneFadeStart = 1670.0F;
constexpr float kCallzoneFadeOut = 30.0F;

}  // namespace

bool CallzoneEffect::update(const FrameContext& context) {
  return step_elapsed_until(elapsed_, context.dt, kCallzoneEnd);
}

float CallzoneEffect::alpha() const noexcept {
  if (!(elapsed_ >= kCallzoneDelay)) return 0.0F;
  const float b = (elapsed_ - kCallzoneDelay) * 60.0F;
  if (b <= kCallzoneFadeIn) return std::clamp(b / kCallzoneFadeIn, 0.0F, 1.0F);
  if (b < kCallzoneFadeStart) return 1.0F;
  return 1.0F - std::clamp((b - kCallzoneFadeStart) / kCallzoneFadeOut, 0.0F, 1.0F);
}

void CallzoneEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = alpha();
  if (!(a > 0.0F)) return;
  GroundDisc disc;
  disc.color = {1.0F, 1.0F, 1.0F, a};
  disc.texture = "white02.bmp";
  disc.center = {position_[0], position_[1] - 1.0F, position_[2]};
  disc.radius = 8.0F;
  disc.width = 8.0F;  // a full disc
  disc.u_phase = 0.0F;
  disc.arc_degrees = 360.0F;
  disc.u_repeat = 1.0F;
  disc.tilt = 0.0F;
  disc.yaw = 0.0F;
  disc.blend = DrawBlend::Alpha{};
  disc.bucket_flag = 0;
  list.push(disc);
}

}  // namespace kelvanor::effects
