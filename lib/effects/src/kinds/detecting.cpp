#include "kinds/detecting.hpp"

#include <algorithm>

namespace kelvanor::effects {

bool DetectingEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= 57.0F;
}

void DetectingEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = elapsed_ * 60.0F;
  const float half = std::clamp(a / 57.0F, 0.0F, 1.0F) * 12.0F + 3.0F;
  Texture3D mark;
  mark.orientation = 0;
  mark.texture = "fashasha.tga";
  mark.half_width = half;
  mark.half_height = half;
  mark.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  mark.color = {1.0F, 1.0F, 1.0F,
                a < 40.0F ? 1.0F : std::clamp(1.0F - (a - 40.0F) / 17.0F, 0.0F, 1.0F)};
  mark.blend = DrawBlend::Additive{};
  mark.center = position_;
  list.push(mark);
}

}  // namespace kelvanor::effects
