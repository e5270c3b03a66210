#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/fireball.hpp"
#include "kinds/magic_bolt.hpp"
#include "kinds/soul_strike.hpp"
#include "kinds/waterball2.hpp"
#include "kinds/yupitel.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects::projectile_kinds_test {
namespace {

using models::enums::EffectId;

constexpr float kFrame = 1.0F / 60.0F;

float horizontal(const Float3& a, const Float3& b) { return std::hypot(b[0] - a[0], b[2] - a[2]); }

float dot3(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Float3 minus3(const Float3& a, const Float3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

void expect_near3(const Float3& actual, const Float3& expected, float tolerance) {
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

// --- fire balls ---

TEST(FireballEffect, EndsThreeUnitsApartOrLessNeverLaunchAndEndAtOneSecond) {
  struct Row {
    Float3 target;
    float dt;
    std::size_t finished_at;  // the first update whose elapsed reaches 1 s
  };
  const Float3 origin{10.0F, -2.0F, 20.0F};
  const Row rows[] = {
      {origin, 0.25F, 3},                  // one position
      {{13.0F, -9.0F, 20.0F}, 0.3F, 3},    // exactly 3 apart, height ignored
      {{12.0F, -2.0F, 22.0F}, 0.125F, 7},  // 2.83 apart
  };
  for (const Row& row : rows) {
    FireballEffect effect(origin, row.target);
    EXPECT_FALSE(effect.travels());
    for (std::size_t i = 0; i <= row.finished_at + 1; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(effect.update(harness::frame_context(row.dt)), i >= row.finished_at);
      EXPECT_TRUE(effect.particles().empty());
      EXPECT_EQ(effect.launched(), 0U);
      // One fire sprite in place, growing from 2 to 3.2 and fading after 0.7 s.
      const auto sprites = harness::draws_of<SpriteParticle>(effect);
      ASSERT_EQ(sprites.size(), 1U);
      const float e = effect.elapsed();
      const float c = std::fmin(e, 1.0F);
      EXPECT_EQ(sprites[0].position, (Float3{10.0F, -3.5F, 20.0F}));
      EXPECT_EQ(sprites[0].aim, 0U);
      EXPECT_FLOAT_EQ(sprites[0].scale, (c * 0.6F + 1.0F) * 2.0F);
      EXPECT_EQ(sprites[0].frame, static_cast<std::uint64_t>(e * 1000.0F / 50.0F));
      const float alpha = c < 0.7F ? 1.0F : std::fmax(1.0F - (c - 0.7F) / 0.3F, 0.0F);
      EXPECT_NEAR(sprites[0].color[3], alpha, 1e-5F);
      EXPECT_EQ(sprites[0].blend, DrawBlend{DrawBlend::Additive{}});
    }
  }
}

TEST(FireballEffect, BallsJustOverThreeAwayShowForOneFrameEach) {
  FireballEffect effect({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 3.01F});
  ASSERT_TRUE(effect.travels());
  std::vector<std::uint32_t> shown_per_launch(4, 0);
  std::optional<std::size_t> finished;
  for (std::size_t i = 0; i < 60 && !finished; ++i) {
    const std::uint32_t before = effect.launched();
    if (effect.update(harness::frame_context(kFrame))) finished = i;
    // A ball is kept in the update that launches it (its start is more than
    // 3 away) and gone in the next.
    ASSERT_LE(effect.particles().size(), 1U);
    if (!effect.particles().empty()) {
      EXPECT_EQ(effect.launched(), before + 1);
      ++shown_per_launch[effect.launched() - 1];
      EXPECT_EQ(harness::draws_of<SpriteParticle>(effect).size(), 1U);
    }
  }
  EXPECT_EQ(shown_per_launch, (std::vector<std::uint32_t>{1, 1, 1, 1}));
  ASSERT_TRUE(finished.has_value());
  // The last ball launches at frame 32 and is gone one frame later.
  EXPECT_NEAR(static_cast<double>(*finished), 32.0, 1.0);
}

TEST(FireballEffect, OneLongFrameLaunchesAllFourBallsAtOnce) {
  const Float3 origin{0.0F, 0.0F, 0.0F};
  const Float3 target{30.0F, -4.0F, 40.0F};
  FireballEffect effect(origin, target);
  EXPECT_FALSE(effect.update(harness::frame_context(0.6F)));
  ASSERT_EQ(effect.launched(), 4U);
  ASSERT_EQ(effect.particles().size(), 4U);
  const Float4 gold{246.0F / 255.0F, 199.0F / 255.0F, 76.0F / 255.0F, 0.0F};
  const std::array<float, 4> alphas{1.0F, 180.0F / 255.0F, 130.0F / 255.0F, 80.0F / 255.0F};
  for (std::size_t k = 0; k < 4; ++k) {
    const FireballParticle& p = effect.particles()[k];
    EXPECT_FLOAT_EQ(p.born, 0.6F);
    EXPECT_EQ(p.start, origin);
    // 50 units in 20 frames, flat.
    expect_near3(p.velocity, {90.0F, 0.0F, 120.0F}, 1e-3F);
    if (k == 0) {
      EXPECT_EQ(p.color, (Float4{1.0F, 1.0F, 1.0F, 1.0F}));
    } else {
      EXPECT_EQ(p.color, (Float4{gold[0], gold[1], gold[2], alphas[k]}));
    }
  }
  // Every ball is at the origin, pointing away from the target.
  for (const SpriteParticle& s : harness::draws_of<SpriteParticle>(effect)) {
    EXPECT_EQ(s.position, (Float3{0.0F, -1.5F, 0.0F}));
    EXPECT_EQ(s.aim, 1U);
    EXPECT_EQ(s.aim_target, (Float3{-30.0F, 1.0F, -40.0F}));
    EXPECT_EQ(s.frame, 0U);
    EXPECT_FLOAT_EQ(s.scale, 1.3F);
  }
  // They fly together and come within 3 of the target at 47/50 of 20 frames.
  std::size_t frames = 0;
  while (!effect.update(harness::frame_context(kFrame))) {
    ASSERT_LT(++frames, 30U);
    for (const SpriteParticle& s : harness::draws_of<SpriteParticle>(effect)) {
      EXPECT_GT(horizontal(s.position, target), 3.0F);
      const float age = effect.elapsed() - 0.6F;
      EXPECT_EQ(s.frame, static_cast<std::uint64_t>(age * 1000.0F / 50.0F));
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(s.aim_target[c], 2.0F * s.position[c] - target[c]);
      }
    }
  }
  EXPECT_EQ(frames, 18U);
  EXPECT_TRUE(effect.particles().empty());
}

TEST(FireballEffect, ABallNeverShowsANegativeFrame) {
  FireballEffect effect({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 60.0F});
  effect.update(harness::frame_context(0.6F));
  ASSERT_EQ(effect.particles().size(), 4U);
  // A clock that steps back puts the balls before their launch: they stay
  // at the start and show their first frame.
  effect.update(harness::frame_context(-0.1F));
  for (const SpriteParticle& s : harness::draws_of<SpriteParticle>(effect)) {
    EXPECT_EQ(s.frame, 0U);
    EXPECT_EQ(s.position, (Float3{0.0F, -1.5F, 0.0F}));
  }
}

// --- the lightning ball ---

TEST(YupitelEffect, ThreeUnitsApartGrowsAndFadesInPlaceForOneSecond) {
  YupitelEffect effect({5.0F, -1.0F, 5.0F}, {8.0F, -1.0F, 5.0F});
  EXPECT_FALSE(effect.travels());
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(10, 0.125F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{7});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(frames[i].draws.front.size(), 1U);
    const auto& ball = std::get<Billboard>(frames[i].draws.front[0]);
    const float e = 0.125F * static_cast<float>(i + 1);
    const float c = std::fmin(e, 1.0F);
    EXPECT_EQ(ball.position, (Float3{5.0F, -6.0F, 5.0F}));
    EXPECT_FLOAT_EQ(ball.width, 3.0F * (1.0F + 0.6F * c));
    EXPECT_EQ(ball.height, ball.width);
    const float alpha = c < 0.7F ? 1.0F : std::fmax(1.0F - (c - 0.7F) / 0.3F, 0.0F);
    EXPECT_NEAR(ball.color[3], alpha, 1e-5F);
    const auto picture = static_cast<std::size_t>(std::floor(e * 60.0F)) % 6;
    EXPECT_EQ(ball.texture, kYupitelBallTextures[picture]);
  }
  // From 3 units to 4.8 at the end.
  EXPECT_FLOAT_EQ(std::get<Billboard>(frames[7].draws.front[0]).width, 4.8F);
}

TEST(YupitelEffect, TravellingBallEndsNearTheTargetOrAfterTwentyFrames) {
  struct Row {
    float distance;
    std::size_t finished_at;  // frames of 1/16 s
  };
  // 30 units: within 3 once 28.125 are covered at 5/16 s; 300 units: at 6/16 s,
  // the first update past 1/3 s.
  const Row rows[] = {{30.0F, 4}, {300.0F, 5}};
  for (const Row& row : rows) {
    const Float3 origin{1.0F, -2.0F, 3.0F};
    YupitelEffect effect(origin, {1.0F, 0.0F, 3.0F - row.distance});
    ASSERT_TRUE(effect.travels());
    expect_near3(effect.velocity(), {0.0F, 0.0F, -row.distance * 3.0F}, 1e-3F);
    const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(8, 0.0625F));
    EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{row.finished_at});
    // At 1/4 s: the glow, then the ball of picture floor(15) mod 6.
    const auto& draws = frames[3].draws.front;
    ASSERT_EQ(draws.size(), 2U);
    const auto& glow = std::get<Billboard>(draws[0]);
    const auto& ball = std::get<Billboard>(draws[1]);
    const Float3 at{1.0F, -7.0F, 3.0F - row.distance * 0.75F};
    expect_near3(glow.position, at, 1e-3F);
    EXPECT_EQ(glow.texture, "thunder_center.bmp");
    EXPECT_EQ(glow.width, 7.0F);
    EXPECT_EQ(glow.color, (Float4{1.0F, 1.0F, 1.0F, 0.6666667F}));
    EXPECT_EQ(ball.position, glow.position);
    EXPECT_EQ(ball.texture, "thunder_ball_d.bmp");
    EXPECT_EQ(ball.width, 9.0F);
    EXPECT_EQ(ball.color, (Float4{1.0F, 1.0F, 1.0F, 1.0F}));
  }
}

