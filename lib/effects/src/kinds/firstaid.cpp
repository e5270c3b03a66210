#include "kinds/firstaid.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

FirstaidEffect::FirstaidEffect(Float3 position) : position_(position) {
  // The star's turn and pulse phase come from the spot, so one spot always
  // shows the same star.
  const auto wide =
      common::saturating_cast<std::int64_t>(53.0F * position[0] + 29.0F * position[2]);
  const std::uint32_t k = static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)) ^ 0xbadf00dU;
  rotation_deg_ = static_cast<float>(k % 360U);
  pulse_deg_ = static_cast<float>((k >> 8U) % 360U);
}

bool FirstaidEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  pulse_deg_ = std::fmod(3.0F * f + pulse_deg_, 360.0F);
  if (elapsed_ <= 20.0F) alpha_ = std::min(alpha_ + 4.0F * f / 255.0F, 80.0F / 255.0F);
  if (elapsed_ > 100.0F) alpha_ = std::max(alpha_ - f / 255.0F, 0.0F);
  return elapsed_ >= 180.0F;
}

void FirstaidEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!(alpha_ > 0.0F)) return;
  const float size = 14.142136F * (1.0F + 0.05F * std::sin(pulse_deg_ * kDegreesToRadians));
  Billboard star;
  star.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
  star.color = {150.0F / 255.0F, 150.0F / 255.0F, 250.0F / 255.0F, alpha_};
  star.texture = "pikapika2.bmp";
  star.width = size;
  star.height = size;
  star.position = {position_[0], position_[1] - 12.0F, position_[2]};
  star.rotation = rotation_deg_ * kDegreesToRadians;
  star.blend = DrawBlend::Additive{};
  list.push(star);
}

}  // namespace kelvanor::effects
