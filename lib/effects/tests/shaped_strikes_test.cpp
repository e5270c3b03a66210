#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/attack_energy.hpp"
#include "kinds/bowling_bash.hpp"
#include "kinds/cartrevolution.hpp"
#include "kinds/pierce.hpp"
#include "kinds/sonicblowhit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelvanor::effects::shaped_strikes_test {
namespace {

constexpr float kTol = 1e-4F;

FrameContext frame_of(float dt, std::optional<float> facing = std::nullopt) {
  FrameContext context;
  context.dt = dt;
  context.owner_facing = facing;
  return context;
}

void expect_near3(const Float3& actual, const Float3& expected, float tol = kTol) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tol) << "axis " << c;
}

// Level 3 at 3.75 frames an update (exact in single precision): cone k comes
// with the first update at or past frame 20k, the second and third with
// eight sparks each, forward and falling back.
TEST(PierceEffect, LevelThreeConesEveryTwentyFramesWithSixteenSparks) {
  PierceEffect pierce(Float3{0.0F, 0.0F, -10.0F}, Float3{0.0F, 0.0F, 0.0F}, 3);
  std::set<float> cone_starts;
  std::vector<std::size_t> spawn_updates;
  std::size_t sparks_made = 0;
  std::optional<std::size_t> finished_at;
  for (std::size_t n = 0; n < 30; ++n) {
    const std::uint8_t before = pierce.spawned();
    const bool finished = pierce.update(frame_of(n == 0 ? 0.0F : 0.0625F));
    if (finished && !finished_at) finished_at = n;
    for (const auto& cone : pierce.cones()) cone_starts.insert(cone.start);
    if (pierce.spawned() != before) {
      spawn_updates.push_back(n);
      const float start = 20.0F * static_cast<float>(before);
      for (const auto& spark : pierce.sparks()) sparks_made += spark.start == start ? 1U : 0U;
    }
  }
  EXPECT_EQ(cone_starts, (std::set<float>{0.0F, 20.0F, 40.0F}));
  // Frames 0, 22.5 and 41.25.
  EXPECT_EQ(spawn_updates, (std::vector<std::size_t>{0, 6, 11}));
  EXPECT_EQ(sparks_made, 16U);
  // Frame 82.5 is not yet 85; 86.25 is.
  EXPECT_EQ(finished_at, std::optional<std::size_t>{23});
}

TEST(PierceEffect, FinishesAtItsLevelsFramesAndCapsTheLevelAtTen) {
  struct Row {
    std::uint8_t level;
    std::uint8_t levels;
    float dt_alive;  // seconds in one update
    float dt_finished;
  };
  const Row rows[] = {
      {0, 0, 0.40625F, 0.4375F},  // frames 24.375 and 26.25 against 25
      {1, 1, 0.734375F, 0.75F},   // 44.0625 and 45
      {10, 10, 3.6875F, 3.75F},   // 221.25 and 225
      {200, 10, 3.6875F, 3.75F},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.level));
    PierceEffect alive(Float3{}, Float3{}, row.level);
    EXPECT_EQ(alive.levels(), row.levels);
    EXPECT_FALSE(alive.update(frame_of(row.dt_alive)));
    PierceEffect done(Float3{}, Float3{}, row.level);
    EXPECT_TRUE(done.update(frame_of(row.dt_finished)));
    EXPECT_EQ(done.spawned(), row.levels);
  }
  PierceEffect none(Float3{}, Float3{}, 0);
  none.update(frame_of(0.0F));
  EXPECT_TRUE(none.cones().empty());
  EXPECT_TRUE(harness::draws_of<Cylinder>(none).empty());
}