// --- soul bolts ---

TEST(SoulStrikeEffect, BoltCountIsCappedAndTheSpriteChosen) {
  struct Row {
    std::uint8_t count;
    std::uint8_t bolts;
  };
  const Row rows[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}, {255, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int{row.count});
    SoulStrikeEffect plain({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 40.0F}, row.count);
    EXPECT_EQ(plain.bolt_count(), row.bolts);
    EXPECT_EQ(plain.sprite(), "data/sprite/이팩트/particle1");
    SoulStrikeEffect other({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 40.0F}, row.count, kSoulStrike2Sprite);
    EXPECT_EQ(other.bolt_count(), row.bolts);
    EXPECT_EQ(other.sprite(), "data/sprite/이팩트/particle5");
  }
}

TEST(SoulStrikeEffect, BoltsSpawnElevenTicksApartInAFanAndEndAfterFortyOneTicks) {
  struct Row {
    std::uint8_t count;
    std::vector<float> fan_degrees;
    std::size_t last_tick;
  };
  const std::vector<Row> rows = {
      {1, {1.0F}, 47},
      {2, {90.0F, 270.0F}, 58},
      {3, {0.0F, 90.0F, 180.0F}, 69},
      {4, {-30.0F, 30.0F, 90.0F, 150.0F}, 80},
      {5, {-45.0F, 0.0F, 45.0F, 90.0F, 135.0F}, 91},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int{row.count});
    SoulStrikeEffect effect({0.0F, 0.0F, 0.0F}, {30.0F, 0.0F, 40.0F}, row.count);
    std::vector<float> fans;
    std::optional<std::size_t> finished;
    for (std::size_t tick = 1; tick <= 100 && !finished; ++tick) {
      const std::uint8_t before = effect.spawned();
      if (effect.update(harness::frame_context(kFrame))) finished = tick;
      ASSERT_EQ(effect.ticks(), tick);
      if (effect.spawned() != before) {
        EXPECT_EQ(tick, 11U * before + 6U);
        fans.push_back(effect.bolts().back().fan_angle / 0.017453292F);
      }
    }
    ASSERT_EQ(fans.size(), row.fan_degrees.size());
    for (std::size_t i = 0; i < fans.size(); ++i) EXPECT_NEAR(fans[i], row.fan_degrees[i], 1e-3F);
    EXPECT_EQ(finished, std::optional<std::size_t>{row.last_tick});
  }
}

