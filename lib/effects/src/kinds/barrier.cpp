#include "kinds/barrier.hpp"

#include <algorithm>

namespace kelvanor::effects {

bool BarrierEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  return elapsed_ >= 15.0F;
}

void BarrierEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!(elapsed_ >= 0.0F && elapsed_ < 15.0F)) return;
  const float fade = elapsed_ <= 10.0F ? 1.0F : std::max((15.0F - elapsed_) / 5.0F, 0.0F);
  const float alpha = std::clamp(elapsed_ / 3.0F, 0.0F, 1.0F) * 0.39215687F * fade;
  if (!(alpha > 0.0F)) return;
  Sphere dome;
  dome.color = {1.0F, 0.92F, 0.45F, alpha};
  dome.texture = "대폭발.tga";
  dome.u_scale = 1.0F;
  dome.v_scale = 1.0F;
  dome.center = {position_[0], position_[1] - 5.0F, position_[2]};
  dome.radius = 6.75F;
  dome.rings = 5;
  dome.slices = 10;
  dome.sweep = 6.2831855F;
  dome.blend = DrawBlend::Additive{};
  list.push(dome);
}

}  // namespace kelvanor::effects
