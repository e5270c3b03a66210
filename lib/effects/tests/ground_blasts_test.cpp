#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/dome_ring.hpp"
#include "kinds/magnum_break.hpp"
#include "kinds/volcano.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects::ground_blasts_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kBlastSpot{-6.0F, -3.0F, 14.0F};
constexpr float kBlastFrameDt = 1.0F / 60.0F;
constexpr float kBlastDeg = 0.017453292F;

// The alpha the renderer gives a frustum's bottom edge: the colour's alpha
// lights the top edge and `top_alpha` scales it at the bottom.
float bottom_edge_alpha(const Frustum& wall) { return wall.color[3] * wall.top_alpha; }

// Whole frames of 1/60 s each add exactly one frame to the kinds' clocks.
void blast_to_frame(Effect& effect, int frame) {
  for (int i = 0; i < frame; ++i) effect.update(frame_context(kBlastFrameDt));
}

// --- Magnum spiral ---

TEST(MagnumSpiralEffect, OneJumpToFrame60MatchesSixtyOneFrameUpdates) {
  MagnumSpiralEffect jumped(kBlastSpot);
  jumped.update(frame_context(1.0F));
  MagnumSpiralEffect stepped(kBlastSpot);
  std::size_t most = 0;
  for (int i = 0; i < 60; ++i) {
    stepped.update(frame_context(kBlastFrameDt));
    most = std::max(most, stepped.rings().size());
  }
  EXPECT_EQ(jumped.ticks(), 60U);
  EXPECT_EQ(stepped.ticks(), 60U);
  EXPECT_EQ(jumped.pairs(), 11U);  // 22 rings were made
  EXPECT_EQ(stepped.pairs(), 11U);
  EXPECT_EQ(jumped.rings(), stepped.rings());
  EXPECT_LE(most, 22U);
}

