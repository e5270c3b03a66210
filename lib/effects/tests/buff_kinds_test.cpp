#include "effect_harness.hpp"
#include "kinds/frame_steps.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/agiup.hpp"
#include "kinds/begin_asura.hpp"
#include "kinds/blessing.hpp"
#include "kinds/endure.hpp"
#include "kinds/enhance.hpp"
#include "kinds/hasteup.hpp"
#include "kinds/soullink.hpp"
#include "kinds/status_up.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects::buff_kinds_test {
namespace {

using models::enums::EffectId;

constexpr Float3 kBuffSpot{12.5F, -4.0F, -30.25F};
constexpr float kOneFrame = 1.0F / 60.0F;

// Steps `effect` one frame at a time; the number of the first frame whose
// update answered finished, if any within `limit`.
std::optional<int> buff_finish_frame(Effect& effect, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    if (effect.update(harness::frame_context(kOneFrame))) return frame;
  }
  return std::nullopt;
}

void buff_step(Effect& effect, int frames) {
  for (int frame = 0; frame < frames; ++frame) effect.update(harness::frame_context(kOneFrame));
}

TEST(BuffRandom, LcgClosedFormsEqualSingleSteps) {
  for (const std::uint32_t seed :
       {0U, 1U, 0xFFFFFFFFU, position_seed(kBuffSpot[0], kBuffSpot[2], 0x06669266U)}) {
    const std::uint32_t one = lcg_step(seed);
    const std::uint32_t two = lcg_step(one);
    const std::uint32_t three = lcg_step(two);
    EXPECT_EQ(lcg_step2(seed), two) << seed;
    EXPECT_EQ(lcg_step3(seed), three) << seed;
    EXPECT_EQ(lcg_step4(seed), lcg_step(three)) << seed;
  }
}

TEST(BuffFrameSpawner, OffersEveryWholeFrameOnceUpToItsLimit) {
  struct Case {
    std::int32_t last_frame;
    float elapsed;
    std::int32_t limit;
    std::vector<std::int32_t> offered;
    std::int32_t last_after;
  };
  const Case cases[] = {
      {-1, 0.0F, 100, {0}, 0}, {-1, 5.5F, 100, {0, 1, 2, 3, 4, 5}, 5},
      {5, 5.9F, 100, {}, 5},   {5, 8.0F, 100, {6, 7, 8}, 8},
      {1, 9.0F, 3, {2, 3}, 9}, {9, 12.0F, 3, {}, 12},
  };
  for (const Case& c : cases) {
    std::int32_t last = c.last_frame;
    std::vector<std::int32_t> offered;
    spawn_frames(last, c.elapsed, c.limit, [&](std::int32_t g) { offered.push_back(g); });
    EXPECT_EQ(offered, c.offered) << c.elapsed;
    EXPECT_EQ(last, c.last_after) << c.elapsed;
  }
}

TEST(StatusUpEffect, LongUpdateSpawnsForEverySkippedEvenFrame) {
  StatusUpEffect up(kBuffSpot, *status_up_params(EffectId::Incagility));
  up.update(harness::frame_context(0.5F));  // frames 0 to 30
  ASSERT_EQ(up.particles().size(), 16U);
  for (const auto& p : up.particles()) {
    EXPECT_FLOAT_EQ(p.age, 30.0F);
    EXPECT_EQ(p.origin, kBuffSpot);
    const float r = std::hypot(p.dx, p.dz);
    EXPECT_GE(r, 2.0F - 1e-5F);
    EXPECT_LT(r, 9.0F);
    EXPECT_GE(p.size, 6.0F);
    EXPECT_LT(p.size, 17.8F);
    // Rising: the speed from -0.69 to -0.2, thirty frames of it.
    EXPECT_LE(p.dy, -0.2F * 30.0F + 1e-4F);
    EXPECT_GE(p.dy, -0.69F * 30.0F - 1e-4F);
  }
  const Float3 moved{0.0F, 0.0F, 0.0F};
  up.set_position(moved);
  for (const auto& p : up.particles()) EXPECT_EQ(p.origin, moved);
}

TEST(StatusUpEffect, StopsSpawningPast100HidesItsLabelAndEndsWithItsLastStreak) {
  StatusUpEffect up(kBuffSpot, *status_up_params(EffectId::Incagility));
  buff_step(up, 99);
  const auto label = harness::draws_of<BillboardOnTop>(up);
  ASSERT_EQ(label.size(), 1U);
  EXPECT_EQ(label[0].texture, "agi_up.bmp");
  EXPECT_NEAR(label[0].position[1], kBuffSpot[1] - 0.073875F * 99.0F, 1e-4F);
  buff_step(up, 1);  // frame 100: the last spawn
  EXPECT_FLOAT_EQ(up.particles().back().age, 1.0F);
  buff_step(up, 1);
  EXPECT_FLOAT_EQ(up.particles().back().age, 2.0F);
  EXPECT_TRUE(harness::draws_of<BillboardOnTop>(up).empty());
  EXPECT_EQ(buff_finish_frame(up, 100), std::optional<int>{49});  // frame 150
}

