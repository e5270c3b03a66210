#include "kinds/dragonsmoke.hpp"
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kPuffInterval = 0.35F;  // seconds
constexpr float kPuffLife = 1.8F;

}  // namespace

DragonsmokeEffect::DragonsmokeEffect(Float3 origin, Float3 target) : position_(origin) {
  const float dx = target[0] - origin[0];
  const float dz = target[2] - origin[2];
  const float length = std::sqrt(dx * dx + dz * dz);
  if (length > 0.001F) direction_ = {dx / length, dz / length};
}

bool DragonsmokeEffect::update(const FrameContext& context) {
  age_ += context.dt;
  // After a long stall, puffs that would already be gone are never made.
  if (age_ - next_puff_ > kPuffLife + kPuffInterval) {
    next_puff_ += std::floor((age_ - kPuffLife - next_puff_) / kPuffInterval) * kPuffInterval;
  }
  while (age_ >= next_puff_) {
    puffs_.push_back(next_puff_);
    next_puff_ += kPuffInterval;
  }
  const float oldest = age_ - kPuffLife;
  std::erase_if(puffs_, [oldest](float birth) { return birth <= oldest; });
  return false;
}

void DragonsmokeEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const float birth : puffs_) {
    const float h = age_ - birth;
    const float l = std::clamp(h / kPuffLife, 0.0F, 1.0F);
    const float opacity = l < 2.0F / 3.0F ? 1.0F : 1.0F - (l - 2.0F / 3.0F) / (1.0F / 3.0F);
    if (!(opacity > 0.0F)) continue;
    SpriteParticle draw;
    draw.sprite = "data/sprite/이팩트/굴뚝연기";
    draw.frame = common::saturating_cast<std::uint64_t>(std::floor(h * 60.0F / 4.0F));
    draw.color = {1.0F, 1.0F, 1.0F, opacity};
    draw.blend = DrawBlend::Alpha{};
    draw.position = {position_[0] + direction_[0] * 2.0F * h * h, position_[1] - 6.0F * h,
                     position_[2] + direction_[1] * 2.0F * h * h};
    draw.scale = 1.5F;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