TEST(MagnumSpiralEffect, DrawsFromFrame25ToFrame64AndEndsAt100) {
  struct Case {
    float frame;
    std::size_t walls;
  };
  // At frame 40 the pair of frame 30 keeps only its first ring; at 64 only
  // the first ring of the last pair (frame 54) is left.
  for (const Case c : {Case{24.5F, 0}, Case{25.25F, 2}, Case{40.25F, 7}, Case{64.25F, 1},
                       Case{65.25F, 0}, Case{99.25F, 0}}) {
    MagnumSpiralEffect spiral(kBlastSpot);
    spiral.update(frame_context(c.frame / 60.0F));
    EXPECT_EQ(draws_of<Frustum>(spiral).size(), c.walls) << "frame " << c.frame;
  }

  MagnumSpiralEffect spiral(kBlastSpot);
  blast_to_frame(spiral, 25);
  const auto walls = draws_of<Frustum>(spiral);
  ASSERT_EQ(walls.size(), 2U);
  // The first pair, one step old.
  const Frustum& first = walls[0];
  EXPECT_NEAR(bottom_edge_alpha(first), 10.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(bottom_edge_alpha(walls[1]), 5.0F / 255.0F, 1e-6F);
  EXPECT_EQ(first.texture, "ring_yellow.tga");
  EXPECT_EQ(first.position, (Float3{-6.0F, -5.1F, 14.0F}));
  EXPECT_FLOAT_EQ(first.bottom_radius, 3.5F);
  EXPECT_FLOAT_EQ(first.top_radius, 3.5F + std::cos(70.0F * kBlastDeg) * 14.0F);
  EXPECT_FLOAT_EQ(first.height, 14.0F * std::sin(70.0F * kBlastDeg));
  EXPECT_FLOAT_EQ(walls[1].start_angle, 9.0F * kBlastDeg);
  EXPECT_EQ(first.segments, 20U);
  EXPECT_EQ(first.arc_degrees, 360.0F);
  EXPECT_EQ(first.blend, DrawBlend{DrawBlend::Additive{}});

  const auto frames = run_effect_frames(spiral, repeated_dt(80));
  EXPECT_EQ(first_finished_frame(frames), 74U);  // frame 100
}

TEST(MagnumSpiralEffect, RingsBrightenThenFadeOut) {
  MagnumSpiralEffect spiral(kBlastSpot);
  blast_to_frame(spiral, 26);
  ASSERT_GE(spiral.rings().size(), 2U);
  std::vector<float> first;
  std::vector<float> faint;
  for (int frame = 26; frame <= 36; ++frame) {
    first.push_back(spiral.rings().empty() ? 0.0F : spiral.rings()[0].alpha);
    faint.push_back(spiral.rings().size() < 2 ? 0.0F : spiral.rings()[1].alpha);
    spiral.update(frame_context(kBlastFrameDt));
  }
  // Ages 2 to 10 of the first pair.
  EXPECT_EQ(first[0], 20.0F);
  EXPECT_EQ(first[6], 80.0F);  // age 8
  EXPECT_EQ(first[7], 50.0F);  // age 9
  EXPECT_EQ(first[8], 20.0F);  // age 10
  EXPECT_EQ(faint[6], 40.0F);
  EXPECT_EQ(faint[7], 10.0F);
}

// --- Explosion dome ---

TEST(GiExplosionEffect, WallsBrightenFor30FramesAndShrinkWithoutAFloor) {
  GiExplosionEffect dome(kBlastSpot);
  blast_to_frame(dome, 19);
  EXPECT_EQ(dome.walls()[0].alpha, 152.0F);
  dome.update(frame_context(kBlastFrameDt));  // frame 20
  for (const auto& wall : dome.walls()) EXPECT_EQ(wall.alpha, 160.0F);
  EXPECT_NEAR(dome.walls()[1].angle, 90.0F + 80.0F, 1e-3F);
  EXPECT_NEAR(dome.walls()[0].radius, 16.0F, 1e-4F);

  const auto walls = draws_of<Frustum>(dome);
  ASSERT_EQ(walls.size(), 4U);
  const float g = std::sin(20.0F / 90.0F * 1.5707964F) * 9.0F;
  EXPECT_NEAR(bottom_edge_alpha(walls[0]), 160.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(walls[0].bottom_radius, 0.6F * 16.0F, 1e-4F);
  EXPECT_NEAR(walls[0].top_radius, 0.6F * 16.0F + 0.64278764F * g, 1e-4F);
  EXPECT_NEAR(walls[0].height, 0.76604444F * g, 1e-5F);
  EXPECT_NEAR(walls[0].wave_amplitude, g, 1e-5F);
  EXPECT_EQ(walls[0].arc_degrees, 315.0F);
  EXPECT_EQ(walls[0].wave_mode, 1U);
  EXPECT_EQ(walls[0].texture, "ring_blue.tga");

  // Past frame 100 the radii are negative and passed on as they are.
  const auto frames = run_effect_frames(dome, repeated_dt(170));
  EXPECT_EQ(first_finished_frame(frames), 159U);  // frame 180
  EXPECT_NEAR(dome.walls()[0].radius, -16.0F, 1e-3F);
  for (const auto& wall : dome.walls()) EXPECT_EQ(wall.alpha, 160.0F);
  const auto& late = std::get<Frustum>(frames[129].draws.front[0]);  // frame 150
  EXPECT_LT(late.bottom_radius, 0.0F);
  EXPECT_NEAR(bottom_edge_alpha(late), 160.0F / 255.0F * 0.5F, 1e-4F);
}

// --- Magnum break ---

TEST(MagnumBreakEffect, RingIsAFullDiscUntilItsRadiusPasses7Point8) {
  for (int frame = 1; frame <= 30; ++frame) {
    MagnumBreakEffect blast(kBlastSpot);
    blast.update(frame_context(static_cast<float>(frame) / 60.0F));
    const auto rings = draws_of<BillboardRing>(blast);
    ASSERT_EQ(rings.size(), 1U) << frame;
    const float a = static_cast<float>(frame);
    const float c = (1.75F * a - 0.029166667F * a * (a + 1.0F) / 2.0F) * 0.65F;
    EXPECT_NEAR(rings[0].radius, c, 1e-4F) << frame;
    if (c <= 7.7999997F) {
      EXPECT_EQ(rings[0].width, rings[0].radius) << frame;
    } else {
      EXPECT_EQ(rings[0].width, 7.7999997F) << frame;
    }
  }
  MagnumBreakEffect early(kBlastSpot);
  early.update(frame_context(7.0F / 60.0F));
  EXPECT_EQ(draws_of<BillboardRing>(early)[0].width, draws_of<BillboardRing>(early)[0].radius);
  MagnumBreakEffect later(kBlastSpot);
  later.update(frame_context(8.0F / 60.0F));
  EXPECT_LT(draws_of<BillboardRing>(later)[0].width, draws_of<BillboardRing>(later)[0].radius);
}

TEST(MagnumBreakEffect, DomeFadesInAndOutShakesOnceAndEndsAtHalfASecond) {
  MagnumBreakEffect blast(kBlastSpot);
  blast.update(frame_context(15.0F / 60.0F));
  const auto domes = draws_of<Sphere>(blast);
  ASSERT_EQ(domes.size(), 1U);
  EXPECT_FLOAT_EQ(domes[0].color[3], 180.0F / 255.0F);
  EXPECT_NEAR(domes[0].radius, (1.15F * 15.0F - 0.019166667F * 15.0F * 16.0F / 2.0F) * 0.65F,
              1e-4F);
  EXPECT_EQ(domes[0].texture, "대폭발.tga");
  EXPECT_NEAR(domes[0].start_angle, 45.0F * kBlastDeg, 1e-5F);
  EXPECT_EQ(domes[0].rings, 5U);
  EXPECT_EQ(domes[0].slices, 10U);
  EXPECT_EQ(domes[0].bucket_flag, 1U);
  EXPECT_FLOAT_EQ(draws_of<BillboardRing>(blast)[0].color[3], 1.0F);

  MagnumBreakEffect timed(kBlastSpot);
  const auto frames = run_effect_frames(timed, repeated_dt(40, 0.03125F));
  EXPECT_EQ(first_finished_frame(frames), 15U);  // 0.5 s
  EXPECT_TRUE(frames[0].camera_shake.has_value());
  EXPECT_EQ(*frames[0].camera_shake, (CameraShake{2.0F, 400}));
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].camera_shake) << i;
}

