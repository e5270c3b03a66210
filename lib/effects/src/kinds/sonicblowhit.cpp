#include "frame_steps.hpp"
#include "thrust_cone.hpp"

#include "kinds/sonicblowhit.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

SonicBlowHitEffect::SonicBlowHitEffect(Float3 source, Float3 target)
    : position_{target[0], target[1] - 10.0F, target[2]}, angle_(ground_heading(source, target)) {}

bool SonicBlowHitEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= 12.0F;
}

void SonicBlowHitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  if (!(t < 12.0F)) return;
  const float d = (t - t * (t + 1.0F) / 48.0F) * 0.4F;
  const float alpha = t < 6.0F ? 1.0F : std::max(1.0F - (t - 6.0F) / 6.0F, 0.0F);
  list.push(thrust_cone_draw({"magic_red.tga", position_, angle_, d, 4.0F, 7.0F, 3.5F, alpha}));
}

}  // namespace kelvanor::effects