TEST(SoulStrikeEffect, EachBoltBowsOutInItsOwnDirectionAndComesBack) {
  const Float3 origin{0.0F, 0.0F, 0.0F};
  const Float3 target{0.0F, 0.0F, 80.0F};
  const Float3 launch{0.0F, -10.0F, 0.0F};
  SoulStrikeEffect effect(origin, target, 3);  // fans 0, 90 and 180 degrees
  // To tick 26: bolt 0 is 20 ticks old, as far out as it goes.
  for (int i = 0; i < 26; ++i) effect.update(harness::frame_context(kFrame));
  ASSERT_EQ(effect.bolts().size(), 2U);
  const SoulStrikeBolt& bolt = effect.bolts()[0];
  EXPECT_EQ(bolt.age, 20U);
  EXPECT_NEAR(bolt.lift, -21.0F, 0.01F);
  // Fan 0 bows straight up, over the line to the target.
  const Float3 head = bolt.trail[0];
  EXPECT_NEAR(head[0], 0.0F, 1e-4F);
  EXPECT_NEAR(head[1], launch[1] - 21.0F, 0.01F);
  EXPECT_GT(head[2], 0.0F);
  EXPECT_LT(head[2], 80.0F);

  // To tick 37: bolt 1 (fan 90) is 20 ticks old and bows sideways, level.
  for (int i = 0; i < 11; ++i) effect.update(harness::frame_context(kFrame));
  ASSERT_EQ(effect.bolts().size(), 3U);
  const Float3 side_head = effect.bolts()[1].trail[0];
  EXPECT_NEAR(std::fabs(side_head[0]), 21.0F, 0.01F);
  EXPECT_NEAR(side_head[1], launch[1], 1e-3F);

  // A bolt is last drawn at age 40, back on the line near the target.
  for (int i = 0; i < 9; ++i) effect.update(harness::frame_context(kFrame));
  ASSERT_EQ(effect.bolts()[0].age, 40U);
  const Float3 end = effect.bolts()[0].trail[0];
  EXPECT_NEAR(end[0], 0.0F, 1e-4F);
  EXPECT_NEAR(end[1], launch[1] - 2.0F, 0.01F);
  EXPECT_GT(end[2], 75.0F);
  // Twelve sprites per bolt: the head largest and solid, older points smaller
  // and fainter, all at frame age / 4.
  const auto sprites = harness::draws_of<SpriteParticle>(effect);
  ASSERT_EQ(sprites.size(), 36U);
  for (std::size_t j = 0; j < 12; ++j) {
    const auto fj = static_cast<float>(j);
    EXPECT_EQ(sprites[j].position, effect.bolts()[0].trail[j]);
    EXPECT_FLOAT_EQ(sprites[j].scale, (1.0F - fj / 24.0F) * 2.75F);
    EXPECT_FLOAT_EQ(sprites[j].color[3], 1.0F - fj / 12.0F);
    EXPECT_EQ(sprites[j].frame, 10U);
    EXPECT_EQ(sprites[12 + j].frame, effect.bolts()[1].age / 4);
  }
}

