#include "effect_harness.hpp"

#include "kinds/cloud.hpp"
#include "kinds/colorpaper.hpp"
#include "kinds/dragonsmoke.hpp"
#include "kinds/rainbow.hpp"
#include "kinds/sakura.hpp"
#include "kinds/texture_falling.hpp"
#include "kinds/twilight.hpp"
#include "kinds/waterfall.hpp"
#include "kinds/wind.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kelvanor::effects::weather_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;

constexpr std::size_t kCloud = 0;
constexpr std::size_t kCloud2 = 1;
constexpr std::size_t kCloud3 = 2;
constexpr std::size_t kCloud4 = 3;
constexpr std::size_t kFastBlueFall = 10;

bool same_place(const Cloud& a, const Cloud& b) {
  return a.position == b.position && a.size == b.size && a.life == b.life;
}

TEST(CloudEffect, FirstCloudFollowsTheHashOfSeedZero) {
  // v = 0x9E3779B9 + 0x9E37 = 0x9E3817F0; (v ^ (v >> 15)) mod 100000 = 46816.
  constexpr float kU1 = 0.46816F;
  const Cloud cloud = spawn_cloud(0, 0, kCloudPresets[kCloud3], {10.0F, 0.0F, 20.0F}, nullptr);
  EXPECT_FLOAT_EQ(cloud.position[0], 10.0F + 300.0F * kU1 - 150.0F);
  EXPECT_EQ(cloud.generation, 0U);
  EXPECT_EQ(cloud.age, 0.0F);
  // The same cloud on every run; another generation lands elsewhere.
  const Cloud again = spawn_cloud(0, 0, kCloudPresets[kCloud3], {10.0F, 0.0F, 20.0F}, nullptr);
  EXPECT_TRUE(same_place(cloud, again));
  EXPECT_FALSE(
      same_place(cloud, spawn_cloud(0, 1, kCloudPresets[kCloud3], {10.0F, 0.0F, 20.0F}, nullptr)));
}

TEST(CloudEffect, RespawnsAfterItsLifeAndFadeAsTheNextGeneration) {
  CloudEffect effect({0.0F, -50.0F, 0.0F}, kCloudPresets[kCloud2]);
  ASSERT_EQ(effect.clouds().size(), 240U);
  const Cloud first = effect.clouds()[0];
  const float respawn_at = first.life + 3.0F * 80.0F;
  EXPECT_GE(respawn_at, 540.0F);
  effect.update(frame_context((respawn_at - 0.5F) / 60.0F));
  EXPECT_EQ(effect.clouds()[0].generation, 0U);
  EXPECT_GT(effect.clouds()[0].alpha, 0.0F);
  EXPECT_FALSE(effect.update(frame_context(1.0F / 60.0F)));
  const Cloud next = effect.clouds()[0];
  EXPECT_EQ(next.generation, 1U);
  EXPECT_EQ(next.age, 0.0F);
  EXPECT_FALSE(same_place(first, next));
}

TEST(CloudEffect, FadesInHoldsAndShowsOnlyAboveItsHeight) {
  CloudEffect effect({0.0F, -200.0F, 0.0F}, kCloudPresets[kCloud]);
  effect.update(frame_context(10.0F / 60.0F));
  EXPECT_NEAR(effect.clouds()[0].alpha, 20.0F, 1e-3F);
  const auto draws = draws_of<Billboard>(effect);
  ASSERT_EQ(draws.size(), 160U);
  EXPECT_NEAR(draws[0].color[3], 20.0F / 255.0F, 1e-5F);

  // An origin at y = 0 is not above -152: every cloud stays invisible.
  CloudEffect low({0.0F, 0.0F, 0.0F}, kCloudPresets[kCloud]);
  for (const Cloud& cloud : low.clouds()) EXPECT_EQ(cloud.age, 300.0F);
  for (int i = 0; i < 30; ++i) low.update(frame_context(1.0F / 60.0F));
  EXPECT_TRUE(draws_of<Billboard>(low).empty());
}

TEST(CloudEffect, OnlyGroundFogTakesTheSampler) {
  const auto sampler = std::make_shared<const GroundSampler>([](float, float) { return -77.0F; });
  CloudEffect fog({0.0F, 0.0F, 0.0F}, kCloudPresets[kCloud4]);
  fog.set_ground_sampler(sampler);
  EXPECT_TRUE(fog.has_sampler());
  for (const Cloud& cloud : fog.clouds()) {
    EXPECT_LE(cloud.position[1], -77.0F - 20.0F);
    EXPECT_GE(cloud.position[1], -77.0F - 25.0F);
  }
  CloudEffect sky({0.0F, -200.0F, 0.0F}, kCloudPresets[kCloud]);
  const auto before = sky.clouds();
  sky.set_ground_sampler(sampler);
  EXPECT_FALSE(sky.has_sampler());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(same_place(before[i], sky.clouds()[i]));
  }
}

