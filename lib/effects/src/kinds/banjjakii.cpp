#include "kinds/banjjakii.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <cmath>

namespace kelvanor::effects {

BanjjakiiEffect::BanjjakiiEffect(Float3 origin) : position_(origin) {
  const std::uint32_t h = position_seed(origin[0], origin[2], 0);
  action_ = (h % 5U) >> 1U;
  // One spot in three shows the sprite shrunk to almost nothing.
  scale_ = (h / 5U) % 3U == 1U ? 0.01F : 1.0F;
}

bool BanjjakiiEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 125.0F;
}

void BanjjakiiEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  SpriteParticle draw;
  draw.sprite = "data/sprite/이팩트/크리스마스";
  draw.action = action_;
  draw.frame = common::saturating_cast<std::uint64_t>(std::floor(frames_ * 0.5F));
  draw.color = {1.0F, 1.0F, 1.0F, 1.0F};
  draw.blend = DrawBlend::Additive{};
  draw.position = {position_[0], position_[1] - 10.0F, position_[2]};
  draw.scale = scale_;
  list.push(draw);
}

}  // namespace kelvanor::effects