// --- Volcano cones ---

TEST(VolcanoEffect, ParametersOfTheSixIdentifiers) {
  struct Case {
    EffectId id;
    std::string_view texture;
    float radius;
    float start_tilt;
    float finish_frame;
  };
  const std::vector<Case> cases{
      {EffectId::Ganbantein, "ring_white.tga", 6.0F, 52.0F, 60.0F},
      {EffectId::Volcano, "ring_red.tga", 10.0F, 60.0F, 110.0F},
      {EffectId::Deluge, "ring_blue.tga", 10.0F, 60.0F, 110.0F},
      {EffectId::Violentgale, "magic_green.tga", 10.0F, 60.0F, 110.0F},
      {EffectId::Landprotector, "ring_white.tga", 10.0F, 60.0F, 110.0F},
      {EffectId::Gumgang3, "ring_yellow.tga", 10.0F, 60.0F, 60.0F},
  };
  for (const Case& c : cases) {
    const VolcanoParams* params = volcano::params(c.id);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->texture, c.texture);
    EXPECT_EQ(params->radius, c.radius);
    EXPECT_EQ(params->start_tilt, c.start_tilt);
    EXPECT_EQ(params->finish_frame(), c.finish_frame) << c.texture;
    EXPECT_EQ(params->base, 1.6F);
    EXPECT_EQ(params->step, 1.6F);
    EXPECT_EQ(params->wave_factor, -1.0F);
    EXPECT_EQ(params->tilt_rate, 1.0F);
  }
  EXPECT_EQ(volcano::params(EffectId::Gravitation), nullptr);
}

