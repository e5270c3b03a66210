#include "kinds/toprank.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

ToprankEffect::ToprankEffect(Float3 origin, std::optional<std::uint32_t> count)
    : position_(origin) {
  const std::int64_t n = count.value_or(1U);
  if (n == 11) {
    color_ = {0.0F, 250.0F / 255.0F, 0.0F, 1.0F};
  } else {
    const auto v = static_cast<float>(25 * std::max<std::int64_t>(10 - n, 0));
    color_ = {250.0F / 255.0F, v / 255.0F, v / 255.0F, 1.0F};
  }
}

bool ToprankEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return false;
}

void ToprankEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  Texture3D mark;
  mark.orientation = 1;
  mark.angle = elapsed_ * 60.0F * 4.5F * kDegreesToRadians;
  mark.texture = "LockOn128.tga";
  mark.half_width = 4.0F;
  mark.half_height = 4.0F;
  mark.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  mark.color = color_;
  mark.blend = DrawBlend::Additive{};
  mark.center = {position_[0], position_[1] - 2.0F, position_[2]};
  list.push(mark);
}

}  // namespace kelvanor::effects
