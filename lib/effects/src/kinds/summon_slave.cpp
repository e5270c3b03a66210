#include "kinds/summon_slave.hpp"
#include <kelvanor/common/numeric.hpp>

#include <algorithm>

namespace kelvanor::effects {

SummonSlaveEffect::SummonSlaveEffect(Float3 origin)
    : burst_(kSummonSlaveSpikes, spike_burst_seed(origin)), position_(origin) {}

bool SummonSlaveEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  burst_.advance(f);
  return elapsed_ >= 85.0F;
}

void SummonSlaveEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  burst_.collect_draws(list, position_);
  const float c = elapsed_ - 35.0F;
  if (c < 0.0F) return;
  const float alpha = std::clamp((c / 50.0F - 0.66F) / -0.34F + 1.0F, 0.0F, 1.0F);
  if (!(alpha > 0.0F)) return;
  SpriteParticle smoke;
  smoke.sprite = "data/sprite/이팩트/smoke";
  smoke.frame = common::saturating_cast<std::uint64_t>(c * 0.5F);
  smoke.color = {1.0F, 1.0F, 1.0F, alpha};
  smoke.blend = DrawBlend::Alpha{};
  smoke.position = {position_[0], position_[1] - 3.0F, position_[2]};
  smoke.scale = 2.6F;
  smoke.bucket_flag = 1;
  list.push(smoke);
}

}  // namespace kelvanor::effects
