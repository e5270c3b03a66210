#include "kinds/bowling_bash.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

BowlingBashEffect::BowlingBashEffect(Float3 source, Float3 target) : position_(target) {
  const float dx = source[0] - target[0];
  const float dz = source[2] - target[2];
  const float a = std::sqrt(dx * dx + dz * dz) > 0.001F ? std::atan2(dx, dz) : 0.0F;
  rings_ = {{{0.0F, 20.0F, a, 0.9411765F}, {5.0F, 15.0F, a + 1.7453293F, 0.8039216F}}};
}

bool BowlingBashEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ >= 2.5F;
}

void BowlingBashEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  if (t < 50.0F) {
    const float c = std::max(t, 0.0F);
    const float radius = std::max(8.0F + 0.7F * c - 0.011666667F * c * (c + 1.0F) / 2.0F, 0.0F);
    const float alpha =
        c <= 35.0F ? 0.1764706F : (1.0F - clamp_unit((c - 35.0F) / 15.0F)) * 0.1764706F;
    if (radius > 0.0F) {
      GroundDisc disc;
      disc.color = {1.0F, 1.0F, 1.0F, alpha};
      disc.texture = "ring_yellow.tga";
      disc.center = position_;
      disc.radius = radius;
      disc.width = 4.0F;
      disc.arc_degrees = 360.0F;
      disc.u_repeat = 4.0F;
      disc.blend = DrawBlend::Additive{};
      list.push(disc);
    }
  }
  for (const bowling_bash::TiltedRing& ring : rings_) {
    const float tau = t - ring.start;
    if (!(tau >= 0.0F && tau < ring.length)) continue;
    const float half = 0.5F * ring.length;
    const float alpha =
        tau < half ? ring.alpha : ring.alpha * (1.0F - clamp_unit((tau - half) / half));
    if (!(alpha > 0.0F)) continue;
    const float q = -0.03F * tau * (tau + 1.0F) / 2.0F;
    Cylinder cylinder;
    cylinder.color = {1.0F, 1.0F, 1.0F, alpha};
    cylinder.texture = "ring_blue.tga";
    cylinder.position = position_;
    cylinder.bottom_radius = std::max(3.0F + 0.5F * tau + q, 0.0F);
    cylinder.top_radius = std::max(8.0F + 0.5F * tau + q, 0.0F);
    cylinder.height = 3.5F;
    cylinder.segments = 24;
    cylinder.tilt_z = ring.tilt;
    cylinder.blend = DrawBlend::Additive{};
    set_cylinder_alphas(cylinder, alpha, alpha);
    list.push(cylinder);
  }
}

}  // namespace kelvanor::effects
