#include "kinds/foot.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {
constexpr float kFootFadeIn = 0.083333336F;  // 1/12 s
constexpr float kFootFadeOutStart = 2.0400002F;
constexpr float kFootFadeOut = 1.3599999F;
constexpr float kFootLife = 3.4F;
}  // namespace

std::optional<FootPrint> foot_print(EffectId id) {
  switch (id) {
    case EffectId::Foot:
      return FootPrint{"foot_l_b.tga", 2.5F};
    case EffectId::Foot2:
      return FootPrint{"foot_r_b.tga", 2.5F};
    case EffectId::Foot3:
    case EffectId::Foot5:
      return FootPrint{"foot_l2.tga", 3.0F};
    case EffectId::Foot4:
    case EffectId::Foot6:
      return FootPrint{"foot_r2.tga", 3.0F};
    default:
      return std::nullopt;
  }
}

FootEffect::FootEffect(Float3 origin, Float3 target, FootPrint print)
    : texture_(print.texture), size_(print.size), position_(origin) {
  const float dx = target[0] - origin[0];
  const float dz = target[2] - origin[2];
  if (std::sqrt(dx * dx + dz * dz) > 0.001F) angle_ = std::atan2(dx, -dz);
}

bool FootEffect::update(const FrameContext& context) {
  age_ += context.dt;
  return age_ >= kFootLife;
}

void FootEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  float a = 1.0F;
  if (age_ < kFootFadeIn) {
    a = age_ * 12.0F;
  } else if (age_ >= kFootFadeOutStart) {
    a = std::max(0.0F, 1.0F - (age_ - kFootFadeOutStart) / kFootFadeOut);
  }
  Texture3D print;
  print.orientation = 1;
  print.angle = angle_;
  print.texture = texture_;
  print.half_width = size_;
  print.half_height = size_;
  print.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  print.color = {1.0F, 1.0F, 1.0F, a * 150.0F / 255.0F};
  print.blend = DrawBlend::Alpha{};
  // Just above the ground, so that it does not fight with it.
  print.center = {position_[0], position_[1] - 0.2F, position_[2]};
  list.push(print);
}

}  // namespace kelvanor::effects
