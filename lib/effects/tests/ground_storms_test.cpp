#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/cone.hpp"
#include "kinds/fireivy.hpp"
#include "kinds/gravitation.hpp"
#include "kinds/pressure.hpp"
#include "kinds/sandwind.hpp"
#include "kinds/spraypond.hpp"
#include "kinds/venomdust2.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::effects::ground_storms_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kStormSpot{10.0F, -4.0F, -20.0F};
constexpr float kStormFrameDt = 1.0F / 60.0F;

float storm_alpha(float bytes) { return bytes / 255.0F; }

// --- Gravitation ---

TEST(GravitationEffect, StepsInFixedSixtiethsAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::vector<float> dts;
    std::uint32_t steps;
  };
  const std::vector<Case> cases{
      {"one tenth of a second", {0.1F}, 6},
      {"six sixtieths", repeated_dt(6), 6},
      // 0.05 - 2 x 0.016666668 leaves 0.0166666638, just under a step.
      {"one twentieth", {0.05F}, 2},
      {"two twentieths", {0.05F, 0.05F}, 5},
      {"under a step", {0.01F}, 0},
      {"two under a step", {0.01F, 0.01F}, 1},
  };
  for (const Case& c : cases) {
    GravitationEffect field(kStormSpot);
    for (const float dt : c.dts) EXPECT_FALSE(field.update(frame_context(dt))) << c.name;
    EXPECT_EQ(field.ticks(), c.steps) << c.name;
    EXPECT_GE(field.carry(), 0.0F) << c.name;
    EXPECT_LT(field.carry(), GravitationEffect::kStepSeconds) << c.name;
  }
  GravitationEffect tenth(kStormSpot);
  tenth.update(frame_context(0.1F));
  EXPECT_LT(tenth.carry(), 1e-6F);
}

TEST(GravitationEffect, SpikesQuiverInASixStepCycleThenSink) {
  GravitationEffect field(kStormSpot);
  const std::array<float, 8> offsets{1.01F, 2.03F, 0.83F, -0.37F, -1.57F, -0.38F, 0.82F, 2.03F};
  for (std::size_t step = 0; step < offsets.size(); ++step) {
    field.update(frame_context(kStormFrameDt));
    for (const gravitation::Spike& spike : field.spikes()) {
      EXPECT_NEAR(spike.offset, offsets[step], 1e-5F) << "after step " << step;
    }
  }
  // Up to step 550 the cycle keeps the spikes near their rest.
  while (field.ticks() < GravitationEffect::kSinkStep) field.update(frame_context(kStormFrameDt));
  const float before_sink = field.spikes()[0].offset;
  EXPECT_NEAR(before_sink, -0.37F, 0.01F);     // step 549 is the fourth of its cycle
  field.update(frame_context(kStormFrameDt));  // step 550
  for (const gravitation::Spike& spike : field.spikes()) {
    EXPECT_EQ(spike.speed, -1.2F);
    EXPECT_EQ(spike.accel, 0.0F);
  }
  for (int i = 0; i < 20; ++i) field.update(frame_context(kStormFrameDt));
  EXPECT_NEAR(field.spikes()[0].offset, before_sink - 21.0F * 1.2F, 1e-3F);
}

TEST(GravitationEffect, SpikesComeFromTheSpot) {
  const GravitationEffect a(kStormSpot);
  const GravitationEffect b(kStormSpot);
  EXPECT_EQ(a.spikes(), b.spikes());
  const GravitationEffect elsewhere({11.0F, -4.0F, -20.0F});
  EXPECT_NE(elsewhere.spikes()[0].heading, a.spikes()[0].heading);

  // The first spike's draws at (10, -20), worked out from the generator by
  // hand: seed 0xEB217A71.
  EXPECT_EQ(gravitation::spike_seed(kStormSpot), 0xEB217A71U);
  const gravitation::Spike& first = a.spikes()[0];
  EXPECT_NEAR(first.width, 3.2362380F, 1e-5F);
  EXPECT_NEAR(first.heading, 168.94007F, 1e-3F);
  EXPECT_NEAR(first.tilt, 65.670559F, 1e-4F);

  const std::array<std::string_view, 4> textures{"stone.bmp", "stone.bmp", "ice.tga", "ice.tga"};
  for (std::size_t i = 0; i < 4; ++i) {
    const gravitation::Spike& spike = a.spikes()[i];
    EXPECT_EQ(spike.texture, textures[i]);
    EXPECT_EQ(spike.base, (Float3{10.0F, 6.0F, -20.0F}));
    EXPECT_GE(spike.width, 3.0F);
    EXPECT_LT(spike.width, 3.5F);
    EXPECT_GE(spike.tilt, 60.0F);
    EXPECT_LT(spike.tilt, 100.0F);
    const float length = std::hypot(spike.direction[0], spike.direction[1], spike.direction[2]);
    EXPECT_NEAR(length, 1.0F, 1e-5F);
    EXPECT_LT(spike.direction[1], 0.0F) << "spikes point upwards";
    EXPECT_EQ(spike.offset, 0.0F);
    EXPECT_EQ(spike.speed, 1.0F);
    EXPECT_EQ(spike.accel, 0.01F);
  }
}