TEST(VolcanoEffect, FadesAndLeansByIdentifier) {
  struct Case {
    EffectId id;
    float frame;
    float alpha;  // in 255ths
    float tilt;   // degrees
  };
  const std::vector<Case> cases{
      {EffectId::Volcano, 5.0F, 100.0F, 55.0F},     {EffectId::Volcano, 10.0F, 200.0F, 50.0F},
      {EffectId::Volcano, 20.0F, 180.0F, 40.0F},    {EffectId::Volcano, 60.0F, 100.0F, 40.0F},
      {EffectId::Volcano, 110.0F, 0.0F, 40.0F},     {EffectId::Ganbantein, 10.0F, 200.0F, 42.0F},
      {EffectId::Ganbantein, 12.0F, 192.0F, 40.0F}, {EffectId::Ganbantein, 60.0F, 0.0F, 40.0F},
      {EffectId::Gumgang3, 10.0F, 100.0F, 50.0F},
  };
  for (const Case& c : cases) {
    const VolcanoEffect cones(kBlastSpot, *volcano::params(c.id));
    EXPECT_NEAR(cones.alpha_at(c.frame), c.alpha / 255.0F, 1e-6F) << c.frame;
    EXPECT_EQ(cones.tilt_at(c.frame), c.tilt) << c.frame;
  }
}

TEST(VolcanoEffect, DrawsFourWideningConesAndEndsWhenFadedOut) {
  VolcanoEffect cones(kBlastSpot, *volcano::params(EffectId::Volcano));
  cones.update(frame_context(10.0F / 60.0F));
  const auto walls = draws_of<Frustum>(cones);
  ASSERT_EQ(walls.size(), 4U);
  const float tilt = 50.0F * kBlastDeg;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto kf = static_cast<float>(k);
    EXPECT_NEAR(bottom_edge_alpha(walls[k]), 200.0F / 255.0F, 1e-6F);
    EXPECT_EQ(walls[k].texture, "ring_red.tga");
    EXPECT_EQ(walls[k].position, kBlastSpot);
    EXPECT_NEAR(walls[k].bottom_radius, 1.6F + kf * 1.6F + 1.0F, 1e-5F);
    EXPECT_NEAR(walls[k].top_radius, walls[k].bottom_radius + std::cos(tilt) * 10.0F, 1e-5F);
    EXPECT_NEAR(walls[k].height, std::sin(tilt) * 10.0F, 1e-5F);
    EXPECT_NEAR(walls[k].start_angle, (90.0F * kf + 30.0F) * kBlastDeg, 1e-5F);
    EXPECT_EQ(walls[k].segments, 21U);
    EXPECT_EQ(walls[k].wave_amplitude, -10.0F);
    EXPECT_EQ(walls[k].wave_frequency, 0.5F);
    EXPECT_EQ(walls[k].wave_mode, 0U);
    EXPECT_EQ(walls[k].blend, DrawBlend{DrawBlend::Alpha{}});
  }

  for (const auto& [id, last] :
       {std::pair{EffectId::Volcano, 110}, std::pair{EffectId::Ganbantein, 60}}) {
    VolcanoEffect timed(kBlastSpot, *volcano::params(id));
    EXPECT_FALSE(timed.update(frame_context((static_cast<float>(last) - 0.5F) / 60.0F)));
    EXPECT_FALSE(draws_of<Frustum>(timed).empty());
    EXPECT_TRUE(timed.update(frame_context(1.0F / 60.0F)));
    EXPECT_TRUE(draws_of<Frustum>(timed).empty());
  }
}

}  // namespace
}  // namespace kelvanor::effects::ground_blasts_test