TEST(StatusUpEffect, SeedsDifferPerIdentifierAtOneSpot) {
  const StatusUpEffect inc(kBuffSpot, *status_up_params(EffectId::Incagility));
  const StatusUpEffect dec(kBuffSpot, *status_up_params(EffectId::Decagility));
  EXPECT_NE(inc.rng(), dec.rng());
  EXPECT_EQ(inc.rng(), position_seed(kBuffSpot[0], kBuffSpot[2], 0x06669266U));
  EXPECT_EQ(dec.rng(), position_seed(kBuffSpot[0], kBuffSpot[2], 0x9E3779B9U));

  // The curse's streaks start 20 up and fall; its label sinks from 10 up.
  StatusUpEffect down(kBuffSpot, *status_up_params(EffectId::Decagility));
  buff_step(down, 20);
  const auto streaks = harness::draws_of<Billboard>(down);
  ASSERT_FALSE(streaks.empty());
  EXPECT_GT(streaks[0].position[1], kBuffSpot[1] - 20.0F);
  const auto label = harness::draws_of<BillboardOnTop>(down);
  ASSERT_EQ(label.size(), 1U);
  EXPECT_NEAR(label[0].position[1], kBuffSpot[1] - 10.0F + 20.0F * 0.061875F, 1e-4F);
  EXPECT_FLOAT_EQ(label[0].height, 2.5F);
}

TEST(AgiUpEffect, SparksComeFromTheFrameHashOfTheirIndex) {
  AgiUpEffect agi(kBuffSpot);
  EXPECT_TRUE(harness::draws_of<Texture3D>(agi).empty());
  buff_step(agi, 10);
  const auto sparks = harness::draws_of<Texture3D>(agi);
  // Sparks 0 to 4 (ages 10 to 2); spark 5 is just born and unlit.
  ASSERT_EQ(sparks.size(), 10U);
  // Spark 1, worked out apart: (h mod 100000) of its six lanes.
  const auto lane = [](float n) { return n / 100000.0F; };
  const Texture3D& spark = sparks[2];
  const float m = 8.0F;
  const float radius = 1.0F + 3.0F * lane(19822.0F);
  const float place = 6.2831855F * lane(95320.0F);
  EXPECT_NEAR(spark.half_width, 0.25F + 0.2F * lane(33401.0F), 1e-6F);
  EXPECT_NEAR(spark.half_height, 1.0F + 2.5F * lane(57393.0F), 1e-6F);
  EXPECT_NEAR(spark.angle, 6.2831855F * lane(67230.0F), 1e-5F);
  EXPECT_NEAR(sparks[3].angle, spark.angle + 1.5707964F, 1e-5F);
  EXPECT_NEAR(spark.center[0], kBuffSpot[0] + radius * std::cos(place), 1e-4F);
  EXPECT_NEAR(spark.center[1], kBuffSpot[1] - m * (0.15F + 0.25F * lane(43812.0F)), 1e-4F);
  EXPECT_NEAR(spark.center[2], kBuffSpot[2] + radius * std::sin(place), 1e-4F);
  EXPECT_NEAR(spark.color[3], m / 50.0F / 0.2F * 0.85F, 1e-5F);  // still rising
  EXPECT_NEAR(sparks[0].color[3], ((10.0F / 50.0F - 0.2F) / -0.8F + 1.0F) * 0.85F, 1e-5F);
  EXPECT_EQ(spark.color[0], 1.0F);  // odd sparks are gold
  EXPECT_EQ(sparks[0].color[0], 0.55F);
  EXPECT_EQ(spark.orientation, 2U);

  agi.set_position({0.0F, 0.0F, 0.0F});
  EXPECT_EQ(agi.position(), (Float3{0.0F, 0.0F, 0.0F}));
  EXPECT_EQ(buff_finish_frame(agi, 200), std::optional<int>{90});
}

TEST(HasteUpEffect, BurstAndFourRisingSparks) {
  HasteUpEffect haste(kBuffSpot);
  ASSERT_EQ(haste.orbit().size(), 4U);
  buff_step(haste, 10);
  const auto sprites = harness::draws_of<SpriteParticle>(haste);
  ASSERT_EQ(sprites.size(), 4U);
  // Speed -0.1 less 0.002 a frame: height -5 + sum of the speeds.
  float height = -5.0F;
  float speed = -0.1F;
  for (int k = 0; k < 10; ++k) {
    speed -= 0.002F;
    height += speed;
  }
  EXPECT_NEAR(sprites[0].position[1], kBuffSpot[1] + height, 1e-4F);
  EXPECT_EQ(sprites[0].frame, 2U);
  buff_step(haste, 90);
  EXPECT_TRUE(haste.orbit().empty());
  EXPECT_EQ(buff_finish_frame(haste, 300), std::optional<int>{200});
}