TEST(GravitationEffect, DrawsOneFaintHornPerSpikeAndShakesOnce) {
  GravitationEffect field(kStormSpot);
  const auto frames = run_effect_frames(field, repeated_dt(30));
  ASSERT_TRUE(frames[0].camera_shake.has_value());
  EXPECT_EQ(*frames[0].camera_shake, (CameraShake{1.0F, 200}));
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].camera_shake) << i;
  EXPECT_FALSE(first_finished_frame(frames));

  const auto horns = draws_of<QuadHorn>(field);
  ASSERT_EQ(horns.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    const gravitation::Spike& spike = field.spikes()[i];
    EXPECT_EQ(horns[i].texture, spike.texture);
    EXPECT_FLOAT_EQ(horns[i].color[3], storm_alpha(20.0F));
    for (std::size_t axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(horns[i].position[axis],
                      spike.base[axis] + spike.direction[axis] * spike.offset);
    }
    EXPECT_EQ(horns[i].half_width, spike.width);
    EXPECT_EQ(horns[i].height, 18.0F);
    EXPECT_EQ(horns[i].elevation_degrees, spike.tilt);
    EXPECT_EQ(horns[i].heading_degrees, spike.heading);
    EXPECT_EQ(horns[i].blend, DrawBlend{DrawBlend::Alpha{}});
  }
}

// --- Pressure ---

TEST(PressureEffect, StylesByIdentifier) {
  ASSERT_NE(pressure::style(EffectId::Pressure), nullptr);
  EXPECT_EQ(pressure::style(EffectId::Pressure)->image, "cross_old.bmp");
  EXPECT_EQ(pressure::style(EffectId::Pressure)->shake, 1U);
  EXPECT_EQ(pressure::style(EffectId::Slim)->flash_count, 2U);
  EXPECT_EQ(pressure::style(EffectId::Slim2)->flash_blue, 0.0F);
  EXPECT_EQ(pressure::style(EffectId::Slim3)->image, "유저인터페이스/item/화이트슬림포션.bmp");
  EXPECT_EQ(pressure::style(EffectId::Gravitation), nullptr);
}

TEST(PressureEffect, SlimDrawsTwoIdenticalFlashQuads) {
  PressureEffect slim(kStormSpot, *pressure::style(EffectId::Slim));
  // 20 steps: 4 past the flash start.
  for (int i = 0; i < 20; ++i) slim.update(frame_context(kStormFrameDt));
  ASSERT_EQ(slim.ticks(), 20U);
  const auto quads = draws_of<WorldQuad>(slim);
  ASSERT_EQ(quads.size(), 2U);
  EXPECT_EQ(quads[0], quads[1]);
  const float q = std::pow(1.07F, 4.0F) * 15.0F * 0.9F;
  EXPECT_NEAR(quads[0].corners[0][0], 10.0F + q, 1e-4F);
  EXPECT_EQ(quads[0].corners[0][1], -9.0F);
  EXPECT_NEAR(quads[0].corners[1][2], -20.0F + q, 1e-4F);
  EXPECT_NEAR(quads[0].color[3], 0.4F * storm_alpha(20.0F), 1e-6F);
  EXPECT_EQ(quads[0].color[1], 0.0F);
  EXPECT_EQ(quads[0].blend, DrawBlend{DrawBlend::Additive{}});

  PressureEffect slim2(kStormSpot, *pressure::style(EffectId::Slim2));
  for (int i = 0; i < 20; ++i) slim2.update(frame_context(kStormFrameDt));
  EXPECT_EQ(draws_of<WorldQuad>(slim2).size(), 1U);
}

