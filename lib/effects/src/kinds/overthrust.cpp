#include "kinds/overthrust.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>

namespace kelvanor::effects {

bool OverthrustEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 40.0F;
}

void OverthrustEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float s = std::max(frames_, 0.0F);
  const float radius = std::max(2.3F * s - 0.063F * s * (s + 1.0F) / 2.0F, 0.0F);
  if (!(radius > 0.0F)) return;
  const float c = std::clamp(frames_, 0.0F, 40.0F);
  const float alpha = fade_in_out(c, 1.0F, 4.0F, 0.0F, 40.0F);
  if (!(alpha > 0.0F)) return;
  BillboardRing ring;
  ring.color = {1.0F, 1.0F, 1.0F, alpha};
  ring.texture = "alpha_center.tga";
  ring.position = {position_[0], position_[1] - 5.0F, position_[2]};
  ring.radius = radius;
  ring.width = 1.5F;
  ring.segments = 36;
  ring.u_repeat = 4.0F;
  ring.blend = DrawBlend::Alpha{};
  list.push(ring);
}

}  // namespace kelvanor::effects