TEST(SoulStrikeEffect, LongFramesRunEveryTick) {
  SoulStrikeEffect stepped({0.0F, 0.0F, 0.0F}, {20.0F, 0.0F, 20.0F}, 2);
  SoulStrikeEffect jumped({0.0F, 0.0F, 0.0F}, {20.0F, 0.0F, 20.0F}, 2);
  for (int i = 0; i < 30; ++i) stepped.update(harness::frame_context(kFrame));
  jumped.update(harness::frame_context(15.0F * kFrame));
  jumped.update(harness::frame_context(15.0F * kFrame + 0.0001F));
  EXPECT_EQ(jumped.ticks(), 30U);
  ASSERT_EQ(jumped.bolts().size(), stepped.bolts().size());
  for (std::size_t i = 0; i < jumped.bolts().size(); ++i) {
    EXPECT_EQ(jumped.bolts()[i], stepped.bolts()[i]);
  }
}

TEST(SoulStrikeEffect, CloseTargetShowsOneGrowingSpriteForOneSecond) {
  SoulStrikeEffect effect({2.0F, -3.0F, 4.0F}, {4.0F, -3.0F, 4.0F}, 5);
  EXPECT_FALSE(effect.travels());
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(10, 0.125F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{7});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].draws.front.size(), 1U);
    const auto& s = std::get<SpriteParticle>(frames[i].draws.front[0]);
    const float e = 0.125F * static_cast<float>(i + 1);
    EXPECT_EQ(s.position, (Float3{2.0F, -3.0F, 4.0F}));
    EXPECT_EQ(s.sprite, "data/sprite/이팩트/particle1");
    EXPECT_EQ(s.frame, static_cast<std::uint64_t>(std::floor(e * 15.0F)));
    EXPECT_FLOAT_EQ(s.scale, (std::fmin(e, 1.0F) * 0.4F + 1.0F) * 2.75F);
  }
  EXPECT_TRUE(effect.bolts().empty());
}

