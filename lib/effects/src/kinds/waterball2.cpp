#include "kinds/waterball2.hpp"
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr std::uint32_t kWaterBall2FlightTicks = 40;
constexpr std::uint32_t kWaterBall2EndFrame = 52;

}  // namespace

WaterBall2Effect::WaterBall2Effect(Float3 origin, float target_x, float target_z)
    : base_{origin[0], origin[1] - 10.0F, origin[2]} {
  const float dx = target_x - origin[0];
  const float dz = target_z - origin[2];
  const float e = std::sqrt(dx * dx + dz * dz);
  if (e > 0.001F) {
    direction_ = {dx / e, 0.0F, dz / e};
    step_ = e / 40.0F;
  }
  trail_.fill(base_);
}

bool WaterBall2Effect::update(const FrameContext& context) {
  clock_ += context.dt * 60.0F;
  const auto end = common::saturating_cast<std::uint32_t>(std::floor(clock_));
  for (std::uint32_t frame = frames_; frame < end && ticks_ < kWaterBall2FlightTicks; ++frame) {
    ++ticks_;
    std::copy_backward(trail_.begin(), trail_.end() - 1, trail_.end());
    // The closed form of a soul bolt that bows straight up: it starts slow,
    // rises and falls back onto the target at tick 40.
    const auto h = static_cast<float>(ticks_);
    const float l = (step_ - 3.5F) * h + 0.0875F * h * (h + 1.0F);
    trail_[0] = {base_[0] + direction_[0] * l, base_[1] + 0.05F * h * (h - 1.0F) - 2.0F * h,
                 base_[2] + direction_[2] * l};
  }
  frames_ = std::max(frames_, end);
  return frames_ >= kWaterBall2EndFrame;
}

void WaterBall2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  std::uint32_t n = 0;
  if (frames_ <= kWaterBall2FlightTicks) {
    n = std::min(frames_, 11U) + 1U;
  } else if (frames_ < kWaterBall2EndFrame) {
    n = kWaterBall2EndFrame - frames_;
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto fi = static_cast<float>(i);
    SpriteParticle drop;
    drop.sprite = "data/sprite/이팩트/waterball";
    drop.frame = ticks_ / 4U;
    drop.color = {1.0F, 1.0F, 1.0F, 1.0F - fi / 12.0F};
    drop.blend = DrawBlend::Additive{};
    drop.position = trail_[i];
    drop.scale = (1.0F - fi / 24.0F) * 0.75F;
    list.push(drop);
  }
}

}  // namespace kelvanor::effects