TEST(WindEffect, RingsWidenInStepsAndTheSwirlEndsAt300Frames) {
  WindEffect effect({0.0F, 0.0F, 0.0F});
  // Ring 0 starts at 90 degrees of sweep, ring 3 at 30; 3 more per step.
  const struct {
    std::uint32_t steps;
    float ring0;
    float ring3;
  } cases[] = {{9, 117.0F, 57.0F}, {10, 120.0F, 60.0F}, {29, 120.0F, 117.0F}, {30, 120.0F, 120.0F}};
  for (const auto& c : cases) {
    while (effect.steps() < c.steps) effect.update(frame_context(1.0F / 60.0F));
    EXPECT_FLOAT_EQ(effect.rings().slots[0].sweep, c.ring0) << c.steps;
    EXPECT_FLOAT_EQ(effect.rings().slots[3].sweep, c.ring3) << c.steps;
  }
  EXPECT_NEAR(effect.rings().slots[0].alpha, 110.0F / 255.0F, 1e-5F);
  const auto rings = draws_of<RadialRing>(effect);
  ASSERT_EQ(rings.size(), 4U);
  EXPECT_FLOAT_EQ(rings[0].center[1], -8.0F);

  // One late frame catches up to the cap and ends the swirl.
  WindEffect late({0.0F, 0.0F, 0.0F});
  EXPECT_FALSE(late.update(frame_context(299.0F / 60.0F)));
  EXPECT_TRUE(late.update(frame_context(100.0F / 60.0F)));
  EXPECT_EQ(late.steps(), 300U);
}

TEST(SakuraEffect, PetalsAppearEveryTwoFramesUpToTheBoundAndWrapAtTheTop) {
  const Float3 origin{5.0F, -10.0F, 7.0F};
  SakuraEffect effect(origin, kSakuraParams);
  effect.update(frame_context(1.0F / 60.0F));
  EXPECT_TRUE(effect.petals().empty());
  effect.update(frame_context(1.0F / 60.0F));
  ASSERT_EQ(effect.petals().size(), 1U);
  const Petal& first = effect.petals()[0];
  EXPECT_NEAR(first.position[1], origin[1] - 200.0F + first.fall, 1e-4F);
  EXPECT_LT(first.action, 3U);
  for (int i = 0; i < 400; ++i) effect.update(frame_context(1.0F / 60.0F));
  EXPECT_EQ(effect.petals().size(), 150U);
  EXPECT_EQ(draws_of<SpriteParticle>(effect).size(), 150U);

  // 1200 frames at once take every petal (0.2 to 0.4 a frame) past the
  // origin: all start again 200 above it.
  SakuraEffect fast(origin, kSakuraParams);
  fast.update(frame_context(1200.0F / 60.0F));
  ASSERT_EQ(fast.petals().size(), 150U);
  for (const Petal& petal : fast.petals()) {
    EXPECT_EQ(petal.position[1], origin[1] - 200.0F);
    EXPECT_EQ(petal.age, 0.0F);
  }
  SakuraEffect maple(origin, kMapleParams);
  maple.update(frame_context(1000.0F / 60.0F));
  EXPECT_EQ(maple.petals().size(), 100U);
  for (const Petal& petal : maple.petals()) EXPECT_EQ(petal.action, 0U);
}

TEST(WaterfallEffect, SheetsScrollByPeriodAndOnlyPlainFallsHaveMist) {
  WaterfallEffect plain({0.0F, 0.0F, 0.0F}, kWaterfallPresets[0]);
  EXPECT_EQ(plain.mists().size(), 640U);
  WaterfallEffect blue({0.0F, 0.0F, 0.0F}, kWaterfallPresets[kFastBlueFall]);
  EXPECT_TRUE(blue.mists().empty());
  blue.update(frame_context(10.0F / 60.0F));
  const auto quads = draws_of<WorldQuad>(blue);
  ASSERT_EQ(quads.size(), 20U);
  EXPECT_TRUE(draws_of<Billboard>(blue).empty());
  // Reverse scroll: the lowest tile's lower v is 1 - (10 mod P) / P.
  const float periods[] = {30.0F, 24.0F, 18.0F, 12.0F};
  for (std::size_t f = 0; f < 4; ++f) {
    const WorldQuad& lowest = quads[f * 5];
    EXPECT_NEAR(lowest.uv[2][1], 1.0F - std::fmod(10.0F, periods[f]) / periods[f], 1e-5F) << f;
    EXPECT_EQ(lowest.corners[2][1], 0.0F);
    EXPECT_EQ(quads[f * 5 + 4].corners[0][1], -160.0F);
  }
}

TEST(DragonsmokeEffect, PuffsComeEveryInstantAndLiveUnderTwoSeconds) {
  DragonsmokeEffect effect({0.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F});
  effect.update(frame_context(0.0F));
  EXPECT_EQ(effect.puffs().size(), 1U);
  for (int i = 0; i < 600; ++i) effect.update(frame_context(1.0F / 60.0F));
  EXPECT_LE(effect.puffs().size(), 6U);
  // A long stall keeps only the puffs still alive.
  effect.update(frame_context(1000.0F));
  EXPECT_LE(effect.puffs().size(), 6U);
  EXPECT_FALSE(effect.puffs().empty());
}

