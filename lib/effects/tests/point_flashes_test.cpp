#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/aura_blade.hpp"
#include "kinds/bash.hpp"
#include "kinds/cartter.hpp"
#include "kinds/firesplashhit.hpp"
#include "kinds/hit5_6.hpp"
#include "kinds/jumpkick.hpp"
#include "kinds/overthrust.hpp"
#include "kinds/yufitel_hit.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects::point_flashes_test {
namespace {

using models::enums::EffectId;

// --- the hit cross ---

TEST(HitCrossEffect, SpotFixesTheStreaksWhateverItsHeight) {
  const HitCrossParams* params = hit_cross_params(EffectId::Hit5);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(hit_cross_params(EffectId::Hit6), nullptr);
  EXPECT_EQ(hit_cross_params(EffectId::Hit1), nullptr);

  HitCrossEffect low({4.0F, 0.0F, 9.0F}, *params);
  HitCrossEffect high({4.0F, -30.0F, 9.0F}, *params);
  HitCrossEffect moved({5.0F, 0.0F, 9.0F}, *params);
  EXPECT_EQ(low.seed(), position_seed(4.0F, 9.0F, 0x5A377999U));
  for (HitCrossEffect* e : {&low, &high, &moved}) e->update(harness::frame_context(1.0F / 60.0F));
  EXPECT_EQ(low.streaks(), high.streaks());
  const auto low_draws = harness::draws_of<Billboard>(low);
  const auto high_draws = harness::draws_of<Billboard>(high);
  ASSERT_EQ(low_draws.size(), 2U);
  ASSERT_EQ(high_draws.size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(low_draws[i].width, high_draws[i].width);
    EXPECT_EQ(low_draws[i].height, high_draws[i].height);
    EXPECT_FLOAT_EQ(low_draws[i].position[1] - high_draws[i].position[1], 30.0F);
    EXPECT_EQ(low_draws[i].texture, "lens2.tga");
    EXPECT_EQ(low_draws[i].blend, DrawBlend{DrawBlend::Additive{}});
  }
  // One unit along x draws every value anew, each within its range.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(low.streaks()[i].width, moved.streaks()[i].width);
    EXPECT_NE(low.streaks()[i].length, moved.streaks()[i].length);
    EXPECT_GE(moved.streaks()[i].length, params->length_min);
  }
  EXPECT_FLOAT_EQ(low.streaks()[1].angle - low.streaks()[0].angle, 1.5707964F);
}

TEST(HitCrossEffect, FadesInAndOutOverSeventeenFrames) {
  HitCrossEffect effect({0.0F, 0.0F, 0.0F}, *hit_cross_params(EffectId::Hit6));
  EXPECT_FALSE(effect.update(harness::frame_context(0.0F)));
  EXPECT_TRUE(harness::draws_of<Billboard>(effect).empty());  // elapsed 0: fade 0

  effect.update(harness::frame_context(8.5F / 60.0F));
  auto streaks = harness::draws_of<Billboard>(effect);
  ASSERT_EQ(streaks.size(), 2U);
  EXPECT_NEAR(streaks[0].color[3], 1.0F, 1e-5F);
  EXPECT_FLOAT_EQ(streaks[0].position[1], -10.0F);

  // The lifetime ends as the widths shrink to 0.
  EXPECT_TRUE(effect.update(harness::frame_context(8.6F / 60.0F)));
  EXPECT_EQ(effect.streaks()[0].width, 0.0F);
  EXPECT_TRUE(harness::draws_of<Billboard>(effect).empty());
}

// --- bash, overthrust and fire splash ---

TEST(BashEffect, GlowsAndSpikesFadeOverFortyFrames) {
  BashEffect effect({1.0F, 0.0F, 1.0F});
  effect.update(harness::frame_context(3.0F / 60.0F));
  EffectDrawList list;
  effect.collect_draws(list, {});
  const auto fans = harness::draws_of<BillboardFan>(effect);
  ASSERT_EQ(fans.size(), 2U);
  EXPECT_NEAR(fans[0].color[3], 0.50980395F * 0.5F, 1e-5F);
  EXPECT_FLOAT_EQ(fans[0].radius, 9.0F);
  EXPECT_NEAR(fans[1].color[3], 0.8627451F * 0.5F, 1e-5F);
  EXPECT_FLOAT_EQ(fans[1].position[1], -5.0F);
  EXPECT_EQ(list.front.size(), 2U + effect.burst().spikes().size());
  EXPECT_NEAR(effect.burst().elapsed(), 3.0F, 1e-5F);

  EXPECT_FALSE(effect.update(harness::frame_context(36.0F / 60.0F)));
  EXPECT_TRUE(effect.update(harness::frame_context(1.5F / 60.0F)));
}

