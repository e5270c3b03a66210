#include "kinds/curseattack.hpp"
#include <kelvanor/effects/random.hpp>

namespace kelvanor::effects {

bool CurseattackEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ >= 1.5F;
}

void CurseattackEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  Texture3D sign;
  sign.orientation = 2;  // upright, turned about the vertical
  // 4.5 degrees per frame.
  sign.angle = 4.5F * elapsed_ * 60.0F * kDegreesToRadians;
  sign.texture = "curse.bmp";
  sign.half_width = 4.0F;
  sign.half_height = 4.0F;
  sign.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
  sign.color = {1.0F, 1.0F, 1.0F, 1.0F};
  sign.blend = DrawBlend::Alpha{};
  sign.center = {position_[0], position_[1] - 25.0F, position_[2]};
  list.push(sign);
}

}  // namespace kelvanor::effects
