#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/bottom_magnus.hpp"
#include "kinds/bottom_sanctuary_pillar.hpp"
#include "kinds/grimtooth_atk.hpp"
#include "kinds/icewall.hpp"
#include "kinds/mappillar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace kelvanor::effects::wall_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kWallSpot{-37.5F, -4.0F, 120.25F};

// Whether `actual` is within one unit in the last place of `expected`.
bool within_one_ulp(float actual, float expected) {
  const float ulp = std::nextafter(std::abs(expected), std::numeric_limits<float>::infinity()) -
                    std::abs(expected);
  return std::abs(actual - expected) <= ulp;
}

// --- IceWallEffect ---

TEST(IceWallEffect, BladesRiseOnlyForTheFirstThirdOfASecond) {
  IceWallEffect wall(kWallSpot);
  const auto start = wall.blades();
  EXPECT_FALSE(wall.update(frame_context(0.25F)));
  EXPECT_FALSE(wall.update(frame_context(0.25F)));
  for (std::size_t i = 0; i < 3; ++i) {
    const icewall::Blade& blade = wall.blades()[i];
    for (std::size_t c = 0; c < 3; ++c) {
      const float expected = start[i].position[c] + start[i].velocity[c] * 0.33333334F;
      EXPECT_TRUE(within_one_ulp(blade.position[c], expected))
          << "blade " << i << " coordinate " << c << ": " << blade.position[c] << " against "
          << expected;
    }
    // Nearly straight up, 3.6 units in the third of a second.
    EXPECT_NEAR(std::hypot(start[i].velocity[0], start[i].velocity[1], start[i].velocity[2]), 10.8F,
                1e-4F);
    EXPECT_LT(start[i].velocity[1], -10.7F);
  }
  // Later updates leave them standing.
  const auto risen = wall.blades();
  const auto frames = run_effect_frames(wall, repeated_dt(120, 0.1F));
  EXPECT_EQ(wall.blades(), risen);
  EXPECT_FALSE(harness::first_finished_frame(frames).has_value());
}

TEST(IceWallEffect, BladesComeFromTheSpot) {
  const IceWallEffect a(kWallSpot);
  const IceWallEffect b(kWallSpot);
  EXPECT_EQ(a.blades(), b.blades());
  const IceWallEffect elsewhere({kWallSpot[0] + 1.0F, kWallSpot[1], kWallSpot[2]});
  EXPECT_NE(elsewhere.blades()[0].horn_heading, a.blades()[0].horn_heading);

  const Float3 spots[] = {kWallSpot, {0.0F, 0.0F, 0.0F}, {250.5F, -1.0F, -3.25F}};
  for (const Float3& spot : spots) {
    const IceWallEffect wall(spot);
    const auto& blades = wall.blades();
    // The middle blade stands on the spot; the outer two at most one unit
    // along z from it.
    EXPECT_EQ(blades[1].position, spot);
    for (const icewall::Blade& blade : blades) {
      EXPECT_EQ(blade.position[0], spot[0]);
      EXPECT_EQ(blade.position[1], spot[1]);
      EXPECT_LE(std::abs(blade.position[2] - spot[2]), 1.0F);
      EXPECT_GE(blade.horn_heading, 0.0F);
      EXPECT_LT(blade.horn_heading, 360.0F);
      EXPECT_GE(blade.horn_elevation, 87.0F);
      EXPECT_LT(blade.horn_elevation, 93.0F);
    }
  }
}

TEST(IceWallEffect, DrawsOneIceHornPerBlade) {
  IceWallEffect wall(kWallSpot);
  wall.update(frame_context(0.1F));
  const auto horns = draws_of<QuadHorn>(wall);
  ASSERT_EQ(horns.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const icewall::Blade& blade = wall.blades()[i];
    EXPECT_EQ(horns[i], (QuadHorn{{1.0F, 1.0F, 1.0F, 200.0F / 255.0F},
                                  "ice.tga",
                                  blade.position,
                                  1.4F,
                                  16.0F,
                                  blade.horn_elevation,
                                  blade.horn_heading,
                                  DrawBlend::Additive{}}));
  }
}

// --- GrimToothAtkEffect ---