// --- the water bolt ---

TEST(WaterBall2Effect, FollowsTheUprightSoulBolt) {
  const Float3 origin{3.0F, -1.0F, 7.0F};
  const Float3 target{-27.0F, -1.0F, 47.0F};
  WaterBall2Effect water(origin, target[0], target[2]);
  SoulStrikeEffect soul(origin, target, 3);  // its first bolt bows at 0 degrees
  // The soul bolt is made at tick 6 and first moves at tick 7.
  for (int i = 0; i < 6; ++i) soul.update(harness::frame_context(kFrame));
  for (std::uint32_t tick = 1; tick <= 40; ++tick) {
    water.update(harness::frame_context(kFrame));
    soul.update(harness::frame_context(kFrame));
    ASSERT_EQ(water.ticks(), tick);
    for (std::size_t j = 0; j < 12; ++j) {
      SCOPED_TRACE(j);
      expect_near3(water.trail()[j], soul.bolts()[0].trail[j], 2e-3F);
    }
  }
  // Ends 3.5 past the target's 50 units, 2 above the launch height.
  expect_near3(water.trail()[0], {3.0F - 0.6F * 53.5F, -13.0F, 7.0F + 0.8F * 53.5F}, 1e-3F);
}

TEST(WaterBall2Effect, ShortLongAndFastFramesTakeTheSamePath) {
  const auto run = [](const std::vector<float>& dts) {
    auto effect = std::make_unique<WaterBall2Effect>(Float3{0.0F, 0.0F, 0.0F}, 25.0F, -10.0F);
    for (const float dt : dts) effect->update(harness::frame_context(dt));
    return effect;
  };
  struct Row {
    const char* name;
    std::vector<float> dts;
    std::uint32_t frames;
  };
  const std::vector<Row> rows = {
      {"half a second in one frame", {0.5F}, 30},
      {"at 120 Hz", harness::repeated_dt(60, 1.0F / 120.0F), 30},
      {"at 144 Hz, 30.4 frames", harness::repeated_dt(73, 1.0F / 144.0F), 30},
      {"one second in two frames", {0.5F, 0.5F}, 60},
      {"one second at 120 Hz", harness::repeated_dt(120, 1.0F / 120.0F), 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto effect = run(row.dts);
    const auto reference = run(harness::repeated_dt(row.frames));
    EXPECT_EQ(effect->frames(), row.frames);
    EXPECT_EQ(effect->ticks(), std::min(row.frames, 40U));
    EXPECT_EQ(effect->ticks(), reference->ticks());
    EXPECT_EQ(effect->trail(), reference->trail());
  }
}

TEST(WaterBall2Effect, TrailGrowsThenShrinksAndEndsAtFrameFiftyTwo) {
  WaterBall2Effect effect({0.0F, 0.0F, 0.0F}, 40.0F, 0.0F);
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(56));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{51});
  // Record i is drawn after frame i + 1.
  const std::pair<std::size_t, std::size_t> counts[] = {
      {0, 2}, {4, 6}, {10, 12}, {39, 12}, {40, 11}, {45, 6}, {50, 1}, {51, 0}, {55, 0}};
  for (const auto& [record, expected] : counts) {
    SCOPED_TRACE(record);
    const auto& draws = frames[record].draws.front;
    ASSERT_EQ(draws.size(), expected);
    for (std::size_t i = 0; i < draws.size(); ++i) {
      const auto& s = std::get<SpriteParticle>(draws[i]);
      const auto fi = static_cast<float>(i);
      EXPECT_EQ(s.sprite, "data/sprite/이팩트/waterball");
      EXPECT_FLOAT_EQ(s.scale, (1.0F - fi / 24.0F) * 0.75F);
      EXPECT_FLOAT_EQ(s.color[3], 1.0F - fi / 12.0F);
      EXPECT_EQ(s.frame, std::min<std::uint64_t>(record + 1, 40) / 4);
    }
  }
}

