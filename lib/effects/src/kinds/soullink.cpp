#include "kinds/soullink.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

SoullinkEffect::SoullinkEffect(Float3 origin)
    : inner_(BeginAsuraEffect::soul_link(origin)), position_(origin) {}

bool SoullinkEffect::update(const FrameContext& context) {
  inner_finished_ = inner_.update(context);
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  angle_deg_ = std::min(angle_deg_ + elapsed_ / 30.0F * f, 359.0F);
  if (elapsed_ <= 10.0F) alpha_ = std::min(alpha_ + 20.0F * f, 200.0F);
  if (elapsed_ > 170.0F) alpha_ = std::max(alpha_ - 5.0F * f, 0.0F);
  return inner_finished_ && elapsed_ > 170.0F && alpha_ <= 0.0F;
}

void SoullinkEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  inner_.collect_draws(list, view);
  if (!(alpha_ > 0.0F)) return;
  Billboard light;
  light.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
  light.color = {125.0F / 255.0F, 125.0F / 255.0F, 1.0F, alpha_ / 255.0F};
  light.texture = "whitelight.tga";
  light.width = 5.5F;
  light.height = 5.5F;
  light.position = {
      position_[0] + 0.2F * (angle_deg_ / 6.0F - 30.0F),
      position_[1] - 0.2F * (20.0F * std::sin(angle_deg_ * kDegreesToRadians) + 40.0F),
      position_[2]};
  light.blend = DrawBlend::Alpha{};
  list.push(light);
}

}  // namespace kelvanor::effects
