#include "kinds/view_yaw.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/m_ef02.hpp"

#include <algorithm>

namespace kelvanor::effects {

bool MEf02Effect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ >= 1.667F;
}

void MEf02Effect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  // The camera's quarter round the sprite picks the action: 0, 3, 2, 1.
  const float yaw = camera_yaw_degrees(view);
  std::uint64_t action = 1;
  if (yaw < 90.0F) {
    action = 0;
  } else if (yaw < 180.0F) {
    action = 3;
  } else if (yaw < 270.0F) {
    action = 2;
  }
  SpriteParticle sprite;
  sprite.sprite = "data/sprite/이팩트/m_ef02";
  sprite.action = action;
  sprite.frame =
      std::min<std::uint64_t>(common::saturating_cast<std::uint64_t>(elapsed_ * 60.0F * 0.25F), 7U);
  sprite.color = {1.0F, 1.0F, 1.0F, 1.0F};
  sprite.blend = DrawBlend::Alpha{};
  sprite.position = position_;
  sprite.scale = 1.0F;
  list.push(sprite);
}

}  // namespace kelvanor::effects