TEST(WaterBall2Effect, WithoutDistanceTheBallOnlyRisesAndFalls) {
  WaterBall2Effect effect({5.0F, 0.0F, 5.0F}, 5.0F, 5.0F);
  for (int i = 0; i < 20; ++i) effect.update(harness::frame_context(kFrame));
  EXPECT_EQ(effect.trail()[0][0], 5.0F);
  EXPECT_EQ(effect.trail()[0][2], 5.0F);
  EXPECT_FLOAT_EQ(effect.trail()[0][1], -10.0F + 0.05F * 20.0F * 19.0F - 40.0F);
}

// --- magic bolts ---

const magic_bolt::MagicBoltStyle& style_of(EffectId id) {
  const magic_bolt::MagicBoltStyle* style = magic_bolt::magic_bolt_style(id);
  EXPECT_NE(style, nullptr);
  return *style;
}

TEST(MagicBoltEffect, CountSetsBoltsSparksAndLife) {
  EXPECT_EQ(magic_bolt::magic_bolt_style(EffectId::Fireball), nullptr);
  struct Row {
    EffectId id;
    std::uint8_t count;
    std::size_t bolts;
    std::size_t sprays;  // one every 4 frames until 35 after the last bolt
    float end_frame;
  };
  const Row rows[] = {
      {EffectId::Icearrow, 0, 1, 0, 82.0F},      {EffectId::Icearrow, 10, 10, 0, 172.0F},
      {EffectId::Firearrow, 1, 1, 11, 82.0F},    {EffectId::Firearrow, 3, 3, 16, 102.0F},
      {EffectId::Firearrow, 40, 10, 34, 172.0F},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int{row.count});
    MagicBoltEffect effect({0.0F, 0.0F, 0.0F}, row.count, style_of(row.id));
    EXPECT_EQ(effect.bolts().size(), row.bolts);
    EXPECT_EQ(effect.sprays().size(), row.sprays);
    EXPECT_EQ(effect.end_frame(), row.end_frame);
    for (std::size_t i = 0; i < effect.sprays().size(); ++i) {
      EXPECT_EQ(effect.sprays()[i].start_frame, 4.0F * static_cast<float>(i + 1));
    }
    // Ends in the update that reaches the end frame.
    const std::size_t frames = static_cast<std::size_t>(row.end_frame) / 2;
    const auto records =
        harness::run_effect_frames(effect, harness::repeated_dt(frames + 1, 2.0F / 60.0F));
    const auto finished = harness::first_finished_frame(records);
    ASSERT_TRUE(finished.has_value());
    EXPECT_NEAR(static_cast<double>(*finished), static_cast<double>(frames - 1), 1.0);
  }
}