TEST(FallingTrailEffect, TrailGrowsToFourCopiesAndEndsAtFrame72) {
  FallingTrailEffect effect({0.0F, 0.0F, 0.0F}, kFallingSwordParams);
  effect.update(frame_context(10.0F / 60.0F));
  EXPECT_EQ(draws_of<Billboard>(effect).size(), 1U);
  for (std::size_t shown = 2; shown <= 4; ++shown) {
    effect.update(frame_context(1.0F / 60.0F));
    EXPECT_EQ(draws_of<Billboard>(effect).size(), shown);
  }
  effect.update(frame_context(1.0F / 60.0F));
  EXPECT_EQ(draws_of<Billboard>(effect).size(), 4U);
  EXPECT_FALSE(effect.update(frame_context(57.5F / 60.0F)));
  EXPECT_TRUE(effect.update(frame_context(0.5F / 60.0F)));
}

TEST(RainbowEffect, SegmentsShowInTurnAndReachFullOpacity18FramesLater) {
  const struct {
    float frames;
    std::size_t quads;
    float first_alpha;
  } cases[] = {{1.2F, 0, 0.0F},
               {1.3F, 7, 0.05F / 18.0F * 160.0F / 255.0F},
               {19.25F, 7 * 8, 160.0F / 255.0F},
               {181.0F, 0, 0.0F}};
  for (const auto& c : cases) {
    RainbowEffect effect({0.0F, 0.0F, 0.0F});
    effect.update(frame_context(c.frames / 60.0F));
    const auto quads = draws_of<WorldQuad>(effect);
    EXPECT_EQ(quads.size(), c.quads) << c.frames;
    if (!quads.empty()) {
      EXPECT_NEAR(quads[0].color[3], c.first_alpha, 1e-4F) << c.frames;
    }
  }
}

TEST(TwilightEffect, IconsCycleTheTexturesAndFadeOutBy3Seconds) {
  TwilightEffect effect({0.0F, 0.0F, 0.0F}, kTwilight3Textures);
  ASSERT_EQ(effect.icons().size(), 160U);
  effect.update(frame_context(1.0F));
  const auto icons = draws_of<Billboard>(effect);
  ASSERT_EQ(icons.size(), 160U);
  EXPECT_EQ(icons[4].texture, kTwilight3Textures[1]);
  EXPECT_NEAR(icons[0].color[3], 250.0F / 255.0F, 1e-6F);
  EXPECT_TRUE(effect.update(frame_context(2.0F)));
}

TEST(ColorpaperEffect, StepsInRoundedFramesWithoutCarryingTime) {
  const Float3 spot{3.0F, -4.0F, 5.0F};
  ColorpaperEffect effect(spot);
  ASSERT_EQ(effect.chips().size(), 200U);
  // Two effects at one spot have the same chips in the same order.
  const ColorpaperEffect twin(spot);
  for (std::size_t i = 0; i < 200; ++i) {
    EXPECT_EQ(effect.chips()[i].x, twin.chips()[i].x);
    EXPECT_EQ(effect.chips()[i].seed, twin.chips()[i].seed);
  }
  EXPECT_NE(ColorpaperEffect({4.0F, -4.0F, 5.0F}).chips()[0].x, effect.chips()[0].x);
  for (const Chip& chip : effect.chips()) {
    EXPECT_GE(chip.y, spot[1] - 20.8F - 1e-3F);
    EXPECT_LE(chip.y, spot[1] - 14.3F + 1e-3F);
  }
  effect.update(frame_context(1.0F / 130.0F));
  EXPECT_EQ(effect.chips()[0].counter, 0);
  EXPECT_TRUE(draws_of<WorldQuad>(effect).empty());
  effect.update(frame_context(0.05F));
  EXPECT_EQ(effect.chips()[0].counter, 3);
  EXPECT_NEAR(effect.chips()[0].alpha, 15.0F / 255.0F, 1e-6F);
  EXPECT_EQ(draws_of<WorldQuad>(effect).size(), 200U);
}

TEST(ColorpaperEffect, ChipsFallThreeTimesAndAreDoneBelowTheSpot) {
  const Float3 spot{0.0F, 0.0F, 0.0F};
  ColorpaperEffect effect(spot);
  bool finished = false;
  bool third_fade_seen = false;
  for (int i = 0; i < 20000 && !finished; ++i) {
    finished = effect.update(frame_context(1.0F / 60.0F));
    for (const Chip& chip : effect.chips()) {
      if (chip.respawns < 3) continue;
      third_fade_seen = true;
      EXPECT_EQ(chip.alpha, 0.0F);
      EXPECT_EQ(chip.done, chip.y > spot[1]);
    }
  }
  EXPECT_TRUE(third_fade_seen);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(draws_of<WorldQuad>(effect).empty());
  // A huge update of a fresh effect ends once every chip is done.
  ColorpaperEffect stalled(spot);
  EXPECT_TRUE(stalled.update(frame_context(1.0e9F)));
}

}  // namespace
}  // namespace kelvanor::effects::weather_kinds_test