TEST(GrimToothAtkEffect, StoneBladesMoveASixthOfASecondThenFadeAndFinish) {
  GrimToothAtkEffect strike(kWallSpot);
  const auto start = strike.blades();
  const float dx[] = {0.0F, 3.0F, -3.0F};
  const float dz[] = {-3.0F, 1.5F, 1.5F};
  const float angle[] = {0.0F, 240.0F, 120.0F};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(start[i].position,
              (Float3{kWallSpot[0] + dx[i], kWallSpot[1], kWallSpot[2] + dz[i]}));
    EXPECT_EQ(start[i].angle, angle[i]);
    EXPECT_EQ(start[i].velocity[1], -11.840126F);
    EXPECT_NEAR(std::hypot(start[i].velocity[0], start[i].velocity[2]), 0.34202015F * 12.6F, 1e-5F);
  }
  EXPECT_FALSE(strike.update(frame_context(0.1F)));
  EXPECT_FALSE(strike.update(frame_context(0.1F)));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(strike.blades()[i].position[1], kWallSpot[1] + start[i].velocity[1] * 0.16666667F,
                1e-5F);
  }
  const auto moved = strike.blades();
  EXPECT_FALSE(strike.update(frame_context(1.9F)));  // 2.1 s
  EXPECT_EQ(strike.blades(), moved);
  EXPECT_EQ(strike.fade(), 1.0F);
  const auto horns = draws_of<QuadHorn>(strike);
  ASSERT_EQ(horns.size(), 3U);
  EXPECT_EQ(horns[1], (QuadHorn{{1.0F, 1.0F, 1.0F, 1.0F},
                                "stone.bmp",
                                moved[1].position,
                                0.7F,
                                15.0F,
                                70.0F,
                                240.0F,
                                DrawBlend::Alpha{}}));
  EXPECT_FALSE(strike.update(frame_context(0.2333333F)));  // about 2.333 s: half faded
  EXPECT_NEAR(strike.fade(), 0.5F, 1e-3F);
  EXPECT_NEAR(draws_of<QuadHorn>(strike)[0].color[3], 0.5F, 1e-3F);
  EXPECT_TRUE(strike.update(frame_context(0.2F)));
  EXPECT_EQ(strike.fade(), 0.0F);
}

// --- MappillarEffect ---

TEST(MappillarEffect, RingsAppearOutermostFirst) {
  const auto style = mappillar::style(EffectId::Mappillar);
  ASSERT_TRUE(style.has_value());
  struct Case {
    std::vector<float> dts;  // frame sums exact in binary
    std::vector<float> radii;
  };
  const Case cases[] = {
      {{0.0F}, {}},
      {{0.125F}, {3.5F}},                              // frame 7.5
      {{0.125F, 0.03125F}, {3.5F}},                    // frame 9.375
      {{0.25F}, {3.0F, 3.5F}},                         // frame 15
      {{0.5F}, {2.5F, 3.0F, 3.5F}},                    // frame 30: ring 0 not yet
      {{0.5F, 0.0078125F}, {2.0F, 2.5F, 3.0F, 3.5F}},  // frame 30.46875
      {{2.0F}, {2.0F, 2.5F, 3.0F, 3.5F}},
  };
  for (const Case& c : cases) {
    MappillarEffect pillar(kWallSpot, *style);
    for (const float dt : c.dts) EXPECT_FALSE(pillar.update(frame_context(dt)));
    const auto rings = draws_of<RadialRing>(pillar);
    std::vector<float> radii;
    for (const RadialRing& ring : rings) radii.push_back(ring.radius);
    EXPECT_EQ(radii, c.radii) << "frame " << pillar.frames();
  }
}

TEST(MappillarEffect, RingsRiseOverFiftyFourFramesAndTurn) {
  MappillarEffect pillar(kWallSpot, *mappillar::style(EffectId::Mappillar3));
  pillar.update(frame_context(0.75F));  // frame 45: ring 3 is 45 frames up, ring 2 35
  const auto rings = draws_of<RadialRing>(pillar);
  ASSERT_EQ(rings.size(), 4U);
  const RadialRing& outer = rings[3];
  EXPECT_NEAR(outer.height_profile[0], 120.0F * std::sin(45.0F / 54.0F * 1.5707964F), 1e-3F);
  for (const float h : outer.height_profile) EXPECT_EQ(h, outer.height_profile[0]);
  EXPECT_EQ(outer.color, (Float4{0.3F, 1.0F, 0.3F, 50.0F / 255.0F}));
  EXPECT_EQ(outer.texture, "magic_green.tga");
  EXPECT_EQ(outer.center, kWallSpot);
  EXPECT_EQ(outer.tilt, 1.5533431F);
  EXPECT_NEAR(outer.start_angle, (45.0F + 270.0F) * 0.017453292F, 1e-5F);
  EXPECT_EQ(outer.sweep, 6.2831855F);
  EXPECT_EQ(outer.segments, 20U);
  EXPECT_EQ(outer.height, 0.45F);
  EXPECT_EQ(outer.blend, DrawBlend{DrawBlend::Additive{}});
  pillar.update(frame_context(2.0F));
  for (const RadialRing& ring : draws_of<RadialRing>(pillar)) {
    EXPECT_EQ(ring.height_profile[0], 120.0F);
  }

  EXPECT_EQ(mappillar::style(EffectId::Mappillar2)->base_radius, 11.0F);
  EXPECT_EQ(mappillar::style(EffectId::Mappillar2)->alpha, 70.0F / 255.0F);
  EXPECT_EQ(mappillar::style(EffectId::Mappillar4)->texture, "ring_red.tga");
  EXPECT_FALSE(mappillar::style(EffectId::Icewall).has_value());
}

