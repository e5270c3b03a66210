#include "ground_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/bottom_magnus.hpp"

#include <algorithm>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_magnus {

std::optional<BottomMagnusStyle> style(EffectId id) {
  switch (id) {
    case EffectId::BottomMag:
      return BottomMagnusStyle{"ring_red.tga",       5.0F, 20.0F, {1.0F, 1.0F, 1.0F}, 0.0F, 0.7F,
                               DrawBlend::Additive{}};
    case EffectId::BottomFogwall: {
      constexpr float kGrey = 80.0F / 255.0F;
      return BottomMagnusStyle{"ring_white.tga",     2.5F, 32.0F, {kGrey, kGrey, kGrey}, 0.7F, 0.7F,
                               DrawBlend::Additive{}};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace bottom_magnus

BottomMagnusEffect::BottomMagnusEffect(Float3 position, const BottomMagnusStyle& style)
    : style_(style), position_(position), phase_(column_phase(position[0], position[2])) {}

bool BottomMagnusEffect::update(const FrameContext& context) {
  return step_elapsed_forever(elapsed_, context.dt);
}

void BottomMagnusEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float full = style_.height;
  const float fade = std::clamp(4.0F * elapsed_, 0.0F, 1.0F);
  Cylinder column;
  column.color = {style_.color[0], style_.color[1], style_.color[2], 0.0F};
  set_cylinder_alphas(column, style_.bottom_alpha * fade, style_.top_alpha * fade);
  column.texture = style_.texture;
  column.position = position_;
  column.bottom_radius = column.top_radius = style_.radius;
  column.height = column_height(phase_, f, 0.65F * full, 0.35F * full);
  column.segments = 4;  // a square column
  column.blend = style_.blend;
  list.push(column);
}

}  // namespace kelvanor::effects