TEST(PressureEffect, FallsFadesAndLeavesGhosts) {
  PressureEffect slim(kStormSpot, *pressure::style(EffectId::Slim));
  EXPECT_EQ(slim.current()[1], -84.0F);
  for (int i = 0; i < 10; ++i) slim.update(frame_context(kStormFrameDt));
  EXPECT_NEAR(slim.alpha(), storm_alpha(200.0F), 1e-6F);
  EXPECT_EQ(slim.current()[1], -54.0F);
  // Samples of steps 7 to 10 (alphas 140 to 200): the ghosts of steps 9 and
  // 8 show, the one of step 7 is too faint.
  const auto images = draws_of<Billboard>(slim);
  ASSERT_EQ(images.size(), 3U);
  EXPECT_NEAR(images[0].color[3], storm_alpha(80.0F), 1e-5F);
  EXPECT_NEAR(images[1].color[3], storm_alpha(35.0F), 1e-5F);
  EXPECT_NEAR(images[2].color[3], storm_alpha(200.0F), 1e-6F);
  EXPECT_EQ(images[0].position[1], -57.0F);
  EXPECT_EQ(images[1].position[1], -60.0F);
  EXPECT_EQ(images[2].position, slim.current());
  EXPECT_NEAR(images[2].width, 8.0F * 1.4142135F, 1e-5F);

  // It falls for 24 steps only.
  for (int i = 0; i < 30; ++i) slim.update(frame_context(kStormFrameDt));
  EXPECT_EQ(slim.current()[1], -84.0F + 72.0F);
  EXPECT_LE(slim.trail().size(), 4U);
}

TEST(PressureEffect, EndsAtStep73AndOnlyThePressureShakes) {
  PressureEffect crash(kStormSpot, *pressure::style(EffectId::Pressure));
  const auto frames = run_effect_frames(crash, repeated_dt(90));
  EXPECT_EQ(first_finished_frame(frames), 72U);
  std::vector<std::size_t> shakes;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].camera_shake) {
      shakes.push_back(i);
      EXPECT_EQ(*frames[i].camera_shake, (CameraShake{1.5F, 350}));
    }
  }
  EXPECT_EQ(shakes, std::vector<std::size_t>{32});  // after step 33
  // Faded out: no image once done.
  EXPECT_TRUE(crash.done());
  EXPECT_TRUE(draws_of<Billboard>(crash).empty());

  PressureEffect slim(kStormSpot, *pressure::style(EffectId::Slim));
  for (const auto& frame : run_effect_frames(slim, repeated_dt(90))) {
    EXPECT_FALSE(frame.camera_shake);
  }
}

// --- Sand wind ---

TEST(SandwindEffect, BornOnEvenFramesBeforeSixtyHoweverTheTimeIsSplit) {
  struct Case {
    float frame;
    std::uint32_t spawned;
  };
  const std::vector<Case> cases{{0.5F, 1},   {1.5F, 1},   {2.5F, 2},
                                {57.5F, 29}, {58.5F, 30}, {100.0F, 30}};
  for (const Case& c : cases) {
    SandwindEffect sand(kStormSpot);
    sand.update(frame_context(c.frame / 60.0F));
    EXPECT_EQ(sand.spawned(), c.spawned) << "frame " << c.frame;
  }

  SandwindEffect whole(kStormSpot);
  whole.update(frame_context(1.0F));
  SandwindEffect stepped(kStormSpot);
  for (int i = 0; i < 60; ++i) stepped.update(frame_context(kStormFrameDt));
  ASSERT_EQ(whole.particles().size(), 30U);
  ASSERT_EQ(stepped.particles().size(), 30U);
  for (std::size_t i = 0; i < 30; ++i) {
    const sandwind::Particle& a = whole.particles()[i];
    const sandwind::Particle& b = stepped.particles()[i];
    EXPECT_EQ(a.x_offset, b.x_offset) << i;
    EXPECT_EQ(a.z_offset, b.z_offset) << i;
    EXPECT_EQ(a.x_velocity, b.x_velocity) << i;
    EXPECT_EQ(a.life, b.life) << i;
    EXPECT_GE(a.life, 80.0F);
    EXPECT_LT(a.life, 180.0F);
  }
}

