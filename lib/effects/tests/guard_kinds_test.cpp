#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/defender.hpp"
#include "kinds/guard.hpp"
#include "kinds/gumgang.hpp"
#include "kinds/gumgang2.hpp"
#include "kinds/providence.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvanor::effects::guard_kinds_test {
namespace {

using models::enums::EffectId;

constexpr Float3 kGuardSpot{-20.0F, -2.0F, 44.0F};

void guard_frames(Effect& effect, float frames) {
  effect.update(harness::frame_context(frames / 60.0F));
}

TEST(DefenderEffect, TicksOncePerWholeFrameUpTo200) {
  DefenderEffect effect(kGuardSpot, "ring_black.tga");
  // Before the first tick every wall is invisible.
  EXPECT_TRUE(harness::draws_of<RadialRing>(effect).empty());
  guard_frames(effect, 10.0F);
  EXPECT_EQ(effect.ticks_done(), 10U);
  EXPECT_EQ(effect.rings().slots[0].age, 10U);
  EXPECT_FLOAT_EQ(effect.rings().slots[0].start_angle, 190.0F);
  EXPECT_FLOAT_EQ(effect.rings().slots[1].start_angle, 290.0F);
  EXPECT_NEAR(effect.rings().slots[0].alpha, 10.0F / 255.0F, 1e-6F);
  // Half frames add up to whole ticks.
  guard_frames(effect, 0.5F);
  EXPECT_EQ(effect.ticks_done(), 10U);
  guard_frames(effect, 0.5F);
  EXPECT_EQ(effect.ticks_done(), 11U);
  EXPECT_TRUE(effect.update(harness::frame_context(239.0F / 60.0F)));
  EXPECT_EQ(effect.ticks_done(), 200U);
  EXPECT_EQ(effect.rings().slots[3].age, 200U);
}

TEST(DefenderEffect, WallsRiseHoldAndFade) {
  DefenderEffect effect(kGuardSpot, "ring_yellow.tga");
  guard_frames(effect, 1.0F);
  auto rings = harness::draws_of<RadialRing>(effect);
  ASSERT_EQ(rings.size(), 4U);
  EXPECT_NEAR(rings[0].color[3], 1.0F / 255.0F, 1e-7F);
  EXPECT_EQ(rings[0].texture, "ring_yellow.tga");
  EXPECT_FLOAT_EQ(rings[0].tilt, 1.5707964F);
  EXPECT_EQ(rings[0].segments, 20U);
  EXPECT_FLOAT_EQ(rings[0].height, 0.9F);
  // Slot 0 at age 1: pulse 1 + 0.3 sin(1 degree); the arch peaks at k = 10.
  const float pulse = 1.0F + 0.3F * std::sin(1.0F * 0.017453292F);
  EXPECT_NEAR(rings[0].height_profile[10], 40.0F * pulse, 1e-4F);
  EXPECT_NEAR(rings[0].height_profile[0], 0.0F, 1e-6F);
  guard_frames(effect, 99.0F);
  rings = harness::draws_of<RadialRing>(effect);
  EXPECT_NEAR(rings[0].color[3], 80.0F / 255.0F, 1e-6F);
  guard_frames(effect, 80.0F);  // age 180: the first fading tick
  rings = harness::draws_of<RadialRing>(effect);
  EXPECT_NEAR(rings[0].color[3], 75.0F / 255.0F, 1e-6F);
  guard_frames(effect, 20.0F);
  EXPECT_TRUE(harness::draws_of<RadialRing>(effect).empty());
}

TEST(Gumgang2Effect, ConesLeanOutToThirtyDegreesAndWiden) {
  Gumgang2Effect effect(kGuardSpot);
  guard_frames(effect, 5.0F);
  auto cones = harness::draws_of<Cylinder>(effect);
  ASSERT_EQ(cones.size(), 4U);
  EXPECT_NEAR(cones[0].color[3], 100.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(cones[0].top_alpha, 100.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(cones[2].bottom_radius, 2.2F + 0.5F, 1e-5F);
  EXPECT_NEAR(cones[0].height, 7.0F * std::sin(75.0F * 0.017453292F), 1e-4F);
  EXPECT_NEAR(cones[1].start_angle, (15.0F + 90.0F) * 0.017453292F, 1e-5F);
  EXPECT_EQ(cones[0].segments, 24U);
  for (const float to : {50.0F, 90.0F}) {
    guard_frames(effect, to - (to == 50.0F ? 5.0F : 50.0F));
    EXPECT_FLOAT_EQ(effect.rings().slots[0].param_a, 30.0F) << to;
    cones = harness::draws_of<Cylinder>(effect);
    ASSERT_EQ(cones.size(), 4U);
    EXPECT_NEAR(cones[3].top_radius - cones[3].bottom_radius, 7.0F * std::cos(30.0F * 0.017453292F),
                1e-4F);
  }
  EXPECT_NEAR(cones[0].color[3], (200.0F - 160.0F) / 255.0F, 1e-5F);
  EXPECT_TRUE(effect.update(harness::frame_context(20.0F / 60.0F)));
}

TEST(ProvidenceEffect, FadesInHoldsAndFadesOut) {
  struct Case {
    float frame;
    float alpha;
  };
  for (const Case& c :
       {Case{7.0F, 60.0F / 255.0F}, Case{14.0F, 120.0F / 255.0F}, Case{170.0F, 120.0F / 255.0F},
        Case{185.0F, 60.0F / 255.0F}, Case{200.0F, 0.0F}}) {
    ProvidenceEffect effect(kGuardSpot);
    guard_frames(effect, c.frame);
    const auto rings = harness::draws_of<RadialRing>(effect);
    EXPECT_EQ(effect.str_overlay(), std::optional<std::string>("providence"));
    if (c.alpha == 0.0F) {
      EXPECT_TRUE(rings.empty());
      continue;
    }
    ASSERT_EQ(rings.size(), 4U) << c.frame;
    EXPECT_NEAR(rings[2].color[3], c.alpha, 1e-5F) << c.frame;
    EXPECT_FLOAT_EQ(rings[3].radius, 7.5F);
    EXPECT_NEAR(rings[1].start_angle, c.frame * 1.5F * 0.017453292F + 1.5707964F, 1e-4F);
    EXPECT_EQ(rings[0].height_profile[7], 120.0F);
  }
}

TEST(GuardEffect, DomeTimelineGrowthAndEnd) {
  struct Case {
    float frame;
    float alpha;
    float outer_radius;  // of the third layer
  };
  const GuardParams& params = *guard_params(EffectId::Guard);
  for (const Case& c : {Case{0.0F, 20.0F / 255.0F, 8.2F}, Case{25.0F, 100.0F / 255.0F, 8.2F},
                        Case{30.0F, 70.0F / 255.0F, 8.7F}, Case{41.0F, 4.0F / 255.0F, 9.8F}}) {
    GuardEffect effect(Float3{0.0F, 0.0F, 0.0F}, params);
    EXPECT_FALSE(effect.update(harness::frame_context((c.frame + 0.5F) / 60.0F)));
    ASSERT_EQ(effect.frame(), static_cast<std::uint32_t>(c.frame));
    const auto quads = harness::draws_of<WorldQuad>(effect);
    ASSERT_EQ(quads.size(), 45U);
    EXPECT_NEAR(quads[0].color[3], c.alpha, 1e-6F) << c.frame;
    // Middle tier (level), middle column (azimuth 270 - 90 + 90 = 270
    // degrees): the third layer's centre sits straight out along -z.
    const WorldQuad& q = quads[(5 + 2) * 3 + 2];
    const float cz = (q.corners[0][2] + q.corners[2][2]) * 0.5F;
    EXPECT_NEAR(cz, -c.outer_radius, 1e-4F) << c.frame;
    EXPECT_EQ(q.texture, "guardK2.tga");
    EXPECT_EQ(quads[0].texture, "guardK.tga");
  }
  GuardEffect ended(kGuardSpot, params);
  EXPECT_TRUE(ended.update(harness::frame_context(42.5F / 60.0F)));
}

TEST(GuardEffect, FacesTheUnitsFrontAndFlashesWhenAsked) {
  GuardEffect effect(Float3{0.0F, 0.0F, 0.0F}, *guard_params(EffectId::Guard));
  harness::EffectRunOptions options;
  options.owner_facing = 1.5707964F;  // 90 degrees: the dome turns to 360
  const auto frames = harness::run_effect_frames(effect, {0.5F / 60.0F}, options);
  const auto& quads = frames[0].draws.front;
  const auto& q = std::get<WorldQuad>(quads[(5 + 2) * 3 + 2]);
  EXPECT_NEAR((q.corners[0][0] + q.corners[2][0]) * 0.5F, 8.2F, 1e-3F);
  EXPECT_FALSE(frames[0].body_tint.has_value());

  for (const std::uint32_t frame : {9U, 10U, 11U, 20U, 30U, 32U}) {
    GuardEffect at(kGuardSpot, *guard_params(EffectId::Guard2));
    at.update(harness::frame_context((static_cast<float>(frame) + 0.5F) / 60.0F));
    EXPECT_EQ(at.body_tint().has_value(), frame >= 10U && frame <= 30U && frame % 2U == 0U)
        << frame;
  }
}

TEST(GumGangEffect, FlamesFadeFirstAndAreReborn) {
  const GumGangParams& params = *gumgang_params(EffectId::Gumgang);
  GumGangEffect effect(kGuardSpot, params);
  ASSERT_EQ(effect.flames().size(), 4U);
  for (const auto& flame : effect.flames()) {
    EXPECT_EQ(flame.age, 10.0F);
    EXPECT_LE(flame.texture, 4U);
    EXPECT_GE(flame.height, -11.0F);
    EXPECT_LE(flame.height, -3.0F);
  }
  const std::uint32_t seed = effect.flames()[0].seed;
  for (int frame = 1; frame <= 4; ++frame) {
    guard_frames(effect, 1.0F);
    EXPECT_FLOAT_EQ(effect.flames()[0].alpha, 70.0F - 12.0F * static_cast<float>(frame));
  }
  guard_frames(effect, 1.0F);  // 70 - 60 = 10, below 12: reborn
  const auto& reborn = effect.flames()[0];
  EXPECT_EQ(reborn.age, 0.0F);
  EXPECT_EQ(reborn.alpha, 0.0F);
  EXPECT_EQ(reborn.seed, seed * 0xAF490A95U + 0xD1CCF6E9U);
  EXPECT_FLOAT_EQ(effect.flames()[1].alpha, 130.0F - 60.0F);
  guard_frames(effect, 1.0F);  // young flames brighten again
  EXPECT_FLOAT_EQ(effect.flames()[0].alpha, 25.0F);
}

TEST(GumGangEffect, PiecesDrawPerFlameAndOnlyTheNpcFlamesEnd) {
  GumGangEffect effect(kGuardSpot, *gumgang_params(EffectId::Doublegumgang));
  EXPECT_EQ(effect.flames().size(), 8U);
  EffectView view;
  view.eye = {0.0F, -50.0F, -80.0F};
  guard_frames(effect, 8.0F);
  const auto boards = harness::draws_of<Billboard>(effect, view);
  ASSERT_EQ(boards.size() % 3U, 0U);
  ASSERT_FALSE(boards.empty());
  EXPECT_FLOAT_EQ(boards[2].width, 2.0F * 2.0F * 1.4142135F * 0.7F);
  EXPECT_EQ(boards[0].texture.substr(0, 5), "super");
  EXPECT_NEAR(
      std::hypot(boards[0].position[0] - kGuardSpot[0], boards[0].position[2] - kGuardSpot[2]),
      2.8F, 1e-4F);
  EXPECT_FALSE(effect.update(harness::frame_context(10000.0F)));

  GumGangEffect npc(kGuardSpot, *gumgang_params(EffectId::Gumgangnpc));
  EXPECT_FALSE(npc.update(harness::frame_context(89.0F / 60.0F)));
  EXPECT_TRUE(npc.update(harness::frame_context(1.0F / 60.0F)));
}

}  // namespace
}  // namespace kelvanor::effects::guard_kinds_test
