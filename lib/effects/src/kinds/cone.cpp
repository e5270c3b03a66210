#include "new_frames.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/cone.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace cone {

namespace {

constexpr std::int32_t kSpawnLast = 200;  // sparks are born on multiples of 130 up to here
constexpr std::int32_t kSpawnEvery = 130;
constexpr float kSparkLife = 300.0F;  // frames
constexpr float kFadeFrom = 270.0F;
constexpr float kFinishFrame = 430.0F;

}  // namespace

}  // namespace cone

bool ConeEffect::update(const FrameContext& context) {
  // Sparks are born on the whole frames reached before this update.
  const std::int32_t whole = common::saturating_cast<std::int32_t>(std::floor(frames_));
  const std::int32_t last_spawn = std::min(whole, cone::kSpawnLast);
  for_each_new_frame(last_frame_, last_spawn, [this](std::int64_t g) {
    if (g % cone::kSpawnEvery == 0) {
      particles_.push_back({0.0F, 2.0F, 15.0F, 0.1F, -30.0F, 0.1F});
      ++spawned_;
    }
  });
  last_frame_ = whole;

  const float n = context.dt * 60.0F;
  for (cone::Particle& spark : particles_) {
    spark.rise += 0.005F * n;
    spark.height += spark.rise * n;
    spark.spin -= 0.01F * n;
    spark.age += n;
    spark.angle += spark.spin * n;
    spark.radius += 0.2F * n;
  }
  std::erase_if(particles_, [](const cone::Particle& p) { return p.age >= cone::kSparkLife; });
  frames_ += n;
  return frames_ >= cone::kFinishFrame && particles_.empty();
}

void ConeEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const cone::Particle& spark : particles_) {
    const float alpha = spark.age < cone::kFadeFrom
                            ? 1.0F
                            : std::clamp(1.0F - (spark.age - cone::kFadeFrom) / 30.0F, 0.0F, 1.0F);
    if (alpha <= 0.0F) continue;
    const float angle = spark.angle * kDegreesToRadians;
    SpriteParticle draw;
    draw.aim = 0;
    draw.sprite = "data/sprite/이팩트/particle1";
    draw.action = 0;
    // A new sprite frame every 4 frames of age.
    draw.frame =
        common::saturating_cast<std::uint64_t>(std::floor(spark.age * 16.666666F / 66.666664F));
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.blend = DrawBlend::Additive{};
    draw.position = {origin_[0] + 0.3F * spark.radius * std::sin(angle),
                     origin_[1] + 0.3F * spark.height,
                     origin_[2] + 0.3F * spark.radius * std::cos(angle)};
    draw.scale = 1.2F;
    draw.bucket_flag = 0;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