TEST(OverthrustEffect, RingWidensAndFades) {
  struct Row {
    float frames;
    float radius;  // 0: nothing drawn
    float alpha;
  };
  const Row rows[] = {
      {0.0F, 0.0F, 0.0F}, {2.0F, 4.411F, 0.475F}, {10.0F, 19.535F, 0.75F}, {40.0F, 0.0F, 0.0F}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frames);
    OverthrustEffect effect({0.0F, 0.0F, 0.0F});
    EXPECT_EQ(effect.update(harness::frame_context(row.frames / 60.0F)), row.frames >= 40.0F);
    const auto rings = harness::draws_of<BillboardRing>(effect);
    if (row.radius == 0.0F) {
      EXPECT_TRUE(rings.empty());
      continue;
    }
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_NEAR(rings[0].radius, row.radius, 1e-3F);
    EXPECT_NEAR(rings[0].color[3], row.alpha, 1e-5F);
  }
}

TEST(FireSplashHitEffect, AliveAtThirtyFramesAndFinishedJustAfter) {
  FireSplashHitEffect effect({3.0F, 0.0F, 7.0F});
  EXPECT_EQ(effect.start_angle_deg(), static_cast<float>(position_seed(3.0F, 7.0F, 0) % 360U));
  EXPECT_FALSE(effect.update(harness::frame_context(0.5F)));
  EXPECT_TRUE(harness::draws_of<BillboardOnTop>(effect).empty());  // faded out at 30
  EXPECT_TRUE(effect.update(harness::frame_context(0.001F)));

  FireSplashHitEffect early({3.0F, 0.0F, 7.0F});
  early.update(harness::frame_context(1.0F / 60.0F));
  const auto rings = harness::draws_of<BillboardOnTop>(early);
  ASSERT_EQ(rings.size(), 1U);
  EXPECT_NEAR(rings[0].color[3], 0.5F, 1e-5F);
  EXPECT_NEAR(rings[0].width, 15.7F * 0.12F, 1e-4F);
  EXPECT_EQ(rings[0].texture, "FireRing.tga");
}

// --- the lightning glow ---

TEST(YufitelHitEffect, FlashesEveryTwentyFramesAndCyclesItsPictures) {
  const YufitelHitParams* params = yufitel_hit_params(EffectId::Yufitelhit);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(yufitel_hit_params(EffectId::Yufitel2), nullptr);
  struct Row {
    float frame;
    std::optional<float> flash_size;
    std::optional<std::size_t> cycle;
  };
  const Row rows[] = {
      {0.0F, 5.0F, std::nullopt}, {9.5F, 52.5F, std::nullopt}, {10.0F, std::nullopt, 0},
      {11.5F, std::nullopt, 1},   {14.0F, std::nullopt, 4},    {15.0F, std::nullopt, 0},
      {20.0F, 5.0F, 0},           {21.0F, 10.0F, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frame);
    YufitelHitEffect effect({0.0F, 0.0F, 0.0F}, *params);
    EXPECT_FALSE(effect.update(harness::frame_context(row.frame / 60.0F)));
    const auto draws = harness::draws_of<BillboardOnTop>(effect);
    std::size_t next = 0;
    if (row.flash_size) {
      ASSERT_GT(draws.size(), next);
      EXPECT_EQ(draws[next].texture, "thunder_pang.bmp");
      EXPECT_NEAR(draws[next].width, *row.flash_size, 1e-4F);
      ++next;
    }
    if (row.cycle) {
      ASSERT_GT(draws.size(), next);
      EXPECT_EQ(draws[next].texture, params->cycle_textures[*row.cycle]);
      EXPECT_FLOAT_EQ(draws[next].width, 15.0F);
      EXPECT_FLOAT_EQ(draws[next].position[1], -5.0F);
      ++next;
    }
    EXPECT_EQ(draws.size(), next);
  }
  YufitelHitEffect moved({0.0F, 0.0F, 0.0F}, *params);
  moved.set_position({1.0F, 2.0F, 3.0F});
  EXPECT_EQ(harness::draws_of<BillboardOnTop>(moved).at(0).position, (Float3{1.0F, -3.0F, 3.0F}));
  EXPECT_FALSE(moved.update(harness::frame_context(249.5F / 60.0F)));
  EXPECT_TRUE(moved.update(harness::frame_context(1.0F / 60.0F)));
}