// --- BottomMagnusEffect and BottomSanctuaryPillarEffect ---

TEST(BottomMagnusEffect, MagnusColumnShowsOnlyItsTop) {
  const auto style = bottom_magnus::style(EffectId::BottomMag);
  ASSERT_TRUE(style.has_value());
  BottomMagnusEffect column(kWallSpot, *style);
  // bits(x) XOR bits(z) = 2162589696, times the golden ratio, mod 360.
  EXPECT_EQ(column.phase(), 304.0F);
  EXPECT_FALSE(column.update(frame_context(0.125F)));  // frame 7.5, half faded in
  const auto cylinders = draws_of<Cylinder>(column);
  ASSERT_EQ(cylinders.size(), 1U);
  const Cylinder& c = cylinders[0];
  // The renderer takes the top edge's alpha from the colour and the bottom
  // edge's from `top_alpha`.
  EXPECT_EQ(c.top_alpha, 0.0F);
  EXPECT_NEAR(c.color[3], 0.7F * 0.5F, 1e-6F);
  EXPECT_EQ((Float3{c.color[0], c.color[1], c.color[2]}), (Float3{1.0F, 1.0F, 1.0F}));
  EXPECT_EQ(c.texture, "ring_red.tga");
  EXPECT_EQ(c.position, kWallSpot);
  EXPECT_EQ(c.bottom_radius, 5.0F);
  EXPECT_EQ(c.top_radius, 5.0F);
  EXPECT_EQ(c.segments, 4U);
  EXPECT_EQ(c.blend, DrawBlend{DrawBlend::Additive{}});
  const float sway = 13.0F + 7.0F * std::sin((304.0F + 7.5F) * 0.017453292F);
  EXPECT_NEAR(c.height, sway * std::sin(7.5F * 0.017453292F), 1e-4F);

  // Past frame 90 the column sways between 0.3 and 1 of its height.
  for (int i = 0; i < 200; ++i) {
    column.update(frame_context(1.0F / 60.0F));
    if (i < 100) continue;
    const float h = draws_of<Cylinder>(column)[0].height;
    EXPECT_GE(h, 6.0F - 1e-4F);
    EXPECT_LE(h, 20.0F + 1e-4F);
  }
}

TEST(BottomMagnusEffect, FogWallIsGreyWithBothEdgesLit) {
  BottomMagnusEffect wall({1.0F, 0.0F, 2.0F}, *bottom_magnus::style(EffectId::BottomFogwall));
  EXPECT_EQ(wall.phase(), 352.0F);
  wall.update(frame_context(1.0F));
  const Cylinder c = draws_of<Cylinder>(wall).at(0);
  EXPECT_EQ(c.color, (Float4{80.0F / 255.0F, 80.0F / 255.0F, 80.0F / 255.0F, 0.7F}));
  EXPECT_EQ(c.top_alpha, 0.7F);
  EXPECT_EQ(c.texture, "ring_white.tga");
  EXPECT_EQ(c.bottom_radius, 2.5F);
  EXPECT_FALSE(bottom_magnus::style(EffectId::BottomSanc).has_value());
}

TEST(BottomSanctuaryPillarEffect, FadesInSwaysAndFinishes) {
  BottomSanctuaryPillarEffect pillar(kWallSpot);
  EXPECT_EQ(pillar.phase(), 304.0F);
  EXPECT_FALSE(pillar.update(frame_context(0.125F)));  // frame 7.5
  Cylinder c = draws_of<Cylinder>(pillar).at(0);
  EXPECT_NEAR(c.color[3], 0.5F * 120.0F / 255.0F, 1e-6F);
  EXPECT_EQ(c.top_alpha, c.color[3]);
  EXPECT_NEAR(c.height,
              (5.6F * std::sin(311.5F * 0.017453292F) + 10.4F) * std::sin(7.5F * 0.017453292F),
              1e-4F);
  EXPECT_FALSE(pillar.update(frame_context(2.0F)));
  c = draws_of<Cylinder>(pillar).at(0);
  EXPECT_EQ(c.color, (Float4{1.0F, 1.0F, 1.0F, 120.0F / 255.0F}));
  EXPECT_EQ(c.texture, "alpha_down.tga");
  EXPECT_EQ(c.bottom_radius, 2.5F);
  EXPECT_EQ(c.top_radius, 2.5F);
  EXPECT_EQ(c.segments, 4U);
  EXPECT_EQ(c.blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_GE(c.height, 4.8F - 1e-4F);
  EXPECT_LE(c.height, 16.0F + 1e-4F);
  EXPECT_FALSE(pillar.update(frame_context(97.0F)));
  EXPECT_TRUE(pillar.update(frame_context(1.0F)));
}

}  // namespace
}  // namespace kelvanor::effects::wall_kinds_test
