#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/enhance.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kEnhanceColumnFrames = 48.0F;
// 128/255.
constexpr float kEnhanceColumnAlpha = 0.5019608F;

}  // namespace

EnhanceEffect::EnhanceEffect(Float3 origin) : position_(origin), rng_(buff_position_seed(origin)) {}

bool EnhanceEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  // Spawning stops with the column: an update that jumps past frame 48
  // loses the streaks of the frames it skipped.
  if (elapsed_ <= kEnhanceColumnFrames) {
    spawn_frames(last_frame_, elapsed_, 48, [this](std::int32_t g) {
      if (g % 5 != 0) return;
      const std::uint32_t s = rng_;
      rng_ = lcg_step2(s);
      const float a = lcg_unit(lcg_step(s)) * 360.0F * kDegreesToRadians;
      const float r = 2.0F + 5.0F * lcg_unit(rng_);
      streaks_.push_back(enhance::Streak{position_, r * std::sin(a), 0.0F, r * std::cos(a), 0.0F});
    });
  }
  for (enhance::Streak& streak : streaks_) {
    streak.dy -= 2.0F * f;
    streak.age += f;
  }
  std::erase_if(streaks_, [](const enhance::Streak& streak) { return streak.age >= 50.0F; });
  return elapsed_ >= 98.0F && streaks_.empty();
}

void EnhanceEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (elapsed_ <= kEnhanceColumnFrames) {
    const float t = std::min(elapsed_, kEnhanceColumnFrames);
    const float alpha = t < 32.0F
                            ? kEnhanceColumnAlpha
                            : std::max((1.0F - (t - 32.0F) * 0.0625F) * kEnhanceColumnAlpha, 0.0F);
    const float height =
        std::clamp(2.0F * t + (1.0F + t) * (-0.027777778F * t) * 0.5F, 0.0F, 50.0F);
    if (alpha > 0.0F && height > 0.0F) {
      Cylinder column;
      column.color = {1.0F, 1.0F, 1.0F, 0.0F};
      column.texture = "alpha_down.tga";
      column.position = position_;
      column.bottom_radius = 6.0F;
      column.top_radius = 6.0F;
      column.height = height;
      column.segments = 24;
      set_cylinder_alphas(column, alpha, alpha);
      column.blend = DrawBlend::Alpha{};
      list.push(column);
    }
  }
  for (const enhance::Streak& streak : streaks_) {
    const float alpha =
        streak.age < 33.333336F ? 1.0F : 1.0F - (streak.age - 33.333336F) / 16.666664F;
    if (!(alpha > 0.0F)) continue;
    Billboard draw;
    draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.texture = "alpha_down.tga";
    draw.width = 0.25F;
    draw.height = 7.0F;
    draw.position = {streak.origin[0] + streak.dx, streak.origin[1] + streak.dy - 3.5F,
                     streak.origin[2] + streak.dz};
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
}

void EnhanceEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  for (enhance::Streak& streak : streaks_) streak.origin = position;
}

}  // namespace kelvanor::effects
