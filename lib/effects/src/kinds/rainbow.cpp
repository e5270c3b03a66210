#include "kinds/rainbow.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

namespace {

constexpr std::uint32_t kArcSegments = 32;
constexpr std::array<Float3, 7> kRainbowBands{{
    {1.0F, 0.0F, 0.0F},
    {1.0F, 126.0F / 255.0F, 0.0F},
    {1.0F, 1.0F, 0.0F},
    {0.0F, 1.0F, 0.0F},
    {0.0F, 0.0F, 1.0F},
    {115.0F / 255.0F, 50.0F / 255.0F, 200.0F / 255.0F},
    {1.0F, 0.0F, 1.0F},
}};

}  // namespace

bool RainbowEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 180.0F;
}

void RainbowEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float t = frames_;
  const float fade = t < 130.0F ? 1.0F : std::clamp(1.0F - (t - 130.0F) / 50.0F, 0.0F, 1.0F);
  if (t >= 130.0F && !(fade > 0.0F)) return;
  const float reveal = kPi * std::clamp(t / 80.0F, 0.0F, 1.0F);
  const float r = std::atan2(view.eye[0] - position_[0], view.eye[2] - position_[2]);
  const float cos_r = std::cos(r);
  const float sin_r = std::sin(r);
  const auto point = [&](float theta, float rho) -> Float3 {
    return {position_[0] + rho * std::cos(theta) * cos_r,
            position_[1] - 1.3F * rho * std::sin(theta),
            position_[2] - rho * std::cos(theta) * sin_r};
  };
  for (std::uint32_t i = 0; i < kArcSegments; ++i) {
    const auto fi = static_cast<float>(i);
    const float middle = (fi + 0.5F) * kPi / 32.0F;
    if (middle > reveal) continue;
    const float opacity = std::min(1.0F, std::max(0.0F, (t - middle / kPi * 80.0F) / 18.0F)) *
                          (160.0F / 255.0F) * fade;
    if (!(opacity > 0.0F)) continue;
    const float theta0 = fi * kPi / 32.0F;
    const float theta1 = (fi + 1.0F) * kPi / 32.0F;
    for (std::size_t band = 0; band < kRainbowBands.size(); ++band) {
      const float outer = 26.0F * (1.0F - 0.05F * static_cast<float>(band));
      const float inner = 26.0F * (1.0F - 0.05F * static_cast<float>(band + 1));
      WorldQuad draw;
      draw.texture = "alpha_center.tga";
      draw.corners = {point(theta0, outer), point(theta1, outer), point(theta1, inner),
                      point(theta0, inner)};
      draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
      const Float3& c = kRainbowBands[band];
      draw.color = {c[0], c[1], c[2], opacity};
      draw.blend = DrawBlend::Additive{};
      list.push(draw);
    }
  }
}

}  // namespace kelvanor::effects
