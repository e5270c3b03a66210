#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/basilica.hpp"
#include "kinds/firepillaron.hpp"
#include "kinds/glasswall.hpp"
#include "kinds/glasswall2.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kelvanor::effects::safety_walls_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;

constexpr Float3 kWallSpot{40.0F, -2.0F, 8.0F};
constexpr float kWallFrameDt = 1.0F / 60.0F;

// Each update of 1/60 s adds exactly one frame to the walls' clock.
void wall_to_frame(Effect& effect, int frame) {
  for (int i = 0; i < frame; ++i) effect.update(frame_context(kWallFrameDt));
}

TEST(StandingWalls, NeverFinishByThemselves) {
  std::vector<std::unique_ptr<Effect>> walls;
  walls.push_back(std::make_unique<GlasswallEffect>(kWallSpot));
  walls.push_back(std::make_unique<Glasswall2Effect>(kWallSpot));
  walls.push_back(std::make_unique<FirePillarOnEffect>(kWallSpot));
  walls.push_back(std::make_unique<BasilicaEffect>(kWallSpot));
  for (auto& wall : walls) {
    const auto frames = run_effect_frames(*wall, repeated_dt(50, 10.0F));
    EXPECT_FALSE(first_finished_frame(frames));
    EXPECT_FALSE(frames.back().camera_shake);
  }
}

TEST(GlasswallEffect, FadesInOverSixFramesAndScrollsItsGlass) {
  GlasswallEffect wall(kWallSpot);
  EXPECT_EQ(wall.str_overlay(), std::optional<std::string>("safetywall"));
  EXPECT_TRUE(draws_of<WorldQuad>(wall).empty());  // frame 0
  wall_to_frame(wall, 3);
  ASSERT_EQ(draws_of<WorldQuad>(wall).size(), 4U);
  EXPECT_FLOAT_EQ(draws_of<WorldQuad>(wall)[0].color[3], 90.0F / 255.0F);
  wall_to_frame(wall, 3);  // frame 6
  const auto glass = draws_of<WorldQuad>(wall);
  ASSERT_EQ(glass.size(), 4U);
  for (const WorldQuad& side : glass) {
    EXPECT_FLOAT_EQ(side.color[3], 180.0F / 255.0F);
    EXPECT_EQ(side.texture, "ring_blue.tga");
    EXPECT_EQ(side.blend, DrawBlend{DrawBlend::Alpha{}});
  }
  // The front wall, 6 wide and 20 high, 2.6 in front of the spot.
  const std::array<Float3, 4> front{Float3{37.0F, -22.0F, 10.6F}, Float3{43.0F, -22.0F, 10.6F},
                                    Float3{43.0F, -2.0F, 10.6F}, Float3{37.0F, -2.0F, 10.6F}};
  EXPECT_EQ(glass[0].corners, front);
  // The right wall runs along z at x + 3.
  const std::array<Float3, 4> right{Float3{43.0F, -22.0F, 5.4F}, Float3{43.0F, -22.0F, 10.6F},
                                    Float3{43.0F, -2.0F, 10.6F}, Float3{43.0F, -2.0F, 5.4F}};
  EXPECT_EQ(glass[2].corners, right);
  EXPECT_FLOAT_EQ(glass[0].uv[0][0], 0.1F);
  EXPECT_FLOAT_EQ(glass[0].uv[1][0], 1.1F);

  // The texture offset grows without wrapping.
  wall_to_frame(wall, 84);  // frame 90
  EXPECT_FLOAT_EQ(draws_of<WorldQuad>(wall)[0].uv[0][0], 1.5F);
}

TEST(Glasswall2Effect, RingsGrowToTheirFullHeightOver24Frames) {
  Glasswall2Effect wall(kWallSpot);
  EXPECT_EQ(wall.str_overlay(), std::optional<std::string>("SafetyWall"));
  EXPECT_TRUE(draws_of<RadialRing>(wall).empty());
  struct Case {
    int frames;  // added to the clock
    float b;     // share of the full height and alpha
  };
  for (const Case c : {Case{12, 0.5F}, Case{12, 1.0F}, Case{30, 1.0F}}) {
    wall_to_frame(wall, c.frames);
    const auto rings = draws_of<RadialRing>(wall);
    ASSERT_EQ(rings.size(), 3U);
    const std::array<float, 3> heights{34.0F, 37.0F, 40.0F};
    const std::array<float, 3> radii{3.6F, 3.3F, 3.0F};
    const std::array<float, 3> starts{0.6981317F, 2.9670596F, 5.0614548F};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(rings[i].color[3], 150.0F / 255.0F * c.b);
      EXPECT_EQ(rings[i].radius, radii[i]);
      EXPECT_EQ(rings[i].start_angle, starts[i]);
      EXPECT_EQ(rings[i].height, 0.82F);
      for (const float h : rings[i].height_profile) EXPECT_FLOAT_EQ(h, heights[i] * c.b);
      EXPECT_EQ(rings[i].segments, 20U);
      EXPECT_FLOAT_EQ(rings[i].tilt, 1.5707964F);
      EXPECT_FLOAT_EQ(rings[i].sweep, 6.2831855F);
      EXPECT_EQ(rings[i].center, kWallSpot);
      EXPECT_EQ(rings[i].blend, DrawBlend{DrawBlend::Additive{}});
    }
  }
}

