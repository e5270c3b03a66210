#include "frame_steps.hpp"
#include "thrust_cone.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/pierce.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace kelvanor::effects {

PierceEffect::PierceEffect(Float3 source, Float3 target, std::uint8_t level)
    : target_(target),
      angle_(ground_heading(source, target)),
      levels_(std::min(level, pierce::kMaxLevel)) {
  seed_ = (std::bit_cast<std::uint32_t>(target[0]) ^ std::bit_cast<std::uint32_t>(target[2]) ^
           std::bit_cast<std::uint32_t>(angle_)) *
              0x9E3779B9U +
          1U;
  cones_.reserve(levels_);
}

void PierceEffect::spawn_cone(std::uint8_t k) {
  const float start = 20.0F * static_cast<float>(k);
  const float kf = static_cast<float>(k);
  const Float3 at{target_[0], target_[1] - 10.0F, target_[2]};
  cones_.push_back(pierce::Cone{start, 11.0F + 2.0F * kf, 6.0F + 2.0F * kf, at});
  if (k == 0) return;
  const float side = angle_ * kRadiansToDegrees;
  for (const bool falls : {false, true}) {
    const float fan = falls ? side + 180.0F : side;
    for (int i = 0; i < 4; ++i) {
      // Here the whole state is read, not its top 24 bits.
      const auto next = [this] {
        seed_ = lcg_step(seed_);
        return lcg_unit_full(seed_);
      };
      const float yaw = (next() * 80.0F - 40.0F + fan) * kDegreesToRadians;
      const float pitch = (next() * 100.0F + 40.0F) * kDegreesToRadians;
      const float speed = next() * 0.9F + 0.6F;
      const float life = 24.0F * next() + 6.0F;
      const float size = next() + 0.6F;
      const float sin_pitch = std::sin(pitch);
      sparks_.push_back(pierce::Spark{start,
                                      at,
                                      {speed * sin_pitch * std::sin(yaw), -speed * std::cos(pitch),
                                       speed * sin_pitch * std::cos(yaw)},
                                      life,
                                      size,
                                      falls});
    }
  }
}

bool PierceEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  const float t = elapsed_ * 60.0F;
  while (spawned_ < levels_ && 20.0F * static_cast<float>(spawned_) <= t) {
    spawn_cone(spawned_);
    ++spawned_;
  }
  std::erase_if(cones_, [t](const pierce::Cone& cone) { return t - cone.start >= 15.0F; });
  std::erase_if(sparks_, [t](const pierce::Spark& spark) {
    const float c = t - spark.start;
    return c < 0.0F || c >= spark.life;
  });
  return t >= 20.0F * (static_cast<float>(levels_) - 1.0F) + 45.0F;
}

void PierceEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  for (const pierce::Cone& cone : cones_) {
    const float c = t - cone.start;
    if (!(c >= 0.0F && c < 15.0F)) continue;
    const float d = (c - c * (c + 1.0F) / 60.0F) * 0.7F;
    const float alpha = c < 7.5F ? 1.0F : std::max(1.0F - (c - 7.5F) / 7.5F, 0.0F);
    list.push(thrust_cone_draw({"ring_yellow.tga", cone.position, angle_, d, cone.bottom_radius,
                                cone.top_radius, 2.5F, alpha}));
  }
  for (const pierce::Spark& spark : sparks_) {
    const float c = t - spark.start;
    if (!(c >= 0.0F && c < spark.life)) continue;
    const float f = 0.1F * spark.life;
    const float alpha = c < f ? c / f : std::max(1.0F - (c - f) / (spark.life - f), 0.0F);
    if (!(alpha > 0.0F)) continue;
    const float drop = spark.falls ? -0.006F * c * (c + 1.0F) : 0.0F;
    SpriteParticle particle;
    particle.sprite = "data/sprite/이팩트/particle1";
    particle.frame = common::saturating_cast<std::uint64_t>(std::floor(c));
    particle.color = {1.0F, 1.0F, 1.0F, alpha};
    particle.blend = DrawBlend::Alpha{};
    particle.position = {spark.position[0] + spark.velocity[0] * c,
                         spark.position[1] + spark.velocity[1] * c + drop,
                         spark.position[2] + spark.velocity[2] * c};
    particle.scale = std::max((1.0F - c / spark.life) * spark.size, 0.0F);
    list.push(particle);
  }
}

}  // namespace kelvanor::effects