TEST(MagicBoltEffect, BoltsAreFixedByTheStyleAndFallOntoThePoint) {
  const auto& fire = style_of(EffectId::Firearrow);
  MagicBoltEffect here({0.0F, 0.0F, 0.0F}, 10, fire);
  MagicBoltEffect there({100.0F, -5.0F, 30.0F}, 10, fire);
  MagicBoltEffect ice({0.0F, 0.0F, 0.0F}, 10, style_of(EffectId::Icearrow));
  EXPECT_TRUE(std::equal(here.bolts().begin(), here.bolts().end(), there.bolts().begin()));
  EXPECT_NE(here.bolts()[0], ice.bolts()[0]);
  for (std::size_t i = 0; i < here.bolts().size(); ++i) {
    SCOPED_TRACE(i);
    const magic_bolt::Bolt& b = here.bolts()[i];
    EXPECT_EQ(b.start_frame, 12.0F + 10.0F * static_cast<float>(i));
    // Starts 42 above, 17.5 to 24.5 out in x and 10.5 to 17.5 in z.
    EXPECT_EQ(b.offset[1], -42.0F);
    EXPECT_GE(b.offset[0], 17.5F);
    EXPECT_LT(b.offset[0], 24.5F);
    EXPECT_GE(b.offset[2], 10.5F);
    EXPECT_LT(b.offset[2], 17.5F);
    // The direction leads from the start to the point; the three axes are
    // unit and square to each other, the side level.
    const float length = std::sqrt(dot3(b.offset, b.offset));
    expect_near3(b.direction, {-b.offset[0] / length, 42.0F / length, -b.offset[2] / length},
                 1e-6F);
    EXPECT_NEAR(b.flight_frames, length / 1.925F, 1e-4F);
    for (const Float3* v : {&b.direction, &b.side, &b.up}) EXPECT_NEAR(dot3(*v, *v), 1.0F, 1e-5F);
    EXPECT_EQ(b.side[1], 0.0F);
    EXPECT_NEAR(dot3(b.direction, b.side), 0.0F, 1e-6F);
    EXPECT_NEAR(dot3(b.direction, b.up), 0.0F, 1e-6F);
    EXPECT_NEAR(dot3(b.side, b.up), 0.0F, 1e-6F);
  }
  for (const magic_bolt::SprayParticle& p : here.sprays()) {
    EXPECT_NEAR(dot3(p.direction, p.direction), 1.0F, 1e-5F);
    EXPECT_GT(p.direction[1], 0.0F);  // thrown down-range of the bolts
    EXPECT_GE(p.life, 6.0F);
    EXPECT_LT(p.life, 30.0F);
    EXPECT_FLOAT_EQ(p.decel, -p.speed / p.life / 1.5F);
    EXPECT_FLOAT_EQ(p.shrink, -p.size / p.life);
  }
}

TEST(MagicBoltEffect, ABoltFliesFadesAndLightsItsRing) {
  const Float3 point{10.0F, -2.0F, 20.0F};
  const auto& fire = style_of(EffectId::Firearrow);
  MagicBoltEffect effect(point, 1, fire);
  const magic_bolt::Bolt bolt = effect.bolts()[0];

  struct Step {
    float dt;     // whole frames: dt × 60 is exact
    float u;      // frames since the bolt started
    float alpha;  // of the bolt
  };
  // Frames 30, 45 and 75: the bolt at u 18, 33 and 63.
  const Step steps[] = {{0.5F, 18.0F, 1.0F}, {0.25F, 33.0F, 1.0F}, {0.5F, 63.0F, 0.35F}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.u);
    effect.update(harness::frame_context(step.dt));
    const auto quads = harness::draws_of<WorldQuad>(effect);
    ASSERT_EQ(quads.size(), 2U);
    Float3 centre{};
    for (std::size_t i = 0; i < 3; ++i) {
      centre[i] = point[i] + bolt.offset[i] + bolt.direction[i] * step.u * 1.925F;
    }
    for (std::size_t q = 0; q < 2; ++q) {
      const WorldQuad& quad = quads[q];
      EXPECT_EQ(quad.texture, fire.textures[static_cast<std::size_t>(step.u) % 6]);
      EXPECT_NEAR(quad.color[3], step.alpha, 1e-5F);
      EXPECT_EQ(quad.blend, DrawBlend{DrawBlend::Additive{}});
      Float3 mean{};
      for (const Float3& c : quad.corners) {
        for (std::size_t i = 0; i < 3; ++i) mean[i] += c[i] / 4.0F;
      }
      expect_near3(mean, centre, 1e-3F);
      // Along the flight 2 × 14 × 0.7, across it 2 × 3.5 × 0.7: level for
      // the first quad, square to both for the second.
      const Float3 along = minus3(quad.corners[1], quad.corners[0]);
      const Float3 across = minus3(quad.corners[3], quad.corners[0]);
      expect_near3(
          along, {bolt.direction[0] * 19.6F, bolt.direction[1] * 19.6F, bolt.direction[2] * 19.6F},
          1e-3F);
      const Float3& axis = q == 0 ? bolt.side : bolt.up;
      expect_near3(across, {axis[0] * 4.9F, axis[1] * 4.9F, axis[2] * 4.9F}, 1e-3F);
    }
    const auto rings = harness::draws_of<GroundDisc>(effect);
    const float v = step.u - bolt.flight_frames;
    if (v < 0.0F || v > 30.0F) {
      EXPECT_TRUE(rings.empty());
      continue;
    }
    ASSERT_EQ(rings.size(), 1U);
    const float radius = (-0.017142858F * v * v + 1.2F * v) * 0.45F;
    EXPECT_NEAR(rings[0].radius, radius, 1e-3F);
    EXPECT_FLOAT_EQ(rings[0].width, std::fmin(rings[0].radius, 4.5F));
    EXPECT_NEAR(rings[0].color[3], std::fmin(v / 10.0F, 1.0F), 1e-4F);
    EXPECT_EQ(rings[0].texture, "ring_yellow.tga");
    EXPECT_EQ(rings[0].center, (Float3{10.0F, -2.5F, 20.0F}));
    EXPECT_EQ(rings[0].arc_degrees, 360.0F);
    EXPECT_EQ(rings[0].u_repeat, 4.0F);
  }
}

