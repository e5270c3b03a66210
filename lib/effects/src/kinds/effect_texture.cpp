#include "kinds/effect_texture.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>

namespace kelvanor::effects {

const EffectTextureParams kHitTextureMark{.texture = "freeze_a.bmp",
                                          .color = {1.0F, 1.0F, 1.0F},
                                          .growth = 0.7F,
                                          .fade_in = 22.0F,
                                          .fade_out = 22.0F,
                                          .max_alpha = 176.0F / 255.0F,
                                          .angle_deg = 135.0F,
                                          .y_offset = -3.0F};

bool EffectTextureEffect::update(const FrameContext& context) {
  acc_ += context.dt * 60.0F * 0.45F;
  while (acc_ >= 1.0F) {
    acc_ -= 1.0F;
    tick_ += 1.0F;
    size_ += params_->growth;
  }
  return tick_ >= params_->fade_in + params_->fade_out;
}

float EffectTextureEffect::opacity() const noexcept {
  const auto& p = *params_;
  if (tick_ <= p.fade_in) return tick_ / p.fade_in * p.max_alpha;
  return std::max(0.0F, (1.0F - (tick_ - p.fade_in) / p.fade_out) * p.max_alpha);
}

void EffectTextureEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float alpha = opacity();
  if (!(alpha > 0.0F)) return;
  const auto& p = *params_;
  Texture3D mark;
  mark.orientation = 1;
  mark.angle = p.angle_deg * kDegreesToRadians;
  mark.texture = p.texture;
  mark.half_width = size_;
  mark.half_height = size_;
  mark.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  mark.color = {p.color[0], p.color[1], p.color[2], alpha};
  mark.blend = DrawBlend::Additive{};
  mark.center = {position_[0], position_[1] + p.y_offset, position_[2]};
  list.push(mark);
}

}  // namespace kelvanor::effects
