#include "kinds/entry.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

bool EntryEffect::update(const FrameContext& context) {
  age_ += context.dt;
  return age_ >= 0.9166667F;
}

void EntryEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = std::clamp(age_ * 60.0F, 0.0F, 55.0F);
  Cylinder wall;
  wall.color = {1.0F, 1.0F, 1.0F, 0.0F};
  wall.texture = "ring_blue.tga";
  wall.position = position_;
  wall.blend = DrawBlend::Additive{};

  const float inner_height = std::max(0.0F, 6.5F - 0.1F * a);
  if (inner_height > 0.0F) {
    float opacity = std::min(10.0F / 255.0F * a + 5.0F / 255.0F, 245.0F / 255.0F);
    if (a >= 44.0F) opacity *= 1.0F - std::clamp((a - 44.0F) / 11.0F, 0.0F, 1.0F);
    Cylinder inner = wall;
    set_cylinder_alphas(inner, opacity, opacity);
    inner.bottom_radius = 5.0F;
    inner.top_radius = 0.08F * a + 6.0F;
    inner.height = inner_height;
    inner.segments = 24;
    inner.start_angle = -10.0F * a * kDegreesToRadians;
    list.push(inner);
  }

  const float outer_height = std::max(0.0F, 2.5F * a - a * (1.0F + a) / 22.0F);
  if (outer_height > 0.0F) {
    constexpr float kFadeFrom = 36.666664F;
    const float opacity =
        a < kFadeFrom
            ? 160.0F / 255.0F
            : (1.0F - std::clamp((a - kFadeFrom) / 18.333336F, 0.0F, 1.0F)) * (160.0F / 255.0F);
    Cylinder outer = wall;
    set_cylinder_alphas(outer, opacity, opacity);
    outer.bottom_radius = 4.5F;
    outer.top_radius = 4.5F;
    outer.height = outer_height;
    outer.segments = 8;
    outer.start_angle = 10.0F * a * kDegreesToRadians;
    list.push(outer);
  }
}

}  // namespace kelvanor::effects