TEST(FirePillarOnEffect, ThreeNestedCylindersTurningThreeDegreesPerFrame) {
  FirePillarOnEffect pillar(kWallSpot);
  EXPECT_EQ(draws_of<Cylinder>(pillar).size(), 3U);  // from the start
  wall_to_frame(pillar, 10);
  const auto layers = draws_of<Cylinder>(pillar);
  ASSERT_EQ(layers.size(), 3U);
  const std::array<std::array<float, 4>, 3> expected{{{2.5F, 4.0F, 27.5F, 240.0F / 255.0F},
                                                      {3.5F, 5.0F, 15.5F, 233.0F / 255.0F},
                                                      {4.5F, 6.0F, 7.5F, 226.0F / 255.0F}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(layers[i].bottom_radius, expected[i][0]);
    EXPECT_EQ(layers[i].top_radius, expected[i][1]);
    EXPECT_EQ(layers[i].height, expected[i][2]);
    // The renderer reads the top edge's alpha from the colour and the
    // bottom edge's from `top_alpha`: both edges are equally bright.
    EXPECT_EQ(layers[i].color[3], expected[i][3]);
    EXPECT_EQ(layers[i].top_alpha, expected[i][3]);
    EXPECT_EQ(layers[i].color[1], 0.72F);
    EXPECT_FLOAT_EQ(layers[i].start_angle, 30.0F * 0.017453292F);
    EXPECT_EQ(layers[i].segments, 24U);
    EXPECT_EQ(layers[i].texture, "magic_red.tga");
    EXPECT_EQ(layers[i].position, kWallSpot);
  }
}

TEST(BasilicaEffect, FencesRiseOverNinetyFrames) {
  BasilicaEffect basilica(kWallSpot);
  EXPECT_TRUE(draws_of<WorldQuad>(basilica).empty());  // all heights 0 at frame 0
  wall_to_frame(basilica, 1);
  EXPECT_EQ(draws_of<WorldQuad>(basilica).size(), 16U);
  wall_to_frame(basilica, 29);  // frame 30: half height
  auto walls = draws_of<WorldQuad>(basilica);
  ASSERT_EQ(walls.size(), 16U);
  EXPECT_EQ(walls[0].corners[0], (Float3{52.5F, -3.0F, 20.5F}));
  EXPECT_NEAR(walls[0].corners[2][1], -3.0F - 15.0F, 1e-4F);
  EXPECT_EQ(walls[0].corners[2][2], 8.0F - 12.5F);
  EXPECT_NEAR(walls[8].corners[2][1], -3.0F - 10.0F, 1e-4F);  // third fence, 20 high
  EXPECT_FLOAT_EQ(walls[0].color[3], 65.0F / 255.0F);
  EXPECT_FLOAT_EQ(walls[12].color[3], 32.0F / 255.0F);
  EXPECT_EQ(walls[0].texture, "alpha_down.tga");
  EXPECT_EQ(walls[0].blend, DrawBlend{DrawBlend::Alpha{}});

  wall_to_frame(basilica, 60);  // frame 90
  walls = draws_of<WorldQuad>(basilica);
  EXPECT_EQ(walls[0].corners[2][1], -3.0F - 30.0F);
  EXPECT_EQ(walls[4].corners[2][1], -3.0F - 31.0F);
  EXPECT_EQ(walls[12].corners[2][1], -3.0F - 21.0F);
}

TEST(BasilicaEffect, FollowsItsSpawnWhenMoved) {
  BasilicaEffect basilica(kWallSpot);
  wall_to_frame(basilica, 90);
  const Float3 moved{-5.0F, 1.0F, 30.0F};
  basilica.set_position(moved);
  EXPECT_EQ(basilica.position(), moved);
  const auto walls = draws_of<WorldQuad>(basilica);
  ASSERT_EQ(walls.size(), 16U);
  // Every fence's corners surround the new spot, on the new ground.
  for (std::size_t fence = 0; fence < 4; ++fence) {
    float sx = 0.0F;
    float sz = 0.0F;
    for (std::size_t w = 0; w < 4; ++w) {
      for (const Float3& corner : walls[fence * 4 + w].corners) {
        sx += corner[0];
        sz += corner[2];
      }
    }
    EXPECT_NEAR(sx / 16.0F, moved[0], 1e-4F) << fence;
    EXPECT_NEAR(sz / 16.0F, moved[2], 1e-4F) << fence;
    EXPECT_EQ(walls[fence * 4].corners[0][1], 0.0F);
  }
}

}  // namespace
}  // namespace kelvanor::effects::safety_walls_test
