#include "kinds/bottom_box.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_box {

std::optional<BottomBoxStyle> style(EffectId id) {
  switch (id) {
    case EffectId::Bottom:
      return BottomBoxStyle{"magic_violet.tga", 5.0F, 15.0F, 0.25F, false};
    case EffectId::Bottom2:
      return BottomBoxStyle{"magic_green.tga", 2.5F, 13.0F, -0.25F, true};
    default:
      return std::nullopt;
  }
}

}  // namespace bottom_box

namespace {

constexpr float kBoxFullAlpha = 0.7058824F;  // 180/255
constexpr float kBoxTurnFrames = 50.0F;      // the height changes direction this often
constexpr float kBoxFadeStart = 175.0F;
constexpr float kBoxFadeFrames = 35.0F;
constexpr float kBoxFadeInFrames = 6.0F;
constexpr float kBoxEnd = 210.0F;

}  // namespace

BottomBoxEffect::BottomBoxEffect(Float3 position, const BottomBoxStyle& style)
    : texture_(style.texture),
      half_size_(style.half_size),
      full_start_(style.full_start ? kBoxFullAlpha : 0.0F),
      position_(position),
      height_(style.height),
      rate_(style.rate) {}

bool BottomBoxEffect::update(const FrameContext& context) {
  const float n = context.dt * 60.0F;
  if (std::floor(frames_ / kBoxTurnFrames) < std::floor((frames_ + n) / kBoxTurnFrames)) {
    rate_ = -rate_;
  }
  height_ = std::max(height_ + n * rate_, 0.0F);
  frames_ += n;
  return frames_ >= kBoxEnd;
}

float BottomBoxEffect::alpha() const noexcept {
  if (frames_ >= kBoxFadeStart) {
    return std::clamp(1.0F - (frames_ - kBoxFadeStart) / kBoxFadeFrames, 0.0F, 1.0F) *
           kBoxFullAlpha;
  }
  if (full_start_ >= kBoxFullAlpha) return kBoxFullAlpha;
  return std::clamp(frames_ / kBoxFadeInFrames, 0.0F, 1.0F) * kBoxFullAlpha;
}

void BottomBoxEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = alpha();
  if (!(a > 0.0F)) return;
  const auto [x, y, z] = position_;
  for (int i = 0; i < 4; ++i) {
    const float theta = (yaw_ + 90.0F * static_cast<float>(i)) * kDegreesToRadians;
    Texture3D side;
    side.orientation = 2;
    side.angle = theta + std::numbers::pi_v<float> / 2.0F;
    side.texture = texture_;
    side.half_width = half_size_;
    side.half_height = height_ * 0.5F;
    side.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
    side.color = {1.0F, 1.0F, 1.0F, a};
    side.blend = DrawBlend::Alpha{};
    side.center = {x + std::cos(theta) * half_size_, y - height_ * 0.5F,
                   z + std::sin(theta) * half_size_};
    list.push(side);
  }
}

}  // namespace kelvanor::effects
