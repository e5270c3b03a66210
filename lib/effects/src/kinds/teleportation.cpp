#include "kinds/teleportation.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

bool TeleportationEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 60.0F;
}

void TeleportationEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = std::clamp(frames_, 0.0F, 60.0F);
  const float opacity = 1.0F - t / 60.0F;
  const float height = 0.125F * t * (1.0F + t) + 5.0F * t;
  if (!(opacity > 0.0F) || !(height > 0.0F)) return;
  Cylinder draw;
  draw.color = {1.0F, 1.0F, 1.0F, 0.0F};
  set_cylinder_alphas(draw, opacity, opacity);
  draw.texture = "ring_blue.tga";
  draw.position = position_;
  draw.bottom_radius = 4.0F;
  draw.top_radius = std::max(4.0F - 0.06557377F * frames_, 0.0F);
  draw.height = height;
  draw.segments = 10;
  draw.start_angle = 2.0F * frames_ * kDegreesToRadians;
  draw.blend = DrawBlend::Additive{};
  list.push(draw);
}

}  // namespace kelvanor::effects
