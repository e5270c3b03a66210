#include "view_yaw.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/wink.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

Float3 wink_cross(const Float3& a, const Float3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float wink_dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Divided by its length, unless it is too short to have a direction.
Float3 wink_normalised(Float3 v) {
  const float length = std::sqrt(wink_dot(v, v));
  if (length > 1e-6F) {
    for (auto& c : v) c /= length;
  }
  return v;
}

}  // namespace

std::optional<std::string_view> wink_sprite(EffectId id) {
  switch (id) {
    case EffectId::Fvoice:
      return "data/sprite/이팩트/fvoice";
    case EffectId::Wink:
      return "data/sprite/이팩트/wink";
    default:
      return std::nullopt;
  }
}

bool WinkEffect::update(const FrameContext& context) {
  age_ += context.dt;
  return age_ >= 1.667F;
}

std::uint64_t WinkEffect::row(const EffectView& view) const {
  const Float3 v{from_[0] - to_[0], from_[1] - to_[1], from_[2] - to_[2]};
  if (v[0] == 0.0F && v[1] == 0.0F && v[2] == 0.0F) {
    const float yaw = camera_yaw_degrees(view);
    if (yaw >= 180.0F && yaw < 270.0F) return 0;
    if (yaw >= 90.0F && yaw < 180.0F) return 1;
    if (yaw < 90.0F) return 2;
    return 3;
  }
  const Float3 f = wink_normalised(
      {view.target[0] - view.eye[0], view.target[1] - view.eye[1], view.target[2] - view.eye[2]});
  const Float3 r = wink_normalised(wink_cross(f, view.up));
  const Float3 u = wink_cross(r, f);
  const float p = wink_dot(v, r);
  const float q = wink_dot(v, u);
  if (p >= 0.0F) return q >= 0.0F ? 2 : 3;
  return q >= 0.0F ? 1 : 0;
}

void WinkEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  SpriteParticle sprite;
  sprite.aim = 0;
  sprite.sprite = sprite_;
  sprite.action = row(view);
  // A new frame every 6 frames, holding the sixth.
  sprite.frame =
      std::min<std::uint64_t>(common::saturating_cast<std::uint64_t>(age_ * 60.0F / 6.0F), 5);
  sprite.color = {1.0F, 1.0F, 1.0F, 1.0F};
  sprite.blend = DrawBlend::Alpha{};
  sprite.position = to_;
  sprite.scale = 1.0F;
  sprite.bucket_flag = 1;
  list.push(sprite);
}

}  // namespace kelvanor::effects
