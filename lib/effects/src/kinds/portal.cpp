#include "kinds/portal.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace kelvanor::effects {

bool PortalEffect::update(const FrameContext& context) {
  const float frames = context.dt * 60.0F;
  frames_ += frames;
  emitter_.step(frames, std::numeric_limits<float>::infinity());
  return false;
}

void PortalEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float k = std::clamp(frames_ / 6.0F, 0.0F, 1.0F) * (128.0F / 255.0F);
  if (k > 0.0F) {
    struct Column {
      float radius;
      float height;
      float turn;  // degrees per frame
    };
    constexpr std::array<Column, 2> kColumns{{{3.5F, 40.0F, 4.0F}, {4.0F, 50.0F, 5.0F}}};
    for (const Column& column : kColumns) {
      Cylinder draw;
      draw.color = {1.0F, 1.0F, 1.0F, 0.0F};
      set_cylinder_alphas(draw, k, k);
      draw.texture = "ring_blue.tga";
      draw.position = position_;
      draw.bottom_radius = column.radius;
      draw.top_radius = column.radius;
      draw.height = column.height;
      draw.segments = 10;
      draw.start_angle = frames_ * column.turn * kDegreesToRadians;
      draw.blend = DrawBlend::Additive{};
      list.push(draw);
    }
  }
  emitter_.collect_draws(list);
}

}  // namespace kelvanor::effects