// --- the cart sparks ---

TEST(CartterEffect, SparksRestThenFlyAndSlowDown) {
  CartterEffect effect({0.0F, 0.0F, 0.0F});
  for (const auto& spark : effect.sparks()) {
    EXPECT_GE(spark.size, 2.5F * 1.4142135F * 0.7F);
    EXPECT_LT(spark.size, 3.1F * 1.4142135F * 0.7F);
    EXPECT_LE(spark.direction[1], 0.0F);  // thrown upwards or level
  }
  struct Row {
    float frames;  // total after the step
    float distance;
    float step;
    float alpha;
  };
  // Steps of 15 frames are exact in single precision.
  // Full alpha for 25 frames of flight, then 6/255 less per frame.
  const Row rows[] = {
      {15.0F, 0.0F, 1.0F, 0.0F},
      {30.0F, 0.0F, 1.0F, 0.0F},
      {45.0F, 15.0F, 1.0F, 0.9019608F},
      {60.0F, 25.0F + 1.0F + 0.9F + 0.81F + 0.729F + 0.6561F, 0.59049F, 200.0F / 255.0F}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frames);
    EXPECT_FALSE(effect.update(harness::frame_context(0.25F)));
    EXPECT_NEAR(effect.distance(), row.distance, 1e-4F);
    EXPECT_NEAR(effect.step(), row.step, 1e-5F);
    const auto sparks = harness::draws_of<Billboard>(effect);
    if (row.frames <= 30.0F) {
      EXPECT_TRUE(sparks.empty());
      continue;
    }
    ASSERT_EQ(sparks.size(), 48U);
    EXPECT_FLOAT_EQ(sparks[0].color[3], row.alpha);
    EXPECT_NEAR(sparks[0].position[0], effect.sparks()[0].direction[0] * row.distance * 0.5F,
                1e-4F);
  }
  EXPECT_TRUE(effect.update(harness::frame_context(34.0F / 60.0F)));
}

// --- the jump kick and the aura blade ---

TEST(JumpkickEffect, AsksForItsKickAndSoundOnceAtFiveFrames) {
  JumpkickEffect effect;
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(12));
  std::vector<std::size_t> action_frames;
  std::vector<std::size_t> sound_frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_FALSE(frames[i].finished);
    EXPECT_TRUE(frames[i].draws.front.empty());
    if (frames[i].body_action) {
      action_frames.push_back(i);
      EXPECT_EQ(*frames[i].body_action, (BodyAction{12, 5, 500.0F}));
    }
    if (frames[i].sfx) {
      sound_frames.push_back(i);
      EXPECT_EQ(*frames[i].sfx, "effect\\t_날라차기.wav");
    }
  }
  ASSERT_EQ(action_frames.size(), 1U);
  // The fifth frame, or the sixth when the sum of the steps falls a hair
  // short of 5.
  EXPECT_GE(action_frames[0], 4U);
  EXPECT_LE(action_frames[0], 5U);
  EXPECT_EQ(sound_frames, action_frames);
}

TEST(AuraBladeEffect, StepsItsWhiteAndYellowCircle) {
  AuraBladeEffect effect({2.0F, 0.0F, 2.0F});
  EXPECT_EQ(effect.circle().emitters()[0].texture, "ring_white.tga");
  EXPECT_EQ(effect.circle().emitters()[4].texture, "ring_yellow.tga");
  EXPECT_EQ(effect.circle().life(), 56.0F);
  effect.set_position({5.0F, 0.0F, 5.0F});
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(60));
  EXPECT_EQ(effect.circle().position(), (Float3{5.0F, 0.0F, 5.0F}));
  const auto end = harness::first_finished_frame(frames);
  ASSERT_TRUE(end);
  EXPECT_GE(*end, 54U);
  EXPECT_LE(*end, 56U);
  bool drew_ring = false;
  for (const auto& frame : frames) {
    for (const auto& draw : frame.draws.front) {
      if (const auto* ring = std::get_if<RadialRing>(&draw)) {
        drew_ring = true;
        EXPECT_EQ(ring->blend, DrawBlend{DrawBlend::Additive{}});
      }
    }
  }
  EXPECT_TRUE(drew_ring);
}

}  // namespace
}  // namespace kelvanor::effects::point_flashes_test