TEST(MagicBoltEffect, SparksRiseFromThePointAndShrink) {
  const Float3 point{0.0F, 0.0F, 0.0F};
  MagicBoltEffect effect(point, 1, style_of(EffectId::Firearrow));
  effect.update(harness::frame_context(0.25F));  // frame 15
  std::size_t expected = 0;
  for (const magic_bolt::SprayParticle& p : effect.sprays()) {
    const float g = 15.0F - p.start_frame;
    if (g >= 0.0F && g < p.life) ++expected;
  }
  const auto sparks = harness::draws_of<SpriteParticle>(effect);
  ASSERT_EQ(sparks.size(), expected);
  ASSERT_GT(expected, 0U);
  std::size_t k = 0;
  for (const magic_bolt::SprayParticle& p : effect.sprays()) {
    const float g = 15.0F - p.start_frame;
    if (!(g >= 0.0F && g < p.life)) continue;
    const SpriteParticle& s = sparks[k++];
    const float travelled = p.speed * g + 0.5F * p.decel * g * g;
    expect_near3(
        s.position,
        {p.direction[0] * travelled, p.direction[1] * travelled, p.direction[2] * travelled},
        1e-4F);
    EXPECT_EQ(s.sprite, "data/sprite/이팩트/particle4");
    EXPECT_EQ(s.frame, static_cast<std::uint64_t>(2.0F * g));
    EXPECT_NEAR(s.scale, std::fmax(p.size + p.shrink * g, 0.0F), 1e-6F);
    EXPECT_NEAR(s.color[3], 1.0F - g / p.life, 1e-6F);
  }
  // The ice style throws none.
  MagicBoltEffect ice(point, 1, style_of(EffectId::Icearrow));
  ice.update(harness::frame_context(0.25F));
  EXPECT_TRUE(harness::draws_of<SpriteParticle>(ice).empty());
}

// --- all of them ---

TEST(ProjectileKinds, SameEndpointsDrawTheSameFrames) {
  using Make = std::function<std::unique_ptr<Effect>()>;
  const Float3 from{12.5F, -3.0F, 40.25F};
  const Float3 to{-20.0F, -1.0F, 75.5F};
  const std::vector<std::pair<const char*, Make>> kinds = {
      {"fireball", [&] { return std::make_unique<FireballEffect>(from, to); }},
      {"yupitel", [&] { return std::make_unique<YupitelEffect>(from, to); }},
      {"soul strike", [&] { return std::make_unique<SoulStrikeEffect>(from, to, 5); }},
      {"water ball", [&] { return std::make_unique<WaterBall2Effect>(from, to[0], to[2]); }},
      {"fire arrow",
       [&] { return std::make_unique<MagicBoltEffect>(from, 4, style_of(EffectId::Firearrow)); }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    const auto a = make();
    const auto b = make();
    const auto first = harness::run_effect_frames(*a, harness::repeated_dt(120));
    const auto second = harness::run_effect_frames(*b, harness::repeated_dt(120));
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(first[i].finished, second[i].finished);
      ASSERT_EQ(first[i].draws.front, second[i].draws.front) << "frame " << i;
      EXPECT_TRUE(first[i].draws.behind.empty());
      drawn += first[i].draws.front.size();
    }
    EXPECT_GT(drawn, 0U);
  }
}

}  // namespace
}  // namespace kelvanor::effects::projectile_kinds_test
