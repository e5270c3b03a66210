#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/aciddemon.hpp"
#include "kinds/earthspike.hpp"
#include "kinds/frost_diver.hpp"
#include "kinds/grandcross.hpp"
#include "kinds/sightrasher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::spike_wall_kinds_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr float kFrame = 1.0F / 60.0F;

const FrostDiverStyle& style_of(EffectId id) {
  const FrostDiverStyle* style = frost_diver_style(id);
  EXPECT_NE(style, nullptr);
  return *style;
}

float horizontal_distance(Float3 a, Float3 b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

TEST(FrostDiverEffect, SecondFormRaisesEightSpikesAtOnceAndEndsWithThem) {
  FrostDiverEffect effect({3.0F, -1.0F, 7.0F}, {3.0F, -1.0F, 7.0F},
                          style_of(EffectId::Frostdiver2));
  EXPECT_TRUE(effect.path().empty());
  ASSERT_EQ(effect.spikes().size(), 8U);
  for (const auto& spike : effect.spikes()) {
    const float r = horizontal_distance(spike.point, {3.0F, -1.0F, 7.0F});
    EXPECT_GE(r, 1.5F - 1e-4F);
    EXPECT_LE(r, 5.0F + 1e-4F);
    EXPECT_GE(spike.elevation, 80.0F);
    EXPECT_LE(spike.elevation, 100.0F);
    EXPECT_GE(spike.half_width, 0.6F);
    EXPECT_LE(spike.height, 6.5F);
  }
  const auto frames = run_effect_frames(effect, repeated_dt(45, 1.0F / 64.0F));
  // 40 frames of 1/60 s are 42.67 frames of 1/64 s.
  EXPECT_EQ(first_finished_frame(frames), 42U);
  // Each spike rose 3.6 units in its first third of a second, then stood.
  const auto& risen = frames[30].draws.front;
  ASSERT_EQ(risen.size(), 8U);
  const auto horn = std::get<QuadHorn>(risen[0]);
  EXPECT_EQ(horn.texture, "ice.tga");
  EXPECT_EQ(horn.blend, DrawBlend(DrawBlend::Additive{}));
  EXPECT_FLOAT_EQ(horn.color[3], 200.0F / 255.0F);
}

TEST(FrostDiverEffect, ATargetFiveAwayGetsAClusterAndSixAwayOnePathSpike) {
  FrostDiverEffect five({0.0F, 0.0F, 0.0F}, {3.0F, 0.0F, 4.0F}, style_of(EffectId::Frostdiver));
  EXPECT_TRUE(five.path().empty());
  EXPECT_GE(five.count(), 3U);
  EXPECT_LE(five.count(), 5U);
  EXPECT_TRUE(five.spikes().empty());  // the cluster spreads over 14 frames
  for (int i = 0; i < 15; ++i) five.update(frame_context(kFrame));
  EXPECT_EQ(five.created(), five.count());
  for (const auto& spike : five.spikes()) {
    const float r = horizontal_distance(spike.point, {0.0F, 0.0F, 0.0F});
    EXPECT_GE(r, 3.0F - 3.7F);  // 3 to 8 out, moved up to 3.6 while rising
    EXPECT_LE(r, 8.0F + 3.7F);
  }

  FrostDiverEffect six({0.0F, -2.0F, 0.0F}, {0.0F, 5.0F, 6.0F}, style_of(EffectId::Frostdiver));
  ASSERT_EQ(six.path().size(), 1U);
  EXPECT_EQ(six.path().front(), (Float3{0.0F, -2.0F, 6.0F}));  // at the origin's height
  EXPECT_EQ(six.count(), 1U);
  six.update(frame_context(kFrame));
  ASSERT_EQ(six.spikes().size(), 1U);
  EXPECT_EQ(six.spikes().front().point, six.path().front());  // not moved in its first frame

  // Longer: one point every 2 units from 5 out, the last at the target.
  FrostDiverEffect far({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 11.0F}, style_of(EffectId::Frostdiver));
  ASSERT_EQ(far.path().size(), 4U);
  EXPECT_FLOAT_EQ(far.path()[0][2], 6.0F);
  EXPECT_FLOAT_EQ(far.path()[2][2], 10.0F);
  EXPECT_FLOAT_EQ(far.path()[3][2], 11.0F);
  // One path spike per frame; the effect ends 40 frames after the last.
  const auto frames = run_effect_frames(far, repeated_dt(50, 1.0F / 64.0F));
  EXPECT_EQ(far.created(), 4U);
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<double>(*finished), 44.0 / 60.0 * 64.0, 1.0);
}