// An origin straight above the target gives angle 0: the cones move toward
// +z, the forward sparks fly toward +z and the falling ones back.
TEST(PierceEffect, OriginAboveTheTargetThrustsTowardPlusZ) {
  PierceEffect pierce(Float3{5.0F, -30.0F, 7.0F}, Float3{5.0F, 0.0F, 7.0F}, 2);
  EXPECT_EQ(pierce.angle(), 0.0F);
  pierce.update(frame_of(0.0F));
  pierce.update(frame_of(0.0625F));  // frame 3.75
  const auto cones = harness::draws_of<Cylinder>(pierce);
  ASSERT_EQ(cones.size(), 1U);
  // d = (3.75 - 3.75 × 4.75 / 60) × 0.7
  expect_near3(cones[0].position, {5.0F, -10.0F, 7.0F + 2.4171875F});
  EXPECT_EQ(cones[0].texture, "ring_yellow.tga");
  EXPECT_EQ(cones[0].bottom_radius, 6.0F);
  EXPECT_EQ(cones[0].top_radius, 11.0F);
  EXPECT_EQ(cones[0].height, 2.5F);
  EXPECT_EQ(cones[0].segments, 10U);
  EXPECT_EQ(cones[0].tilt_x, 1.5707964F);
  EXPECT_EQ(cones[0].tilt_z, 0.0F);
  EXPECT_EQ(cones[0].color[3], 1.0F);
  EXPECT_EQ(cones[0].top_alpha, 1.0F);

  pierce.update(frame_of(0.3125F));  // frame 22.5: the second cone and its sparks
  ASSERT_EQ(pierce.sparks().size(), 8U);
  for (std::size_t i = 0; i < 8; ++i) {
    const auto& spark = pierce.sparks()[i];
    EXPECT_EQ(spark.falls, i >= 4);
    if (spark.falls) {
      EXPECT_LT(spark.velocity[2], 0.0F) << i;
    } else {
      EXPECT_GT(spark.velocity[2], 0.0F) << i;
    }
  }
  // The second cone, 2.5 frames in, is wider by 2; the first has faded to
  // half at frame 11.25 and is gone at 15.
  const auto later = harness::draws_of<Cylinder>(pierce);
  ASSERT_EQ(later.size(), 1U);
  EXPECT_EQ(later[0].bottom_radius, 8.0F);
  EXPECT_EQ(harness::draws_of<SpriteParticle>(pierce).size(), 8U);

  PierceEffect fading(Float3{}, Float3{}, 1);
  fading.update(frame_of(0.0F));
  fading.update(frame_of(0.1875F));  // frame 11.25
  const auto half = harness::draws_of<Cylinder>(fading);
  ASSERT_EQ(half.size(), 1U);
  EXPECT_NEAR(half[0].color[3], 0.5F, 1e-6F);
  EXPECT_NEAR(half[0].top_alpha, 0.5F, 1e-6F);
}

TEST(SonicBlowHitEffect, ThrustsOneConeAwayFromTheSourceForTwelveFrames) {
  SonicBlowHitEffect hit(Float3{-10.0F, 0.0F, 0.0F}, Float3{0.0F, 2.0F, 0.0F});
  EXPECT_FALSE(hit.update(frame_of(0.125F)));  // frame 7.5
  const auto cones = harness::draws_of<Cylinder>(hit);
  ASSERT_EQ(cones.size(), 1U);
  // d = (7.5 - 7.5 × 8.5 / 48) × 0.4 along +x; alpha 1 - 1.5 / 6.
  expect_near3(cones[0].position, {2.46875F, -8.0F, 0.0F});
  EXPECT_EQ(cones[0].texture, "magic_red.tga");
  EXPECT_NEAR(cones[0].color[3], 0.75F, 1e-6F);
  EXPECT_NEAR(cones[0].top_alpha, 0.75F, 1e-6F);
  EXPECT_NEAR(cones[0].tilt_z, -1.5707964F, 1e-6F);
  EXPECT_EQ(cones[0].bottom_radius, 4.0F);
  EXPECT_EQ(cones[0].top_radius, 7.0F);
  EXPECT_FALSE(hit.update(frame_of(0.0625F)));   // 11.25
  EXPECT_TRUE(hit.update(frame_of(0.015625F)));  // 12.1875
  EXPECT_TRUE(harness::draws_of<Cylinder>(hit).empty());

  const SonicBlowHitEffect in_place(Float3{1.0F, 1.0F, 1.0F});
  EXPECT_EQ(in_place.angle(), 0.0F);
  EXPECT_EQ(in_place.position(), (Float3{1.0F, -9.0F, 1.0F}));
}

