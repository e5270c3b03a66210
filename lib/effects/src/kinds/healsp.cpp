#include "kinds/healsp.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kHealSpFountainEnd = 100.0F;  // frames of columns and spawning
constexpr float kHealSpSparkLife = 30.0F;     // frames
struct HealSpColumn {
  float radius;
  float height;
  float alpha;
};
constexpr HealSpColumn kHealSpColumns[] = {
    {2.5F, 32.0F, 16.0F / 255.0F}, {3.5F, 34.0F, 32.0F / 255.0F}, {4.5F, 35.0F, 64.0F / 255.0F}};

}  // namespace

HealSpEffect::HealSpEffect(Float3 position)
    : position_(position), rng_(position_seed(position[0], position[2], 0x9e3779b9U)) {}

bool HealSpEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  if (elapsed_ <= kHealSpFountainEnd) {
    const std::int32_t now = common::saturating_cast<std::int32_t>(std::floor(elapsed_));
    // Frames past 100 spawn nothing, so the walk stops there.
    const std::int32_t last = std::min(now, 100);
    for (std::int32_t g = std::max(last_spawn_ + 1, 0); g <= last; ++g) {
      if (g % 2 != 0) continue;
      rng_ = lcg_step(rng_);
      const float theta = lcg_unit(rng_) * 360.0F * kDegreesToRadians;
      sparks_.push_back(HealSpSpark{
          position_, {5.5F * std::sin(theta), 0.0F, 5.5F * std::cos(theta)}, -1.2F, 0.0F});
    }
    last_spawn_ = now;
  }
  for (HealSpSpark& spark : sparks_) {
    spark.vel_y += 0.02666667F * f;
    spark.age += f;
    spark.offset[1] += f * spark.vel_y;
  }
  std::erase_if(sparks_, [](const HealSpSpark& spark) { return spark.age >= kHealSpSparkLife; });
  return elapsed_ >= 130.0F && sparks_.empty();
}

void HealSpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (elapsed_ <= kHealSpFountainEnd) {
    const float fade_in = std::clamp(elapsed_ / 30.0F, 0.0F, 1.0F);
    const float fade_out = std::clamp((kHealSpFountainEnd - elapsed_) / 20.0F, 0.0F, 1.0F);
    const float spin = 5.0F * elapsed_ * kDegreesToRadians;
    for (const HealSpColumn& column : kHealSpColumns) {
      const float alpha =
          elapsed_ < 80.0F ? column.alpha * fade_in : column.alpha * fade_in * fade_out;
      if (!(alpha > 0.0F)) continue;
      Cylinder draw;
      draw.color = {32.0F / 255.0F, 176.0F / 255.0F, 232.0F / 255.0F, 0.0F};
      draw.texture = "alpha_down.tga";
      draw.u_offset = 0.0F;
      draw.v_offset = 0.0F;
      draw.position = position_;
      draw.bottom_radius = column.radius;
      draw.top_radius = column.radius;
      draw.height = column.height;
      draw.segments = 24;
      draw.start_angle = spin;
      draw.tilt_x = 0.0F;
      draw.tilt_z = 0.0F;
      set_cylinder_alphas(draw, alpha, alpha);
      draw.blend = DrawBlend::Additive{};
      list.push(draw);
    }
  }
  for (const HealSpSpark& spark : sparks_) {
    const float alpha =
        spark.age < 20.0F ? 1.0F : std::max(1.0F - (spark.age - 20.0F) / 10.0F, 0.0F);
    if (!(alpha > 0.0F)) continue;
    SpriteParticle draw;
    draw.aim = 0;
    draw.sprite = "data/sprite/이팩트/particle2";
    draw.action = 0;
    draw.frame = common::saturating_cast<std::uint64_t>(spark.age * 16.666666F / 66.666664F);
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.blend = DrawBlend::Additive{};
    draw.position = {spark.origin[0] + spark.offset[0], spark.origin[1] + spark.offset[1],
                     spark.origin[2] + spark.offset[2]};
    draw.scale = 0.55F;
    draw.bucket_flag = 0;
    list.push(draw);
  }
}

void HealSpEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  for (HealSpSpark& spark : sparks_) spark.origin = position;
}

}  // namespace kelvanor::effects
