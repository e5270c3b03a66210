#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/cloud_projectile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::effects::cloud_projectile_test {
namespace {

using cloud_projectile::Projectile;
using harness::draws_of;
using harness::frame_context;
using models::enums::EffectId;

constexpr Float3 kCloudSpot{20.0F, -4.0F, -30.0F};
constexpr float kCloudFrame = 1.0F / 60.0F;

const CloudProjectileStyle& cloud_style(EffectId id) {
  const CloudProjectileStyle* style = cloud_projectile_style(id);
  EXPECT_NE(style, nullptr);
  static const CloudProjectileStyle kNone{};
  return style != nullptr ? *style : kNone;
}

void cloud_ticks(Effect& effect, int ticks) {
  for (int i = 0; i < ticks; ++i) effect.update(frame_context(kCloudFrame));
}

float cloud_horizontal(const Float3& a, const Float3& b) {
  return std::hypot(a[0] - b[0], a[2] - b[2]);
}

TEST(CloudProjectileStyle, RecordsPerIdentifier) {
  struct Case {
    EffectId id;
    std::string_view texture;
    std::uint32_t sparks;
    Float3 spark_rgb;
    float spark_alpha;
    DrawBlend blend;
    Float3 rgb;
    float size;
    float speed;
    CloudFlight flight;
  };
  const Float3 white{1.0F, 1.0F, 1.0F};
  const Float3 ivy{150.0F / 255.0F, 150.0F / 255.0F, 250.0F / 255.0F};
  const Float3 yellow{1.0F, 1.0F, 17.0F / 255.0F};
  const Float3 none{};
  const DrawBlend alpha = DrawBlend::Alpha{};
  const DrawBlend additive = DrawBlend::Additive{};
  const std::vector<Case> cases{
      {EffectId::Shieldboomerang, "shield_boomerang.bmp", 0, none, 0.0F, alpha, white, 3.5F, 2.0F,
       CloudFlight::Boomerang},
      {EffectId::Shieldboomerang2, "토마.bmp", 0, none, 0.0F, alpha, white, 3.5F, 2.0F,
       CloudFlight::Boomerang},
      {EffectId::Shieldboomerang3, "shield_boomerang.bmp", 0, none, 0.0F, alpha, white, 2.5F, 2.5F,
       CloudFlight::PassThrough},
      {EffectId::Tanji, "blue_ivy.bmp", 0, none, 0.0F, additive, ivy, 2.0F, 2.0F,
       CloudFlight::Bounce},
      {EffectId::Tanji2, "blue_ivy.bmp", 1, white, 1.0F, additive, ivy, 2.0F, 2.0F,
       CloudFlight::Straight},
      {EffectId::Alattack1, "blue_ivy.bmp", 1, white, 1.0F, additive, yellow, 2.0F, 2.0F,
       CloudFlight::Straight},
      {EffectId::Alattack2,
       "blue_ivy.bmp",
       1,
       {10.0F / 255.0F, 58.0F / 255.0F, 203.0F / 255.0F},
       1.0F,
       additive,
       yellow,
       3.0F,
       2.0F,
       CloudFlight::Straight},
      {EffectId::Alattack3,
       "blue_ivy.bmp",
       1,
       {89.0F / 255.0F, 197.0F / 255.0F, 10.0F / 255.0F},
       1.0F,
       additive,
       yellow,
       4.0F,
       2.0F,
       CloudFlight::Straight},
      {EffectId::Alattack4, "blue_ivy.bmp", 1, yellow, 1.0F, additive, yellow, 4.0F, 2.0F,
       CloudFlight::Straight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.index());
    const CloudProjectileStyle& s = cloud_style(c.id);
    EXPECT_EQ(s.texture, c.texture);
    EXPECT_EQ(s.sparks, c.sparks);
    EXPECT_EQ(s.spark_rgb, c.spark_rgb);
    EXPECT_EQ(s.spark_alpha, c.spark_alpha);
    EXPECT_EQ(s.blend, c.blend);
    EXPECT_EQ(s.rgb, c.rgb);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_EQ(s.flight, c.flight);
    EXPECT_EQ(table::custom_duration_ms(c.id), 3000u);
  }
  EXPECT_EQ(cloud_projectile_style(EffectId::Hit1), nullptr);
}

TEST(CloudProjectileEffect, OneProjectileFromEightAboveTheSourceGrowingWithTheCount) {
  const Float3 target{kCloudSpot[0] + 12.0F, kCloudSpot[1] - 10.0F, kCloudSpot[2] + 16.0F};
  const CloudProjectileEffect effect(kCloudSpot, target, 3, cloud_style(EffectId::Alattack2));
  ASSERT_EQ(effect.projectiles().size(), 1u);
  const Projectile& p = effect.projectiles()[0];
  EXPECT_EQ(p.start(), (Float3{kCloudSpot[0], kCloudSpot[1] - 8.0F, kCloudSpot[2]}));
  EXPECT_EQ(p.target(), (Float3{target[0], kCloudSpot[1] - 8.0F, target[2]}));
  EXPECT_EQ(p.position(), p.start());
  EXPECT_FLOAT_EQ(p.heading(), std::atan2(12.0F, 16.0F));
  EXPECT_FLOAT_EQ(p.distance(), 20.0F);
  EXPECT_FLOAT_EQ(p.climb(), 2.0F / 20.0F * -10.0F);
  EXPECT_FLOAT_EQ(p.size(), 3.0F + 0.4F * 3.0F);
  EXPECT_EQ(p.start_tick(), 0u);
  EXPECT_EQ(p.tick_counter(), -15);
  EXPECT_FLOAT_EQ(p.alpha(), 0.0F);
  EXPECT_TRUE(p.alive());
  EXPECT_TRUE(p.trail().empty());
  EXPECT_TRUE(p.sparks().empty());
}

// Source and target at one point: heading 0 and distance 0.001.
TEST(CloudProjectileEffect, OnTheSpotEachFlightReactsOnItsFirstMove) {
  struct Case {
    EffectId id;
    int ticks_to_first_move;
  };
  for (const Case c : {Case{EffectId::Tanji, 15}, Case{EffectId::Tanji2, 15},
                       Case{EffectId::Shieldboomerang, 1}}) {
    SCOPED_TRACE(c.id.index());
    CloudProjectileEffect effect(kCloudSpot, kCloudSpot, 0, cloud_style(c.id));
    const Projectile& p = effect.projectiles()[0];
    EXPECT_FLOAT_EQ(p.heading(), 0.0F);
    EXPECT_FLOAT_EQ(p.distance(), 0.001F);
    EXPECT_FLOAT_EQ(p.climb(), 0.0F);
    cloud_ticks(effect, c.ticks_to_first_move - 1);
    EXPECT_EQ(p.move_count(), 0u);
    cloud_ticks(effect, 1);
    ASSERT_EQ(p.move_count(), 1u);
    EXPECT_FLOAT_EQ(p.position()[2], kCloudSpot[2] + 2.0F);
  }

  // Bounce: swerves off at once, three times as fast, 0.35 rad aside.
  CloudProjectileEffect bounce(kCloudSpot, kCloudSpot, 0, cloud_style(EffectId::Tanji));
  cloud_ticks(bounce, 15);
  const Projectile& b = bounce.projectiles()[0];
  EXPECT_EQ(b.state(), 1);
  EXPECT_FLOAT_EQ(b.speed(), 6.0F);
  EXPECT_FLOAT_EQ(b.heading(), 0.35F);
  EXPECT_TRUE(b.alive());

  // Straight: dies on its first move, within 3 of the target, leaving its
  // first spark, and the effect waits for the spark to fade.
  CloudProjectileEffect straight(kCloudSpot, kCloudSpot, 0, cloud_style(EffectId::Tanji2));
  cloud_ticks(straight, 14);
  EXPECT_TRUE(straight.projectiles()[0].alive());
  EXPECT_FALSE(straight.update(frame_context(kCloudFrame)));
  const Projectile& s = straight.projectiles()[0];
  EXPECT_FALSE(s.alive());
  ASSERT_EQ(s.sparks().size(), 1u);
  EXPECT_EQ(s.sparks()[0].angle, 0u);
  EXPECT_EQ(s.sparks()[0].position,
            (Float3{kCloudSpot[0], kCloudSpot[1] - 8.0F, kCloudSpot[2] + 2.0F}));
  for (int i = 0; i < 17; ++i) EXPECT_FALSE(straight.update(frame_context(kCloudFrame)));
  EXPECT_TRUE(straight.update(frame_context(kCloudFrame)));  // age 18: gone

  // Boomerang: starts turning home at once, 5 degrees a tick.
  CloudProjectileEffect boomerang(kCloudSpot, kCloudSpot, 0,
                                  cloud_style(EffectId::Shieldboomerang));
  cloud_ticks(boomerang, 1);
  EXPECT_EQ(boomerang.projectiles()[0].state(), 2);
  cloud_ticks(boomerang, 1);
  EXPECT_FLOAT_EQ(boomerang.projectiles()[0].heading(), 0.08726647F);
}

TEST(CloudProjectileEffect, ABoomerangFliesOutTurnsBackAndDiesNearItsStart) {
  const Float3 target{kCloudSpot[0], kCloudSpot[1], kCloudSpot[2] + 20.0F};
  CloudProjectileEffect effect(kCloudSpot, target, 0, cloud_style(EffectId::Shieldboomerang));
  const Projectile& p = effect.projectiles()[0];
  cloud_ticks(effect, 9);
  EXPECT_EQ(p.state(), 0);
  cloud_ticks(effect, 1);  // ten moves of 2 cover the 20
  EXPECT_EQ(p.state(), 2);
  EXPECT_FLOAT_EQ(p.position()[2], target[2]);
  int ticks = 10;
  while (effect.update(frame_context(kCloudFrame)) == false && ticks < 180) ++ticks;
  EXPECT_LT(ticks, 180);  // well within its 3 s
  EXPECT_FALSE(p.alive());
  EXPECT_GE(p.alpha(), 0.0F);
  EXPECT_TRUE(p.alpha() <= 0.0F || cloud_horizontal(p.position(), p.start()) < 3.0F);
}

TEST(CloudProjectileEffect, LongFramesRunWholeTicksOneByOneAndShortOnesNone) {
  const Float3 target{kCloudSpot[0] + 30.0F, kCloudSpot[1] - 6.0F, kCloudSpot[2] + 5.0F};
  CloudProjectileEffect stepped(kCloudSpot, target, 1, cloud_style(EffectId::Shieldboomerang2));
  CloudProjectileEffect jumped(kCloudSpot, target, 1, cloud_style(EffectId::Shieldboomerang2));
  cloud_ticks(stepped, 3);
  jumped.update(frame_context(3.5F / 60.0F));
  EXPECT_EQ(jumped.tick_count(), 3u);
  const Projectile& a = stepped.projectiles()[0];
  const Projectile& b = jumped.projectiles()[0];
  EXPECT_EQ(a.move_count(), 3u);
  EXPECT_EQ(b.move_count(), 3u);
  EXPECT_EQ(a.position(), b.position());
  EXPECT_EQ(a.trail().size(), 3u);
  EXPECT_EQ(b.trail().size(), 3u);
  // The y follows the climb, 2 / distance of the height difference a tick.
  EXPECT_NEAR(a.position()[1], kCloudSpot[1] - 8.0F + 3.0F * a.climb(), 1e-5F);

  CloudProjectileEffect short_frames(kCloudSpot, target, 0, cloud_style(EffectId::Shieldboomerang));
  short_frames.update(frame_context(0.01F));
  EXPECT_EQ(short_frames.tick_count(), 0u);
  EXPECT_EQ(short_frames.projectiles()[0].move_count(), 0u);
  short_frames.update(frame_context(0.01F));  // 0.02 s: one tick
  EXPECT_EQ(short_frames.tick_count(), 1u);
}

TEST(CloudProjectileEffect, SprayOfFiveStartsOnACircleAndLaunchesThreeTicksApart) {
  const auto spray =
      CloudProjectileEffect::new_spray(kCloudSpot, cloud_style(EffectId::Shieldboomerang3));
  ASSERT_EQ(spray->projectiles().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Projectile& p = spray->projectiles()[i];
    EXPECT_EQ(p.start_tick(), 3u * i);
    EXPECT_NEAR(cloud_horizontal(p.start(), kCloudSpot), 37.5F, 1e-3F);
    EXPECT_FLOAT_EQ(p.start()[1], kCloudSpot[1] - 8.0F);
    EXPECT_FLOAT_EQ(p.climb(), 0.0F);
    EXPECT_FLOAT_EQ(p.size(), 2.5F);
    EXPECT_FLOAT_EQ(p.alpha(), 0.09803922F);
    // Headed at the point.
    EXPECT_NEAR(std::sin(p.heading()) * 37.5F, kCloudSpot[0] - p.start()[0], 1e-3F);
    EXPECT_NEAR(std::cos(p.heading()) * 37.5F, kCloudSpot[2] - p.start()[2], 1e-3F);
  }
  // The first index's angle: a fixed hash of 0 over a full turn.
  const std::uint32_t f = 0x9E3779B9U;
  const std::uint32_t w = (f ^ (f >> 15U)) * 0x85EBCA77U;
  EXPECT_FLOAT_EQ(spray->projectiles()[0].heading(),
                  static_cast<float>(w ^ (w >> 13U)) / 4294967296.0F * 6.2831855F);

  cloud_ticks(*spray, 4);
  const std::vector<std::uint32_t> moves{4, 1, 0, 0, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(spray->projectiles()[i].move_count(), moves[i]) << i;
  }
}

TEST(CloudProjectileEffect, SprayProjectilesFlyPastThePointWhileFading) {
  auto spray =
      CloudProjectileEffect::new_spray(kCloudSpot, cloud_style(EffectId::Shieldboomerang3));
  const Projectile& first = spray->projectiles()[0];
  cloud_ticks(*spray, 5);
  EXPECT_NEAR(first.alpha(), 0.09803922F + 5.0F * 0.1764706F, 1e-5F);
  cloud_ticks(*spray, 10);  // 15 moves of 2.5: at the point
  EXPECT_NEAR(cloud_horizontal(first.position(), kCloudSpot), 0.0F, 1e-3F);
  cloud_ticks(*spray, 10);
  EXPECT_NEAR(cloud_horizontal(first.position(), kCloudSpot), 25.0F, 1e-3F);  // past it
  EXPECT_LT(first.alpha(), 0.98F);
  int ticks = 25;
  while (!spray->update(frame_context(kCloudFrame)) && ticks < 180) ++ticks;
  EXPECT_LT(ticks, 180);
  for (const Projectile& p : spray->projectiles()) {
    EXPECT_FALSE(p.alive());
    EXPECT_LE(p.alpha(), 0.0F);
  }
}

TEST(CloudProjectileEffect, TrailDrawsOlderCopiesFainterAndTheNewestLast) {
  const Float3 target{kCloudSpot[0], kCloudSpot[1], kCloudSpot[2] + 40.0F};
  CloudProjectileEffect effect(kCloudSpot, target, 0, cloud_style(EffectId::Shieldboomerang));
  EXPECT_TRUE(draws_of<Billboard>(effect).empty());  // tick counter 0
  cloud_ticks(effect, 5);
  const Projectile& p = effect.projectiles()[0];
  ASSERT_EQ(p.trail().size(), 4u);
  const auto copies = draws_of<Billboard>(effect);
  ASSERT_EQ(copies.size(), 4u);
  const std::vector<float> alphas{1.0F - 0.5882353F, 1.0F - 0.6862745F, 1.0F - 0.78431374F, 1.0F};
  const std::vector<std::size_t> samples{2, 1, 0, 3};  // oldest-first indices of the trail
  for (std::size_t k = 0; k < copies.size(); ++k) {
    SCOPED_TRACE(k);
    const cloud_projectile::TrailSample& sample = p.trail()[samples[k]];
    EXPECT_NEAR(copies[k].color[3], alphas[k], 1e-6F);
    EXPECT_EQ(copies[k].position, sample.position);
    EXPECT_FLOAT_EQ(copies[k].rotation, sample.spin * 0.017453292F);
    EXPECT_FLOAT_EQ(copies[k].width, 3.5F * (std::sin(sample.pulse) * 0.05F + 1.0F) * 1.4142135F);
    EXPECT_EQ(copies[k].texture, "shield_boomerang.bmp");
    EXPECT_EQ(copies[k].blend, DrawBlend{DrawBlend::Alpha{}});
  }
  // The newest sample: five ticks of -15 degrees and +0.3 pulse.
  EXPECT_FLOAT_EQ(p.trail()[3].spin, 285.0F);
  EXPECT_NEAR(p.trail()[3].pulse, 1.5F, 1e-5F);
}

TEST(CloudProjectileEffect, SparksFadeInOverFourTicksAndOutOverTheLastThree) {
  const Float3 target{kCloudSpot[0] + 40.0F, kCloudSpot[1], kCloudSpot[2]};
  CloudProjectileEffect effect(kCloudSpot, target, 0, cloud_style(EffectId::Alattack2));
  cloud_ticks(effect, 15);  // the first move leaves a spark of age 0
  const Projectile& p = effect.projectiles()[0];
  ASSERT_EQ(p.sparks().size(), 1u);
  const auto spark_draws = [&] {
    std::vector<Billboard> sparks;
    for (const Billboard& b : draws_of<Billboard>(effect)) {
      if (b.texture == "emp shock.tga") sparks.push_back(b);
    }
    return sparks;
  };
  EXPECT_TRUE(spark_draws().empty());  // age 0: k = 0
  cloud_ticks(effect, 1);
  const auto first = spark_draws();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0].color[3], 0.25F);
  EXPECT_FLOAT_EQ(first[0].color[2], 203.0F / 255.0F);
  EXPECT_FLOAT_EQ(first[0].width, 3.0F);
  EXPECT_EQ(first[0].blend, DrawBlend{DrawBlend::Additive{}});
  cloud_ticks(effect, 3);  // moves 1 to 4: the fourth leaves the second spark
  ASSERT_EQ(p.sparks().size(), 2u);
  EXPECT_EQ(p.sparks()[1].angle, (4u * 53u) % 360u);
  EXPECT_FLOAT_EQ(spark_draws()[0].color[3], 1.0F);  // age 4
  cloud_ticks(effect, 12);                           // age 16
  EXPECT_FLOAT_EQ(spark_draws()[0].color[3], 0.5F);
}

}  // namespace
}  // namespace kelvanor::effects::cloud_projectile_test