TEST(BowlingBashEffect, GroundRingAndTwoTiltedRingsAtFrameSevenAndAHalf) {
  BowlingBashEffect bash(Float3{0.0F, 0.0F, 10.0F}, Float3{0.0F, 0.0F, 0.0F});
  EXPECT_FALSE(bash.update(frame_of(0.125F)));
  const auto discs = harness::draws_of<GroundDisc>(bash);
  ASSERT_EQ(discs.size(), 1U);
  EXPECT_NEAR(discs[0].radius, 8.0F + 5.25F - 0.011666667F * 7.5F * 8.5F / 2.0F, 1e-4F);
  EXPECT_EQ(discs[0].width, 4.0F);
  EXPECT_EQ(discs[0].color[3], 0.1764706F);
  EXPECT_EQ(discs[0].blend, DrawBlend{DrawBlend::Additive{}});
  const auto rings = harness::draws_of<Cylinder>(bash);
  ASSERT_EQ(rings.size(), 2U);
  // q = -0.03 × 7.5 × 8.5 / 2 for the first; the second is 2.5 frames in.
  EXPECT_NEAR(rings[0].bottom_radius, 5.79375F, 1e-5F);
  EXPECT_NEAR(rings[0].top_radius, 10.79375F, 1e-5F);
  EXPECT_EQ(rings[0].tilt_z, 0.0F);
  EXPECT_EQ(rings[0].color[3], 0.9411765F);
  EXPECT_NEAR(rings[1].tilt_z, 1.7453293F, 1e-6F);
  EXPECT_EQ(rings[1].color[3], 0.8039216F);
  EXPECT_EQ(rings[1].segments, 24U);

  BowlingBashEffect ends(Float3{});
  EXPECT_FALSE(ends.update(frame_of(2.4375F)));
  EXPECT_TRUE(ends.update(frame_of(0.0625F)));
}

TEST(CartRevolutionEffect, DrawsNothingAtFrameSevenAndTheFirstWaveJustAfter) {
  const float at_seven = 7.0F / 60.0F;
  ASSERT_EQ(at_seven * 60.0F, 7.0F);
  CartRevolutionEffect cart(Float3{1.0F, 2.0F, 3.0F});
  EXPECT_FALSE(cart.update(frame_of(at_seven)));
  EffectDrawList at_frame_seven;
  cart.collect_draws(at_frame_seven, {});
  EXPECT_TRUE(at_frame_seven.front.empty());
  EXPECT_EQ(cart.str_overlay(), std::optional<std::string>("CartRevolution"));

  cart.update(frame_of(0.001F));
  const auto rings = harness::draws_of<GroundDisc>(cart);
  const auto domes = harness::draws_of<Sphere>(cart);
  ASSERT_EQ(rings.size(), 1U);
  ASSERT_EQ(domes.size(), 1U);
  EXPECT_GT(rings[0].radius, 0.0F);
  EXPECT_EQ(rings[0].bucket_flag, 1U);
  EXPECT_EQ(rings[0].texture, "ring_yellow.tga");
  EXPECT_EQ(domes[0].texture, "대폭발.tga");
  EXPECT_EQ(domes[0].bucket_flag, 1U);

  // Frame 22.5: both waves, the first 15.5 frames in, the second 2.5.
  CartRevolutionEffect both(Float3{});
  both.update(frame_of(0.375F));
  const auto two = harness::draws_of<GroundDisc>(both);
  ASSERT_EQ(two.size(), 2U);
  const float tau = 15.5F;
  EXPECT_NEAR(two[0].radius, 1.75F * tau - 0.04375F * tau * (tau + 1.0F) / 2.0F, 1e-4F);
  EXPECT_EQ(two[0].width, 5.0F);
  EXPECT_NEAR(two[0].color[3], 0.7058824F * (20.0F - tau) / 15.0F, 1e-6F);
  const auto two_domes = harness::draws_of<Sphere>(both);
  ASSERT_EQ(two_domes.size(), 2U);
  EXPECT_NEAR(two_domes[1].start_angle, 7.5F * 0.017453292F, 1e-6F);

  CartRevolutionEffect ends(Float3{});
  EXPECT_FALSE(ends.update(frame_of(4.9375F)));
  EXPECT_TRUE(ends.update(frame_of(0.0625F)));
}

// The dome gains 5 a tick up to 120 (24 ticks) and finishes at three seconds;
// one frame of 1/60 s is one tick exactly.
TEST(HalfSphereEffect, ReachesFullAlphaAfterTwentyFourTicksAndEndsAtThreeSeconds) {
  HalfSphereEffect dome(Float3{});
  for (int tick = 1; tick <= 60; ++tick) {
    dome.update(frame_of(1.0F / 60.0F));
    ASSERT_EQ(dome.dome().ticks, static_cast<std::uint32_t>(tick));
    EXPECT_EQ(dome.dome().alpha, std::min(5.0F * static_cast<float>(tick), 120.0F)) << tick;
  }
  const auto spheres = harness::draws_of<Sphere>(dome);
  ASSERT_EQ(spheres.size(), 1U);
  EXPECT_EQ(spheres[0].color[3], 120.0F / 255.0F);
  EXPECT_EQ(spheres[0].start_angle, 3.1415927F);
  EXPECT_EQ(spheres[0].sweep, 3.1415927F);

  HalfSphereEffect ends(Float3{});
  EXPECT_FALSE(ends.update(frame_of(2.9375F)));
  EXPECT_TRUE(ends.update(frame_of(0.0625F)));
}

