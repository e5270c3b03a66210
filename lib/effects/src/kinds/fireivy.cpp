#include "quad_uv.hpp"

#include "kinds/fireivy.hpp"

#include <cmath>

namespace kelvanor::effects {

namespace fireivy {

namespace {

constexpr float kCrawlFrames = 30.0F;
constexpr float kArrivalDistance = 3.0F;

}  // namespace

}  // namespace fireivy

FireivyEffect::FireivyEffect(Float3 from, Float3 to) : from_(from), to_(to) {
  const float dx = to[0] - from[0];
  const float dz = to[2] - from[2];
  const float distance = std::sqrt(dx * dx + dz * dz);
  if (distance > 0.001F) {
    const float speed = distance / fireivy::kCrawlFrames * 60.0F;
    velocity_ = {dx / distance * speed, 0.0F, dz / distance * speed};
  }
  travelling_ = distance > fireivy::kArrivalDistance;
}

Float3 FireivyEffect::flame() const noexcept {
  return {from_[0] + velocity_[0] * elapsed_, from_[1], from_[2] + velocity_[2] * elapsed_};
}

bool FireivyEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  if (elapsed_ * 60.0F >= fireivy::kCrawlFrames) return true;
  if (!travelling_) return false;
  const Float3 at = flame();
  return std::sqrt((at[0] - to_[0]) * (at[0] - to_[0]) + (at[2] - to_[2]) * (at[2] - to_[2])) <=
         fireivy::kArrivalDistance;
}

void FireivyEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const Float3 at = flame();
  Billboard draw;
  draw.uv = kWholeTextureUvs;
  draw.color = {1.0F, 1.0F, 1.0F, 1.0F};
  draw.texture = "fire_ivy.bmp";
  draw.width = 3.5F;
  draw.height = 3.5F;
  draw.position = {at[0], at[1] - 5.0F, at[2]};
  draw.rotation = 0.0F;
  draw.blend = DrawBlend::Additive{};
  list.push(draw);
}

}  // namespace kelvanor::effects