TEST(FrostDiverEffect, SeedComesFromTheOriginsXAndZOnly) {
  const auto& style = style_of(EffectId::Frostdiver);
  FrostDiverEffect a({12.5F, 0.0F, -3.25F}, {12.5F, 0.0F, -1.0F}, style);
  FrostDiverEffect b({12.5F, -7.0F, -3.25F}, {12.5F, 3.0F, -1.0F}, style);
  for (int i = 0; i < 20; ++i) {
    a.update(frame_context(kFrame));
    b.update(frame_context(kFrame));
  }
  ASSERT_EQ(a.spikes().size(), b.spikes().size());
  for (std::size_t i = 0; i < a.spikes().size(); ++i) {
    auto moved = b.spikes()[i];
    EXPECT_NEAR(moved.point[1] + 7.0F, a.spikes()[i].point[1], 1e-5F);
    moved.point[1] = a.spikes()[i].point[1];
    EXPECT_EQ(moved, a.spikes()[i]);
  }
  // Path spikes stand on the path to the target.
  FrostDiverEffect c({0.0F, 0.0F, 0.0F}, {20.0F, 0.0F, 0.0F}, style);
  FrostDiverEffect d({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 20.0F}, style);
  EXPECT_FLOAT_EQ(c.path().back()[0], 20.0F);
  EXPECT_FLOAT_EQ(d.path().back()[2], 20.0F);
}

TEST(FrostDiverEffect, GrimToothDrawsStoneWithAlphaAndFadesOverTenFrames) {
  FrostDiverEffect effect({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 1.0F}, style_of(EffectId::Grimtooth));
  const auto frames = run_effect_frames(effect, repeated_dt(64, 1.0F / 64.0F));
  // Spikes come over 18 frames and live 40: at 43 frames (of 1/60 s) the
  // oldest left has begun fading.
  const auto& late = frames[45].draws.front;
  ASSERT_FALSE(late.empty());
  const auto horn = std::get<QuadHorn>(late.front());
  EXPECT_EQ(horn.texture, "stone.bmp");
  EXPECT_EQ(horn.blend, DrawBlend(DrawBlend::Alpha{}));
  EXPECT_LT(horn.color[3], 200.0F / 255.0F);
  EXPECT_GT(horn.color[3], 0.0F);
}

TEST(EarthSpikeEffect, RingSpikesMoveForAFifthOfASecondAndTheCentreSprings) {
  EarthSpikeEffect effect({10.0F, -2.0F, 10.0F}, "stone.bmp");
  const auto start = effect.spikes();
  const auto frames = run_effect_frames(effect, repeated_dt(130, 1.0F / 64.0F));
  // 7.2 units per second for 0.2 s: 1.44 units, 80 degrees above the ground.
  const auto& ring = effect.spikes()[1];
  EXPECT_NEAR(ring.point[1] - start[1].point[1], -7.0906153F * 0.2F, 1e-4F);
  EXPECT_NEAR(ring.point[2] - start[1].point[2], -1.2502669F * 0.2F, 1e-4F);
  EXPECT_EQ(effect.spikes()[0].point, start[0].point);
  EXPECT_EQ(first_finished_frame(frames), 127U);  // 2 s of 1/64 s frames
  // At 1 s the spring has settled and nothing has faded.
  const auto& settled = frames[63].draws.front;
  ASSERT_EQ(settled.size(), 7U);
  const auto centre = std::get<QuadHorn>(settled[0]);
  EXPECT_NEAR(centre.height, 12.0F, 1e-3F);
  EXPECT_FLOAT_EQ(centre.color[3], 1.0F);
  EXPECT_EQ(centre.elevation_degrees, 90.0F);
  EXPECT_EQ(std::get<QuadHorn>(settled[3]).heading_degrees, 120.0F);
  // Half-way through the last third of a second the crown is half faded.
  const auto fading = std::get<QuadHorn>(frames[117].draws.front[1]);
  EXPECT_NEAR(fading.color[3], 1.0F - (118.0F / 64.0F - 1.6666666F) / 0.33333337F, 1e-4F);
}

TEST(GrandcrossEffect, AlphaZeroAtTheStartAndFromFrame110HeightFollowsTheSine) {
  GrandcrossEffect cross({0.0F, 0.0F, 0.0F}, *grandcross_params(EffectId::Grandcross));
  EXPECT_TRUE(draws_of<Frustum>(cross).empty());
  EXPECT_TRUE(draws_of<WorldQuad>(cross).empty());

  cross.update(frame_context(5.0F * kFrame));
  const auto walls = draws_of<Frustum>(cross);
  ASSERT_EQ(walls.size(), 4U);
  EXPECT_EQ(walls[0].position, (Float3{23.0F, 0.0F, 23.0F}));
  EXPECT_FLOAT_EQ(walls[0].start_angle, 3.1415927F);
  EXPECT_FLOAT_EQ(walls[2].start_angle, 0.0F);
  // Bottom edge at the wall's alpha, top edge the same (factor 1).
  EXPECT_NEAR(walls[0].color[3], 50.0F / 255.0F, 1e-5F);
  EXPECT_NEAR(walls[0].color[3] * walls[0].top_alpha, 50.0F / 255.0F, 1e-5F);
  EXPECT_NEAR(walls[0].height, 120.0F * std::sin(5.0F * 0.017453292F), 1e-3F);
  const auto beams = draws_of<WorldQuad>(cross);
  ASSERT_EQ(beams.size(), 10U);
  EXPECT_EQ(beams[0].blend, DrawBlend(DrawBlend::Alpha{}));
  EXPECT_EQ(beams[4].blend, DrawBlend(DrawBlend::Additive{}));  // the top cap
  EXPECT_NEAR(beams[4].color[3], 0.5F * 45.0F / 255.0F, 1e-5F);
  EXPECT_NEAR(beams[0].corners[0][0], 24.0F, 1e-5F);
  EXPECT_NEAR(beams[0].corners[0][2], 3.2F, 1e-5F);

  cross.update(frame_context(85.0F * kFrame));  // frame 90: the peak
  EXPECT_NEAR(draws_of<Frustum>(cross)[0].height, 120.0F, 1e-3F);
  EXPECT_NEAR(draws_of<WorldQuad>(cross)[0].corners[2][1], -61.0F, 1e-3F);

  const auto frames = run_effect_frames(cross, repeated_dt(25, 1.0F / 64.0F));
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_TRUE(frames[*finished].draws.front.empty());
  EXPECT_FALSE(frames[*finished - 1].draws.front.empty());

  GrandcrossEffect dark({0.0F, 0.0F, 0.0F}, *grandcross_params(EffectId::Grandcross2));
  dark.update(frame_context(5.0F * kFrame));
  EXPECT_EQ(draws_of<Frustum>(dark)[0].texture, "ring_black.tga");
  EXPECT_EQ(draws_of<Frustum>(dark)[0].blend, DrawBlend(DrawBlend::Alpha{}));
}

