#include "kinds/potion_pillar.hpp"
#include <kelvanor/effects/draw_fields.hpp>

#include <algorithm>

namespace kelvanor::effects {

bool PotionPillarEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= static_cast<float>(duration_);
}

void PotionPillarEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr float kFullAlpha = 0.3529412F;  // 90/255
  const float t = elapsed_ * 60.0F;
  const auto duration = static_cast<float>(duration_);
  float a = kFullAlpha;
  if (t < 20.0F) {
    a = t / 20.0F * kFullAlpha;
  } else if (!(t < duration - 10.0F)) {
    a = std::max(duration - t, 0.0F) / 10.0F * kFullAlpha;
  }
  if (!(a > 0.0F)) return;
  Cylinder column;
  column.color = {1.0F, 1.0F, 1.0F, 0.0F};
  column.texture = "alpha_down.tga";
  column.position = position_;
  column.bottom_radius = 4.5F;
  column.top_radius = 4.5F;
  column.height = (scale_ * t + 10.0F) + (t + 1.0F) * (0.01F * t) * 0.5F;
  column.segments = 10;
  column.blend = DrawBlend::Alpha{};
  set_cylinder_alphas(column, a, a);
  list.push(column);
}

}  // namespace kelvanor::effects
