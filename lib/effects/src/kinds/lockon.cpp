#include "kinds/lockon.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

namespace {

constexpr std::int32_t kLockonHeldLevel = 254;

}  // namespace

bool LockonEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  accumulator_ += context.dt * 60.0F;
  while (accumulator_ >= 1.0F) {
    accumulator_ -= 1.0F;
    if (level_ == kLockonHeldLevel) {
      if (++hold_ >= 20) {
        level_ = 249;
        hold_ = 0;
      }
    } else {
      level_ -= 5;
      if (level_ < 0) level_ = kLockonHeldLevel;
    }
  }
  return false;
}

void LockonEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float g = std::clamp(f / 22.0F, 0.0F, 1.0F);
  const float half = (3.75F - 2.75F * g) * radius_;
  const float turn = 4.5F * f * kDegreesToRadians;
  const float level = static_cast<float>(level_) / 255.0F;
  for (const float angle : {-turn, 0.7853982F - turn}) {
    Texture3D t;
    t.orientation = 1;
    t.angle = angle;
    t.texture = "lockon128.tga";
    t.half_width = half;
    t.half_height = half;
    t.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    t.color = {250.0F / 255.0F, level, level, 1.0F};
    t.blend = DrawBlend::Alpha{};
    t.center = {position_[0], position_[1] - 0.3F, position_[2]};
    list.push(t);
  }
}

}  // namespace kelvanor::effects