TEST(AcidDemonEffect, NothingForThirtyFramesThenOneShake) {
  AcidDemonEffect effect({1.0F, 2.0F, 3.0F});
  const auto frames = run_effect_frames(effect, repeated_dt(160, 1.0F / 64.0F));
  std::size_t shakes = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].camera_shake) {
      ++shakes;
      EXPECT_EQ(*frames[i].camera_shake, (CameraShake{1.0F, 650}));
      // Frame 35 is 37.33 frames of 1/64 s.
      EXPECT_EQ(i, 37U);
    }
  }
  EXPECT_EQ(shakes, 1U);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_TRUE(frames[i].draws.front.empty()) << i;
  const auto& rising = frames[64].draws.front;
  ASSERT_EQ(rising.size(), 4U);
  const auto wall = std::get<Frustum>(rising[3]);
  EXPECT_EQ(wall.texture, "ring_black.tga");
  EXPECT_EQ(wall.segments, 28U);
  EXPECT_EQ(wall.arc_degrees, 360.0F);
  EXPECT_NEAR(wall.color[3], (110.0F / 255.0F) / 3.0F, 1e-5F);
  // Frame 150 is 160 frames of 1/64 s.
  EXPECT_EQ(first_finished_frame(frames), 159U);
}

TEST(SightrasherEffect, LaterWavesFadeOverEightyFiveFramesLessTheirStart) {
  const SightrasherEffect effect({0.0F, 0.0F, 0.0F});
  const struct {
    float start;
    float f;
    float alpha;  // 0: nothing drawn
  } rows[] = {{0.0F, -1.0F, 0.0F},
              {0.0F, 40.0F, 1.0F - 40.0F / 85.0F},
              {15.0F, 14.0F, 0.0F},
              {15.0F, 50.0F, 1.0F - 35.0F / 70.0F},
              {5.0F, 84.0F, 1.0F - 79.0F / 80.0F},
              {10.0F, 85.5F, 0.0F}};
  for (const auto& row : rows) {
    EffectDrawList list;
    effect.collect_wave(list, {row.start, "data/sprite/이팩트/sight", 2.0F, 11.0F}, row.f);
    if (row.alpha == 0.0F) {
      EXPECT_TRUE(list.front.empty()) << row.f;
      continue;
    }
    ASSERT_EQ(list.front.size(), 8U);
    const auto sprite = std::get<SpriteParticle>(list.front[2]);  // at 90 degrees: -x
    EXPECT_NEAR(sprite.color[3], row.alpha, 1e-5F);
    EXPECT_FLOAT_EQ(sprite.scale, 1.0F);
    EXPECT_NEAR(sprite.position[0], -(row.start / 5.0F + 5.0F + row.f - row.start) * 0.55F, 1e-4F);
    EXPECT_FLOAT_EQ(sprite.position[1], -11.0F);
  }
}

TEST(SightrasherEffect, EightWavesAndOneGroundRingEndingAfterFrame90) {
  SightrasherEffect effect({0.0F, 0.0F, 0.0F});
  effect.update(frame_context(20.0F * kFrame));
  EffectDrawList list;
  effect.collect_draws(list, {});
  EXPECT_EQ(std::count_if(list.front.begin(), list.front.end(),
                          [](const auto& d) { return std::holds_alternative<SpriteParticle>(d); }),
            64);
  const auto rings = draws_of<GroundDisc>(effect);
  ASSERT_EQ(rings.size(), 1U);
  EXPECT_NEAR(rings[0].radius, 10.0F * 2.5F * 0.55F, 1e-3F);
  const auto frames = run_effect_frames(effect, repeated_dt(80, 1.0F / 64.0F));
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<double>(*finished), 70.0 / 60.0 * 64.0, 1.0);
}

}  // namespace
}  // namespace kelvanor::effects::spike_wall_kinds_test