TEST(SandwindEffect, GrainsFadeInTheirLastThirdAndTheWindEndsOnceEmpty) {
  SandwindEffect sand(kStormSpot);
  sand.update(frame_context(kStormFrameDt));
  const auto grains = draws_of<Billboard>(sand);
  ASSERT_EQ(grains.size(), 1U);
  EXPECT_FLOAT_EQ(grains[0].color[3], storm_alpha(128.0F));
  EXPECT_EQ(grains[0].texture, "sand1.bmp");
  const sandwind::Particle& grain = sand.particles()[0];
  EXPECT_FLOAT_EQ(grains[0].position[0], 10.0F + grain.x_offset + grain.x_velocity * grain.age);
  EXPECT_FLOAT_EQ(grains[0].position[1], -4.0F + grain.y_offset);

  const auto frames = run_effect_frames(sand, repeated_dt(300));
  const auto end = first_finished_frame(frames);
  ASSERT_TRUE(end.has_value());
  EXPECT_GE(*end, 179U);
  EXPECT_TRUE(sand.particles().empty());
  EXPECT_TRUE(frames[*end].draws.front.empty());
}

// --- Cone ---

TEST(ConeEffect, TwoSparksAtFramesZeroAnd130ThenEndsAt430) {
  ConeEffect cone(kStormSpot);
  std::vector<std::uint32_t> spawned;
  std::optional<std::size_t> end;
  for (std::size_t i = 0; i < 500 && !end; ++i) {
    if (cone.update(frame_context(kStormFrameDt))) end = i;
    spawned.push_back(cone.spawned());
  }
  EXPECT_EQ(spawned[0], 1U);
  EXPECT_EQ(spawned[129], 1U);
  EXPECT_EQ(spawned[131], 2U);
  ASSERT_TRUE(end.has_value());
  EXPECT_GE(*end, 429U);
  EXPECT_LE(*end, 431U);
  EXPECT_EQ(cone.spawned(), 2U);
  EXPECT_TRUE(cone.particles().empty());
}

TEST(ConeEffect, SparksWindUpAndFadeOverTheirLastThirtyFrames) {
  ConeEffect cone(kStormSpot);
  cone.update(frame_context(kStormFrameDt));
  auto sparks = draws_of<SpriteParticle>(cone);
  ASSERT_EQ(sparks.size(), 1U);
  EXPECT_EQ(sparks[0].sprite, "data/sprite/이팩트/particle1");
  EXPECT_EQ(sparks[0].color[3], 1.0F);
  EXPECT_EQ(sparks[0].scale, 1.2F);
  EXPECT_EQ(sparks[0].blend, DrawBlend{DrawBlend::Additive{}});
  // One frame in: rise 0.105, height -30 + 0.105, spin 14.99, angle 2 + 14.99.
  const cone::Particle& p = cone.particles()[0];
  EXPECT_NEAR(p.height, -29.895F, 1e-4F);
  EXPECT_NEAR(p.angle, 16.99F, 1e-4F);
  EXPECT_NEAR(sparks[0].position[1], -4.0F + 0.3F * -29.895F, 1e-4F);

  for (int i = 0; i < 284; ++i) cone.update(frame_context(kStormFrameDt));  // age 285
  sparks = draws_of<SpriteParticle>(cone);
  ASSERT_EQ(sparks.size(), 2U);  // the second was born at frame 130
  EXPECT_NEAR(sparks[0].color[3], 0.5F, 1e-3F);
  EXPECT_EQ(sparks[0].frame, 71U);  // a sprite frame every 4 frames
}

// --- Venom dust ---