// Several ticks run in one large update, and an update that crosses no
// whole frame runs none; past tick 50 the alpha stays where it is.
TEST(HalfSphereEffect, LargeStepsRunSeveralTicksAndSmallOnesNone) {
  HalfSphereEffect dome(Float3{});
  dome.update(frame_of(0.125F));  // 7.5 frames
  EXPECT_EQ(dome.dome().ticks, 7U);
  EXPECT_EQ(dome.dome().alpha, 35.0F);
  dome.update(frame_of(1.0F / 128.0F));  // 7.96875
  EXPECT_EQ(dome.dome().ticks, 7U);
  dome.update(frame_of(1.0F / 128.0F));  // 8.4375
  EXPECT_EQ(dome.dome().ticks, 8U);
  EXPECT_EQ(dome.dome().alpha, 40.0F);
  dome.update(frame_of(0.75F));  // 53.4375: the alpha stopped at 120 by tick 24
  EXPECT_EQ(dome.dome().ticks, 53U);
  EXPECT_EQ(dome.dome().alpha, 120.0F);
}

// Without a facing the dome stands at 270 degrees (4.712389 rad); a facing
// turns it with the unit.
TEST(HalfSphereEffect, DomeStandsOnTheFacingSide) {
  struct Row {
    std::optional<float> facing;
    Float3 centre;
  };
  const Row rows[] = {
      {std::nullopt, {10.0F, 14.0F, 30.0F - 3.75F}},
      {0.0F, {10.0F, 14.0F, 30.0F - 3.75F}},
      {1.5707964F, {10.0F + 3.75F, 14.0F, 30.0F}},
      {3.1415927F, {10.0F, 14.0F, 30.0F + 3.75F}},
  };
  for (const Row& row : rows) {
    HalfSphereEffect dome(Float3{10.0F, 20.0F, 30.0F});
    dome.update(frame_of(1.0F / 60.0F, row.facing));
    const auto spheres = harness::draws_of<Sphere>(dome);
    ASSERT_EQ(spheres.size(), 1U);
    expect_near3(spheres[0].center, row.centre);
  }
  HalfSphereEffect unfaced(Float3{});
  unfaced.update(frame_of(1.0F / 60.0F));
  const auto sphere = harness::draws_of<Sphere>(unfaced).at(0);
  EXPECT_EQ(sphere.center[0], 3.75F * std::cos(4.712389F));
  EXPECT_EQ(sphere.center[2], 3.75F * std::sin(4.712389F));
}

// After one tick the funnels have alpha 5 and the two spinning ones have
// turned a degree; the still one at 90 degrees opens from (-3.6, -3.6,
// -2.25) beside the dome to (-10.8, -3.6, 45) behind it.
TEST(AttackEnergyEffect, FunnelsOpenAwayFromTheDomeAndTheEffectEndsAtThreeSeconds) {
  AttackEnergyEffect energy(Float3{});
  energy.update(frame_of(1.0F / 60.0F));
  EXPECT_EQ(energy.funnels()[0].angle, 1.0F);
  EXPECT_EQ(energy.funnels()[2].angle, 90.0F);
  EffectDrawList list;
  energy.collect_draws(list, {});
  ASSERT_EQ(list.front.size(), 1U + 4U * 20U);
  ASSERT_TRUE(std::holds_alternative<Sphere>(list.front[0]));
  const auto& quad = std::get<WorldQuad>(list.front[1 + 2 * 20]);
  expect_near3(quad.corners[0], {-3.6F, -3.6F, -2.25F});
  expect_near3(quad.corners[3], {-10.8F, -3.6F, 45.0F});
  EXPECT_EQ(quad.texture, "ring_blue.tga");
  EXPECT_EQ(quad.color[3], 5.0F / 255.0F);
  EXPECT_EQ(quad.blend, DrawBlend{DrawBlend::Additive{}});

  for (int tick = 2; tick <= 30; ++tick) energy.update(frame_of(1.0F / 60.0F));
  EXPECT_EQ(energy.funnels()[3].alpha, 40.0F);
  EXPECT_EQ(energy.funnels()[1].angle, 75.0F);

  AttackEnergyEffect ends(Float3{});
  EXPECT_FALSE(ends.update(frame_of(2.9375F)));
  EXPECT_TRUE(ends.update(frame_of(0.0625F)));
}

}  // namespace
}  // namespace kelvanor::effects::shaped_strikes_test
