#include "kinds/magnum_break.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <numbers>

namespace kelvanor::effects {

namespace magnum_break {

namespace {

constexpr float kBlastSeconds = 0.5F;
constexpr float kBlastFrames = 30.0F;
constexpr float kHalfFrames = 15.0F;
constexpr float kFullDiscRadius = 7.7999997F;  // up to here the ring is drawn as a disc

}  // namespace

}  // namespace magnum_break

bool MagnumBreakEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ >= magnum_break::kBlastSeconds;
}

void MagnumBreakEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = std::clamp(elapsed_ * 60.0F, 0.0F, magnum_break::kBlastFrames);
  const float fade =
      a <= magnum_break::kHalfFrames
          ? std::clamp(a / magnum_break::kHalfFrames, 0.0F, 1.0F)
          : 1.0F -
                std::clamp((a - magnum_break::kHalfFrames) / magnum_break::kHalfFrames, 0.0F, 1.0F);

  const float c = (1.75F * a - 0.029166667F * a * (a + 1.0F) / 2.0F) * 0.65F;
  if (c > 0.0F) {
    BillboardRing ring;
    ring.color = {1.0F, 1.0F, 1.0F, fade};
    ring.texture = "ring_yellow.tga";
    ring.position = origin_;
    ring.radius = c;
    ring.width = std::min(c, magnum_break::kFullDiscRadius);
    ring.segments = 32;
    ring.u_repeat = 4.0F;
    ring.blend = DrawBlend::Alpha{};
    list.push(ring);
  }

  const float s = (1.15F * a - 0.019166667F * a * (a + 1.0F) / 2.0F) * 0.65F;
  if (s > 0.0F) {
    Sphere dome;
    dome.color = {1.0F, 1.0F, 1.0F, fade * (180.0F / 255.0F)};
    dome.texture = "대폭발.tga";
    dome.u_scale = 1.0F;
    dome.v_scale = 1.0F;
    dome.center = origin_;
    dome.radius = s;
    dome.rings = 5;
    dome.slices = 10;
    dome.start_angle = 3.0F * a * kDegreesToRadians;
    dome.sweep = 2.0F * std::numbers::pi_v<float>;
    dome.blend = DrawBlend::Alpha{};
    dome.bucket_flag = 1;
    list.push(dome);
  }
}

std::optional<CameraShake> MagnumBreakEffect::take_camera_shake() {
  if (shake_taken_) return std::nullopt;
  shake_taken_ = true;
  return CameraShake{2.0F, 400};
}

}  // namespace kelvanor::effects