TEST(VenomDust2Effect, AtFrame12DrawsBatchesOneAndTwo) {
  VenomDust2Effect dust(kStormSpot);
  EXPECT_FALSE(dust.update(frame_context(0.2F)));  // frame 12
  const auto puffs = draws_of<SpriteParticle>(dust);
  ASSERT_EQ(puffs.size(), 6U);
  const float batch2_alpha = 2.0F / 7.0F * storm_alpha(185.0F) + storm_alpha(70.0F);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(puffs[i].color[3], 1.0F) << i;  // batch 1, d = 7
    EXPECT_EQ(puffs[i].frame, 3U);
    EXPECT_FLOAT_EQ(puffs[i + 3].color[3], batch2_alpha) << i;  // batch 2, d = 2
    EXPECT_EQ(puffs[i + 3].frame, 1U);
    EXPECT_EQ(puffs[i].sprite, "data/sprite/이팩트/particle3");
    EXPECT_EQ(puffs[i].bucket_flag, 1U);
    EXPECT_EQ(puffs[i].position[1], -6.0F);
  }
  // Batch 1's first puff is index 7; its direction and spread are fixed.
  const float angle = venomdust2::puff_unit(7) * 2.0F * 3.14159265F;
  const float m0 = (venomdust2::puff_unit(7 ^ 0x55) * 20.0F + 20.0F) / 80.0F;
  const float distance = (m0 * 7.0F - m0 * 7.0F * 8.0F / 40.0F) * 0.7F;
  EXPECT_NEAR(puffs[0].position[0], 10.0F + std::sin(angle) * distance, 1e-4F);
  EXPECT_NEAR(puffs[0].position[2], -20.0F + std::cos(angle) * distance, 1e-4F);
}

TEST(VenomDust2Effect, PuffValuesAreFixed) {
  // Worked out by hand from the mixing steps.
  EXPECT_NEAR(venomdust2::puff_unit(0), 0.26749754F, 1e-7F);
  EXPECT_NEAR(venomdust2::puff_unit(7), 0.67284769F, 1e-7F);
  EXPECT_NEAR(venomdust2::puff_unit(0x55), 0.35314506F, 1e-7F);
}

// --- Fire ivy ---

TEST(FireivyEffect, WithoutATargetTheFlameStaysFor30Frames) {
  FireivyEffect ivy(kStormSpot, kStormSpot);
  EXPECT_FALSE(ivy.travelling());
  const auto frames = run_effect_frames(ivy, {0.25F, 0.25F, 0.25F});
  EXPECT_EQ(first_finished_frame(frames), 1U);  // frame 30
  for (const auto& frame : frames) {
    ASSERT_EQ(frame.draws.front.size(), 1U);
    const auto& flame = std::get<Billboard>(frame.draws.front[0]);
    EXPECT_EQ(flame.position, (Float3{10.0F, -9.0F, -20.0F}));
    EXPECT_EQ(flame.texture, "fire_ivy.bmp");
    EXPECT_EQ(flame.width, 3.5F);
    EXPECT_EQ(flame.blend, DrawBlend{DrawBlend::Additive{}});
  }
}

TEST(FireivyEffect, ANearTargetIsCrawledToInThirtyFramesWithoutAnEarlyEnd) {
  // Under 3 units away the flame is not "travelling": no arrival ends it,
  // but it still covers the distance in 30 frames.
  FireivyEffect ivy(kStormSpot, {11.0F, -4.0F, -18.0F});
  EXPECT_FALSE(ivy.travelling());
  const auto frames = run_effect_frames(ivy, {0.25F, 0.25F, 0.25F});
  EXPECT_EQ(first_finished_frame(frames), 1U);
  const auto& halfway = std::get<Billboard>(frames[0].draws.front[0]);
  EXPECT_NEAR(halfway.position[0], 10.5F, 1e-5F);
  EXPECT_NEAR(halfway.position[2], -19.0F, 1e-5F);
  const auto& there = std::get<Billboard>(frames[1].draws.front[0]);
  EXPECT_NEAR(there.position[0], 11.0F, 1e-5F);
  EXPECT_NEAR(there.position[2], -18.0F, 1e-5F);
}

TEST(FireivyEffect, ACrawlEndsWithinThreeUnitsOfTheTarget) {
  FireivyEffect ivy({0.0F, -1.0F, 0.0F}, {30.0F, -1.0F, 0.0F});
  EXPECT_TRUE(ivy.travelling());
  // 1/64 s per update: the flame covers 60 units per second and is within 3
  // of the target after 29 updates (27.2 frames), before frame 30.
  const auto frames = run_effect_frames(ivy, repeated_dt(40, 1.0F / 64.0F));
  EXPECT_EQ(first_finished_frame(frames), 28U);
  const auto& first = std::get<Billboard>(frames[0].draws.front[0]);
  EXPECT_NEAR(first.position[0], 60.0F / 64.0F, 1e-4F);
  EXPECT_EQ(first.position[1], -6.0F);
}