TEST(EndureEffect, SpawnsOneSpikeAFrameUntil54AndEndsAt120) {
  EndureEffect endure(kBuffSpot);
  endure.update(harness::frame_context(0.5F));  // frames 0 to 30
  EXPECT_EQ(endure.spikes().size(), 31U);
  endure.update(harness::frame_context(0.5F));  // 31 to 54; the first 31 age out
  EXPECT_EQ(endure.spikes().size(), 24U);
  endure.update(harness::frame_context(kOneFrame));
  EXPECT_EQ(endure.spikes().size(), 24U);

  EndureEffect stepped(kBuffSpot);
  buff_step(stepped, 45);
  const auto emblem = harness::draws_of<Billboard>(stepped);
  ASSERT_FALSE(emblem.empty());
  EXPECT_EQ(emblem[0].texture, "endure.tga");
  EXPECT_FLOAT_EQ(emblem[0].width, 9.0F);
  EXPECT_FLOAT_EQ(emblem[0].color[3], 1.0F);
  EXPECT_EQ(buff_finish_frame(stepped, 200), std::optional<int>{75});  // frame 120
}

TEST(EnhanceEffect, TenStreaksAndTheOneALongFrameLoses) {
  EnhanceEffect stepped(kBuffSpot);
  buff_step(stepped, 47);
  EXPECT_EQ(harness::draws_of<Cylinder>(stepped).size(), 1U);
  buff_step(stepped, 1);
  EXPECT_EQ(stepped.streaks().size(), 10U);
  buff_step(stepped, 12);
  EXPECT_EQ(stepped.streaks().size(), 7U);  // frames 15 to 45
  EXPECT_TRUE(harness::draws_of<Cylinder>(stepped).empty());

  EnhanceEffect jumped(kBuffSpot);
  buff_step(jumped, 40);
  jumped.update(harness::frame_context(20.0F / 60.0F));
  EXPECT_EQ(jumped.streaks().size(), 6U);  // frames 15 to 40

  EnhanceEffect early(kBuffSpot);
  buff_step(early, 10);
  const auto rising = harness::draws_of<Cylinder>(early);
  ASSERT_EQ(rising.size(), 1U);
  // Both edges at 128/255, read where the renderer reads them.
  EXPECT_FLOAT_EQ(rising[0].color[3], 0.5019608F);
  EXPECT_FLOAT_EQ(rising[0].top_alpha, 0.5019608F);
  EXPECT_NEAR(rising[0].height, 20.0F - 11.0F * 0.027777778F * 10.0F * 0.5F, 1e-4F);
  EXPECT_EQ(rising[0].segments, 24U);
  EXPECT_EQ(buff_finish_frame(early, 200), std::optional<int>{88});  // frame 98
}

TEST(BlessingEffect, AngelsShowFromTheirSpawnFrameFor120Frames) {
  BlessingEffect blessing(kBuffSpot);
  const auto angels_shown = [&blessing] {
    std::size_t n = 0;
    for (const auto& sprite : harness::draws_of<SpriteParticle>(blessing)) {
      if (sprite.sprite == "data/sprite/이팩트/축복") ++n;
    }
    return n;
  };
  struct Case {
    int frame;
    std::size_t angels;
  };
  const Case cases[] = {{1, 1}, {3, 2}, {4, 2}, {10, 4}, {119, 4}, {120, 3}, {128, 1}, {129, 0}};
  int at = 0;
  for (const Case& c : cases) {
    buff_step(blessing, c.frame - at);
    at = c.frame;
    EXPECT_EQ(angels_shown(), c.angels) << c.frame;
    EXPECT_EQ(harness::draws_of<GroundDisc>(blessing).size(), c.frame < 120 ? 1U : 0U);
  }
  EXPECT_EQ(blessing.angels().size(), 4U);
  EXPECT_EQ(buff_finish_frame(blessing, 200), std::optional<int>{200 - 129});
}

TEST(SoullinkEffect, LightSwingsToRestAt359AndFadesAfter170) {
  SoullinkEffect link(kBuffSpot);
  BeginAsuraEffect letters = BeginAsuraEffect::soul_link(kBuffSpot);
  int letters_end = 0;
  while (!letters.update(harness::frame_context(kOneFrame))) ++letters_end;
  ++letters_end;

  std::optional<int> finished_at;
  float previous_angle = 0.0F;
  for (int frame = 1; frame <= 1000 && !finished_at; ++frame) {
    if (link.update(harness::frame_context(kOneFrame))) finished_at = frame;
    EXPECT_GE(link.angle_deg(), previous_angle);
    EXPECT_LE(link.angle_deg(), 359.0F);
    previous_angle = link.angle_deg();
    if (frame == 10) {
      EXPECT_FLOAT_EQ(link.alpha(), 200.0F);
    }
    if (frame == 160) {
      EXPECT_FLOAT_EQ(link.angle_deg(), 359.0F);
      const auto light = harness::draws_of<Billboard>(link);
      ASSERT_FALSE(light.empty());
      EXPECT_EQ(light.back().texture, "whitelight.tga");
      EXPECT_NEAR(light.back().position[0], kBuffSpot[0] + 0.2F * (359.0F / 6.0F - 30.0F), 1e-4F);
    }
  }
  EXPECT_EQ(finished_at, std::optional<int>{std::max(letters_end, 210)});
}

}  // namespace
}  // namespace kelvanor::effects::buff_kinds_test
