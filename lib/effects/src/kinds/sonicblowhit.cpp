#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/kinds/sonicblowhit.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

SonicBlowHitEffect::SonicBlowHitEffect(Float3 source, Float3 target)
    : position_{target[0], target[1] - 10.0F, target[2]}, angle_(ground_heading(source, target)) {}

bool SonicBlowHitEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= 12.0F;
}

void SonicBlowHitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  if (!(t < 12.0F)) return;
  const float d = (t - t * (t + 1.0F) / 48.0F) * 0.4F;
  const float alpha = t < 6.0F ? 1.0F : std::max(1.0F - (t - 6.0F) / 6.0F, 0.0F);
  Cylinder cone;
  cone.color = {1.0F, 1.0F, 1.0F, alpha};
  cone.texture = "magic_red.tga";
  cone.position = {position_[0] + std::sin(angle_) * d, position_[1],
                   position_[2] + std::cos(angle_) * d};
  cone.bottom_radius = 4.0F;
  cone.top_radius = 7.0F;
  cone.height = 3.5F;
  cone.segments = 10;
  cone.tilt_x = 1.5707964F;
  cone.tilt_z = -angle_;
  cone.blend = DrawBlend::Alpha{};
  set_cylinder_alphas(cone, alpha, alpha);
  list.push(cone);
}

}  // namespace kelvanor::effects
