#include "ground_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/bottom_sanctuary_pillar.hpp"

#include <algorithm>

namespace kelvanor::effects {

namespace {

constexpr float kSanctuaryEnd = 99.99F;  // seconds
constexpr float kSanctuaryAlpha = 120.0F / 255.0F;

}  // namespace

BottomSanctuaryPillarEffect::BottomSanctuaryPillarEffect(Float3 position)
    : position_(position), phase_(column_phase(position[0], position[2])) {}

bool BottomSanctuaryPillarEffect::update(const FrameContext& context) {
  return step_elapsed_until(elapsed_, context.dt, kSanctuaryEnd);
}

void BottomSanctuaryPillarEffect::collect_draws(EffectDrawList& list,
                                                const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float a = std::clamp(f / 15.0F, 0.0F, 1.0F) * kSanctuaryAlpha;
  Cylinder column;
  column.color = {1.0F, 1.0F, 1.0F, 0.0F};
  set_cylinder_alphas(column, a, a);
  column.texture = "alpha_down.tga";
  column.position = position_;
  column.bottom_radius = column.top_radius = 2.5F;
  column.height = column_height(phase_, f, 10.4F, 16.0F * 0.35F);
  column.segments = 4;  // a square column
  column.blend = DrawBlend::Alpha{};
  list.push(column);
}

}  // namespace kelvanor::effects
