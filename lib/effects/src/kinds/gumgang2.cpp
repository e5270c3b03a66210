#include "kinds/gumgang2.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

Gumgang2Effect::Gumgang2Effect(Float3 origin) : position_(origin) {
  constexpr std::array<float, 4> kRadii{1.0F, 1.6F, 2.2F, 2.8F};
  for (std::size_t i = 0; i < rings_.slots.size(); ++i) {
    RadialEmitterSlot& slot = rings_.slots[i];
    slot.radius = kRadii[i];
    slot.param_a = 80.0F;  // lean, degrees
    slot.alpha = 1.0F;
    slot.sweep = 360.0F;
    slot.param_c = 7.0F;  // band width
    slot.active = true;
  }
}

bool Gumgang2Effect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  for (RadialEmitterSlot& slot : rings_.slots) {
    if (!slot.active) continue;
    slot.age_one_frame();
    slot.param_a = std::max(80.0F - elapsed_, 30.0F);
    slot.radius += 0.1F * f;
    slot.start_angle += 3.0F * f;
  }
  return elapsed_ >= 110.0F;
}

void Gumgang2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float b = elapsed_ <= 10.0F ? std::min(20.0F * elapsed_, 200.0F) / 255.0F
                                    : std::max(200.0F - 2.0F * (elapsed_ - 10.0F), 0.0F) / 255.0F;
  if (!(b > 0.0F)) return;
  for (std::size_t k = 0; k < rings_.slots.size(); ++k) {
    const RadialEmitterSlot& slot = rings_.slots[k];
    if (!slot.active) continue;
    const float lean = slot.param_a * kDegreesToRadians;
    Cylinder cone;
    cone.color = {1.0F, 1.0F, 1.0F, 0.0F};
    cone.texture = "ring_yellow.tga";
    cone.position = position_;
    cone.bottom_radius = slot.radius;
    cone.top_radius = slot.radius + slot.param_c * std::cos(lean);
    cone.height = slot.param_c * std::sin(lean);
    cone.segments = 24;
    cone.start_angle = (slot.start_angle + 90.0F * static_cast<float>(k)) * kDegreesToRadians;
    cone.blend = DrawBlend::Alpha{};
    set_cylinder_alphas(cone, b, b);
    list.push(cone);
  }
}

}  // namespace kelvanor::effects
