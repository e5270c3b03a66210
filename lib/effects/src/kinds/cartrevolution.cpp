#include "kinds/cartrevolution.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

bool CartRevolutionEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= 300.0F;
}

void CartRevolutionEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  for (const float start : {7.0F, 20.0F}) {
    const float tau = t - start;
    if (!(tau >= 0.0F && tau < 20.0F)) continue;
    const float fade = tau <= 5.0F ? 1.0F : std::max((20.0F - tau) / 15.0F, 0.0F);
    const float spread = tau * (tau + 1.0F) / 2.0F;

    const float ring_radius = 1.75F * tau - 0.04375F * spread;
    const float ring_alpha = std::min(1.0F, tau / 15.0F) * 0.7058824F * fade;
    if (ring_radius > 0.0F && ring_alpha > 0.0F) {
      GroundDisc ring;
      ring.color = {1.0F, 1.0F, 1.0F, ring_alpha};
      ring.texture = "ring_yellow.tga";
      ring.center = position_;
      ring.radius = ring_radius;
      ring.width = std::min(ring_radius, 5.0F);
      ring.arc_degrees = 360.0F;
      ring.u_repeat = 4.0F;
      ring.blend = DrawBlend::Alpha{};
      ring.bucket_flag = 1;
      list.push(ring);
    }

    const float dome_radius = 1.35F * tau - 0.03375F * spread;
    const float dome_alpha = std::min(1.0F, tau / 7.0F) * 0.9411765F * fade;
    if (dome_radius > 0.0F && dome_alpha > 0.0F) {
      Sphere dome;
      dome.color = {1.0F, 1.0F, 1.0F, dome_alpha};
      dome.texture = "대폭발.tga";
      dome.u_scale = 1.0F;
      dome.v_scale = 1.0F;
      dome.center = position_;
      dome.radius = dome_radius;
      dome.rings = 5;
      dome.slices = 10;
      dome.start_angle = tau * 3.0F * kDegreesToRadians;
      dome.sweep = 6.2831855F;
      dome.blend = DrawBlend::Alpha{};
      dome.bucket_flag = 1;
      list.push(dome);
    }
  }
}

}  // namespace kelvanor::effects