// --- Spray pond ---

TEST(SpraypondEffect, AFirstJumpToFrame45KeepsTheYoungBursts) {
  SpraypondEffect pond(kStormSpot);
  EXPECT_FALSE(pond.update(frame_context(0.75F)));  // frame 45
  EXPECT_EQ(pond.splashes(), (std::vector<spraypond::Burst>{{20.0F}, {30.0F}, {40.0F}}));
  EXPECT_EQ(pond.ripples(), (std::vector<spraypond::Burst>{{40.0F}}));

  // Stepping frame by frame to the same frame gives the same bursts.
  SpraypondEffect stepped(kStormSpot);
  for (int i = 0; i < 45; ++i) stepped.update(frame_context(kStormFrameDt));
  EXPECT_EQ(stepped.splashes(), pond.splashes());
  EXPECT_EQ(stepped.ripples(), pond.ripples());
}

TEST(SpraypondEffect, DrawsTheFountainSplashesAndRipples) {
  SpraypondEffect pond(kStormSpot);
  pond.update(frame_context(0.75F));  // frame 45
  const auto panels = draws_of<WorldQuad>(pond);
  ASSERT_EQ(panels.size(), 8U + 3U * 8U);
  const WorldQuad& water = panels[0];
  EXPECT_EQ(water.texture, "pond_water.bmp");
  EXPECT_FLOAT_EQ(water.uv[0][1], 45.0F * 0.033333335F);
  EXPECT_FLOAT_EQ(water.color[3], storm_alpha(120.0F));
  // Panel 0 stands at 22.5 degrees on the circle of 12.2, 5 wide, facing in.
  const float s = std::sin(22.5F * 0.017453292F);
  const float c = std::cos(22.5F * 0.017453292F);
  EXPECT_NEAR(water.corners[0][0], 10.0F + 12.2F * s - 2.5F * c, 1e-4F);
  EXPECT_NEAR(water.corners[0][2], -20.0F + 12.2F * c + 2.5F * s, 1e-4F);
  EXPECT_EQ(water.corners[0][1], -29.0F);
  EXPECT_NEAR(water.corners[2][0], 10.0F + 12.2F * s + 2.5F * c, 1e-4F);
  EXPECT_EQ(water.corners[2][1], -4.0F);
  // The splash of frame 20 is 25 frames old.
  const WorldQuad& splash = panels[8];
  EXPECT_EQ(splash.texture, "alpha_down.tga");
  EXPECT_NEAR(splash.color[3], (1.0F - 25.0F / 30.0F) * storm_alpha(100.0F), 1e-6F);
  EXPECT_EQ(splash.corners[0][1], -6.0F);
  EXPECT_EQ(splash.blend, DrawBlend{DrawBlend::Additive{}});

  const auto ripples = draws_of<GroundDisc>(pond);
  ASSERT_EQ(ripples.size(), 1U);
  EXPECT_NEAR(ripples[0].radius, 13.0F + 1.25F - 0.15F, 1e-5F);  // 5 frames old
  EXPECT_EQ(ripples[0].width, 1.25F);
  EXPECT_EQ(ripples[0].arc_degrees, 360.0F);
  EXPECT_NEAR(ripples[0].color[3], 0.8F * storm_alpha(100.0F), 1e-6F);
}

TEST(SpraypondEffect, StopsAfter130AndEndsAt160) {
  SpraypondEffect pond(kStormSpot);
  pond.update(frame_context(131.0F / 60.0F));
  EXPECT_TRUE(pond.splashes().empty());  // none spawned when the first jump passes 130
  SpraypondEffect stepped(kStormSpot);
  const auto frames = run_effect_frames(stepped, repeated_dt(170));
  // The last splash starts at frame 130; no fountain after 130.
  EXPECT_EQ(stepped.splashes().size(), 0U);
  EXPECT_GE(frames[128].draws.front.size(), 8U);
  EXPECT_EQ(draws_of<WorldQuad>(stepped).size(), 0U);
  const auto end = first_finished_frame(frames);
  ASSERT_TRUE(end.has_value());
  EXPECT_GE(*end, 158U);
  EXPECT_LE(*end, 160U);
}

}  // namespace
}  // namespace kelvanor::effects::ground_storms_test
