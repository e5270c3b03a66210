#include "kinds/potion_con.hpp"

#include <algorithm>

namespace kelvanor::effects {

bool PotionConEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  const float t = elapsed_ * 60.0F;
  if (t >= pillar_start_) {
    if (pillar_) {
      pillar_->advance_seconds(context.dt);
    } else {
      pillar_.emplace(position_, scale_, pillar_duration_,
                      std::max(elapsed_ - pillar_start_ / 60.0F, 0.0F));
    }
  }
  return t >= end_;
}

void PotionConEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  if (pillar_) pillar_->collect_draws(list, view);
}

}  // namespace kelvanor::effects
