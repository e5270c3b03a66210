#include "kinds/hitdark.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

HitDarkEffect::HitDarkEffect(Float3 origin) : position_(origin) {
  std::uint32_t seed = position_seed(origin[0], origin[2], 0x51515151U);
  const auto u = [&seed] { return lcg_draw(seed, 0.0F, 1.0F); };
  sparks_.reserve(4);
  for (int i = 0; i < 4; ++i) {
    const bool falling = i >= 2;
    const float yaw = (u() * 80.0F - 40.0F + (falling ? 180.0F : 0.0F)) * kDegreesToRadians;
    const float pitch = (u() * 60.0F - 10.0F) * kDegreesToRadians;
    const float life = u() * 24.0F + 6.0F;
    const float speed = (u() + 0.6F) * 0.3F;
    const float gravity = falling ? (u() * 0.9F + 0.3F) * 0.3F / life : 0.0F;
    const float size = u() + 0.6F;
    hitdark::Spark spark;
    spark.position = {origin[0], origin[1] - 3.0F, origin[2]};
    spark.direction = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                       std::cos(yaw) * std::cos(pitch)};
    spark.speed = speed;
    spark.deceleration = -speed / (2.0F * life);
    spark.gravity = gravity;
    spark.size = size;
    spark.life = life;
    sparks_.push_back(spark);
  }
}

bool HitDarkEffect::update(const FrameContext& context) {
  const float a = context.dt * 60.0F;
  frames_ += a;
  for (hitdark::Spark& s : sparks_) {
    s.speed = std::max(s.speed + s.deceleration * a, 0.0F);
    s.position[2] += s.direction[2] * s.speed * a;
    s.vertical_velocity += s.gravity * a;
    s.position[0] += s.direction[0] * s.speed * a;
    s.position[1] += s.direction[1] * s.speed * a + s.vertical_velocity * a;
    s.age += a;
  }
  std::erase_if(sparks_, [](const hitdark::Spark& s) { return !(s.life > s.age); });
  return frames_ >= 10.0F && sparks_.empty();
}

void HitDarkEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (frames_ < 10.0F) {
    const float b = frames_ <= 5.0F ? 1.0F : std::max((10.0F - frames_) / 5.0F, 0.0F);
    if (b > 0.0F) {
      Cylinder ring;
      ring.color = {1.0F, 1.0F, 1.0F, b};
      ring.texture = "ring_blue.tga";
      ring.position = {position_[0], position_[1] - 3.0F, position_[2]};
      ring.bottom_radius = 3.0F;
      ring.top_radius = 1.5F;
      ring.height = 1.05F;
      ring.segments = 16;
      ring.tilt_x = -1.5707964F;
      ring.blend = DrawBlend::Additive{};
      set_cylinder_alphas(ring, b, b);
      list.push(ring);
    }
  }
  for (const hitdark::Spark& s : sparks_) {
    const float c = clamp_unit(1.0F - s.age / s.life) * 0.8F;
    if (!(c > 0.0F)) continue;
    SpriteParticle spark;
    spark.sprite = "data/sprite/이팩트/particle1";
    spark.frame = common::saturating_cast<std::uint64_t>(std::floor(s.age * 0.25F));
    spark.color = {0.078431375F, 0.078431375F, 0.078431375F, c};
    spark.blend = DrawBlend::Alpha{};
    spark.position = s.position;
    spark.scale = s.size;
    list.push(spark);
  }
}

}  // namespace kelvanor::effects
