#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/light_sphere.hpp"
#include "kinds/lockon.hpp"
#include "kinds/napalmbeat.hpp"
#include "kinds/napalmvalcan.hpp"
#include "kinds/pokjuk.hpp"
#include "kinds/stormgust.hpp"
#include "kinds/thunderstorm2.hpp"
#include "kinds/waterball.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kelvanor::effects::projectile_bursts_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kBurstSpot{12.0F, -3.0F, 40.0F};
// (1/60 in single precision) × 60 rounds to exactly 1: one frame per update.
constexpr float kBurstFrame = 1.0F / 60.0F;
// 7.5 frames, exact in binary, so frame clocks land on exact values.
constexpr float kBurstEighth = 0.125F;

void burst_run(Effect& effect, int updates, float dt) {
  for (int i = 0; i < updates; ++i) effect.update(frame_context(dt));
}

// --- Napalm beat ---

TEST(NapalmBeatEffect, PuffsDependOnlyOnXAndZ) {
  const NapalmBeatEffect a(kBurstSpot);
  const NapalmBeatEffect b({kBurstSpot[0], 90.0F, kBurstSpot[2]});
  const NapalmBeatEffect c({kBurstSpot[0] + 1.0F, kBurstSpot[1], kBurstSpot[2]});
  ASSERT_EQ(a.particles().size(), 15u);
  EXPECT_TRUE(std::equal(a.particles().begin(), a.particles().end(), b.particles().begin()));
  EXPECT_FALSE(std::equal(a.particles().begin(), a.particles().end(), c.particles().begin()));
}

TEST(NapalmBeatEffect, PuffsComeFromThreeDrawsEachWithinOneToFiveUnits) {
  const NapalmBeatEffect beat(kBurstSpot);
  // The seed, and three generator steps taken as one (s × 0xAF490A95 +
  // 0xD1CCF6E9) to reach the second puff's state.
  const std::uint32_t seed = std::rotl(std::bit_cast<std::uint32_t>(kBurstSpot[2]), 13) ^
                             std::bit_cast<std::uint32_t>(kBurstSpot[0]);
  const std::uint32_t second = seed * 0xAF490A95U + 0xD1CCF6E9U;
  const auto unit = [](std::uint32_t s) { return static_cast<float>(s >> 8U) / 16777216.0F; };
  const std::uint32_t s1 = second * 1664525U + 1013904223U;
  const std::uint32_t s2 = s1 * 1664525U + 1013904223U;
  const std::uint32_t s3 = s2 * 1664525U + 1013904223U;
  const float theta = 6.2831855F * unit(s1);
  const float r = 1.0F + 4.0F * unit(s2);
  const napalmbeat::Particle& p = beat.particles()[1];
  EXPECT_FLOAT_EQ(p.start_frame, 1.0F);
  EXPECT_NEAR(p.offset_x, r * std::sin(theta), 1e-5F);
  EXPECT_NEAR(p.offset_z, r * std::cos(theta), 1e-5F);
  EXPECT_FLOAT_EQ(p.size, 2.0F + 3.0F * unit(s3));
  for (std::size_t i = 0; i < beat.particles().size(); ++i) {
    const napalmbeat::Particle& q = beat.particles()[i];
    EXPECT_FLOAT_EQ(q.start_frame, static_cast<float>(i));
    const float reach = std::hypot(q.offset_x, q.offset_z);
    EXPECT_GE(reach, 1.0F - 1e-5F);
    EXPECT_LT(reach, 5.0F + 1e-5F);
    EXPECT_GE(q.size, 2.0F);
    EXPECT_LT(q.size, 5.0F);
  }
}

TEST(NapalmBeatEffect, FrameZeroDrawsOnlyTheFirstPuffAtAlphaZero) {
  const NapalmBeatEffect beat(kBurstSpot);
  const auto puffs = draws_of<Billboard>(beat);
  ASSERT_EQ(puffs.size(), 1u);
  const napalmbeat::Particle& p = beat.particles()[0];
  EXPECT_FLOAT_EQ(puffs[0].color[3], 0.0F);
  EXPECT_EQ(puffs[0].texture, "폭발1.tga");
  EXPECT_EQ(puffs[0].position,
            (Float3{kBurstSpot[0] + p.offset_x, kBurstSpot[1] - 2.0F, kBurstSpot[2] + p.offset_z}));
  EXPECT_FLOAT_EQ(puffs[0].width, p.size);
  EXPECT_FLOAT_EQ(puffs[0].height, p.size);
  EXPECT_EQ(puffs[0].blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(NapalmBeatEffect, HalfASecondInOneUpdateDrawsPuffsOneToFourteen) {
  NapalmBeatEffect beat(kBurstSpot);
  EXPECT_FALSE(beat.update(frame_context(0.5F)));
  ASSERT_FLOAT_EQ(beat.frames(), 30.0F);
  const auto puffs = draws_of<Billboard>(beat);
  ASSERT_EQ(puffs.size(), 14u);
  for (std::size_t k = 0; k < puffs.size(); ++k) {
    const napalmbeat::Particle& p = beat.particles()[k + 1];
    EXPECT_FLOAT_EQ(puffs[k].position[0], kBurstSpot[0] + p.offset_x) << "puff " << k + 1;
    // Every puff shown is past its 15 frames of pictures: the last one holds.
    EXPECT_EQ(puffs[k].texture, "폭발8.tga");
  }
  // Puff i is 30 - i frames old: in full from 10 to 20, fading over 20 to 30.
  struct Case {
    std::size_t puff;
    float alpha;
  };
  for (const Case c : {Case{1, 0.1F}, Case{5, 0.5F}, Case{10, 1.0F}, Case{14, 1.0F}}) {
    EXPECT_NEAR(puffs[c.puff - 1].color[3], c.alpha, 1e-5F) << "puff " << c.puff;
  }
}

TEST(NapalmBeatEffect, PicturesAdvanceEveryFifteenSixteenthsOfAFrameAndItEndsAtFrame44) {
  NapalmBeatEffect beat(kBurstSpot);
  beat.update(frame_context(3.0F * kBurstFrame));
  const auto early = draws_of<Billboard>(beat);
  ASSERT_EQ(early.size(), 4u);               // puffs 0 to 3
  EXPECT_EQ(early[0].texture, "폭발2.tga");  // 3 frames: floor(3 × 16 / 30) = 1
  EXPECT_NEAR(early[0].color[3], 0.3F, 1e-6F);

  NapalmBeatEffect timed(kBurstSpot);
  const auto frames = run_effect_frames(timed, repeated_dt(50, kBurstFrame));
  EXPECT_EQ(first_finished_frame(frames), 43u);  // the 44th frame
}

// --- Napalm volley ---

TEST(NapalmValcanEffect, StartsFiveBurstsAtFrames20To60AndEndsWithTheLast) {
  NapalmValcanEffect volley(kBurstSpot);
  // Frame clocks 7.5, 15, 22.5, 30, 37.5, 45, 52.5, 60, ...
  const std::vector<std::uint64_t> expected_spawned{0, 0, 1, 2, 2, 3, 4, 5, 5, 5, 5, 5};
  std::vector<std::uint64_t> spawned;
  std::vector<bool> finished;
  for (std::size_t i = 0; i < expected_spawned.size(); ++i) {
    finished.push_back(volley.update(frame_context(kBurstEighth)));
    spawned.push_back(volley.spawned());
  }
  EXPECT_EQ(spawned, expected_spawned);
  // Each burst lives half a second, four updates: the one started at frame
  // 60 (update 7) ends at update 10.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(finished[i]) << "update " << i;
  EXPECT_TRUE(finished[10]);
  EXPECT_EQ(volley.burst_count(), 0u);
}

TEST(NapalmValcanEffect, ALongFrameStartsEveryBurstItPassedAndStepsThemByAllOfIt) {
  NapalmValcanEffect volley(kBurstSpot);
  EXPECT_FALSE(volley.update(frame_context(0.2F)));  // frame 12
  EXPECT_EQ(volley.spawned(), 0u);
  EXPECT_FALSE(volley.update(frame_context(0.5F)));  // frame 42
  EXPECT_EQ(volley.spawned(), 3u);
  EXPECT_EQ(volley.burst_count(), 0u);              // half a second at once: each has ended
  EXPECT_TRUE(volley.update(frame_context(0.5F)));  // frame 72: the last two, ended too
  EXPECT_EQ(volley.spawned(), 5u);
}

// --- Water splash and lightning ---

TEST(WaterballEffect, RisesTwentyFiveUnitsOverItsLifeChangingPictureEveryFiveFrames) {
  WaterballEffect splash(kBurstSpot);
  struct Case {
    float frames;
    std::string_view texture;
  };
  const std::vector<Case> cases{{0.0F, "water_out_a.bmp"},
                                {7.5F, "water_out_b.bmp"},
                                {15.0F, "water_out_a.bmp"},
                                {22.5F, "water_out_b.bmp"}};
  for (const Case& c : cases) {
    ASSERT_FLOAT_EQ(splash.frames(), c.frames);
    const auto drops = draws_of<Billboard>(splash);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].texture, c.texture) << "frame " << c.frames;
    EXPECT_FLOAT_EQ(drops[0].position[1], kBurstSpot[1] - 5.0F - 25.0F * c.frames / 250.0F);
    EXPECT_FLOAT_EQ(drops[0].width, 7.0F);
    EXPECT_EQ(drops[0].blend, DrawBlend{DrawBlend::Additive{}});
    splash.update(frame_context(kBurstEighth));
  }
  WaterballEffect third(kBurstSpot);
  third.update(frame_context(0.2F));  // frame 12: picture 2
  EXPECT_EQ(draws_of<Billboard>(third)[0].texture, "water_out_c.bmp");

  splash.set_position({1.0F, 2.0F, 3.0F});
  EXPECT_EQ(draws_of<Billboard>(splash)[0].position[0], 1.0F);
  EXPECT_FLOAT_EQ(draws_of<Billboard>(splash)[0].position[1],
                  2.0F - 5.0F - 25.0F * splash.frames() / 250.0F);

  WaterballEffect timed(kBurstSpot);
  const auto frames = run_effect_frames(timed, repeated_dt(40, kBurstEighth));
  EXPECT_EQ(first_finished_frame(frames), 33u);  // frame 255; frame 247.5 goes on
}

TEST(Thunderstorm2Effect, FlashesFiveFramesOfEveryNineOverTheScene) {
  Thunderstorm2Effect storm(kBurstSpot);
  const auto first = draws_of<BillboardOnTop>(storm);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].texture, "썬더스톰파티클.tga");
  EXPECT_FLOAT_EQ(first[0].width, 9.0F);
  EXPECT_EQ(first[0].position, kBurstSpot);
  EXPECT_EQ(first[1].texture, "썬더스톰2.tga");
  EXPECT_FLOAT_EQ(first[1].width, 12.0F);
  EXPECT_FLOAT_EQ(first[1].position[1], kBurstSpot[1] - 6.0F);
  EXPECT_EQ(first[2].texture, "썬더스톰1.tga");
  EXPECT_FLOAT_EQ(first[2].position[1], kBurstSpot[1] - 18.0F);
  for (const auto& flash : first) {
    EXPECT_FLOAT_EQ(flash.color[3], 1.0F);  // (5 - 0) / 3, clamped
    EXPECT_EQ(flash.blend, DrawBlend{DrawBlend::Additive{}});
  }

  struct Case {
    float frames;
    std::size_t draws;
    float alpha;
    std::string_view bolt;
  };
  // m = frames mod 9: 7.5 and 6 are in the dark part.
  const std::vector<Case> cases{{7.5F, 0, 0.0F, ""},
                                {15.0F, 0, 0.0F, ""},
                                {22.5F, 3, 0.5F / 3.0F, "썬더스톰4.tga"},
                                {30.0F, 3, 2.0F / 3.0F, "썬더스톰2.tga"}};
  for (const Case& c : cases) {
    storm.update(frame_context(kBurstEighth));
    ASSERT_FLOAT_EQ(storm.elapsed() * 60.0F, c.frames);
    const auto flashes = draws_of<BillboardOnTop>(storm);
    ASSERT_EQ(flashes.size(), c.draws) << "frame " << c.frames;
    if (c.draws == 0) continue;
    EXPECT_NEAR(flashes[0].color[3], c.alpha, 1e-6F);
    EXPECT_EQ(flashes[1].texture, c.bolt);
  }

  Thunderstorm2Effect timed(kBurstSpot);
  const auto frames = run_effect_frames(timed, repeated_dt(30, kBurstEighth));
  EXPECT_EQ(first_finished_frame(frames), 26u);  // frame 202.5; 195 goes on
}

// --- Light sphere ---

TEST(LightSphereEffect, DrawsItsBladesOnlyBehindTheUnits) {
  LightSphereEffect sphere(kBurstSpot);
  EffectDrawList list;
  sphere.collect_draws(list, {});
  EXPECT_TRUE(list.front.empty());
  EXPECT_TRUE(list.behind.empty());  // alpha 0 at frame 0

  burst_run(sphere, 30, kBurstFrame);
  sphere.collect_draws(list, {});
  EXPECT_TRUE(list.front.empty());
  ASSERT_EQ(list.behind.size(), 2u * 160u);
  const EffectDrawList behind = list.behind_as_list();
  EXPECT_EQ(behind.front, list.behind);
  EXPECT_TRUE(behind.behind.empty());

  const Float3 c{kBurstSpot[0], kBurstSpot[1] - 10.0F, kBurstSpot[2]};
  const light_sphere::Blade& blade = sphere.blades()[7];
  const float w = (std::sin(blade.angle_deg * 0.017453292F) + 1.0F) * sphere.scale();
  const Float3 tip{c[0] + blade.direction[0] * w, c[1] + blade.direction[1] * w,
                   c[2] + blade.direction[2] * w};
  const auto& along_x = std::get<WorldQuad>(list.behind[14]);
  const auto& along_z = std::get<WorldQuad>(list.behind[15]);
  EXPECT_EQ(along_x.texture, "white02.bmp");
  EXPECT_EQ(along_x.corners[0], (Float3{c[0] + 0.5F, c[1], c[2]}));
  EXPECT_EQ(along_x.corners[1], tip);
  EXPECT_EQ(along_x.corners[2], tip);
  EXPECT_EQ(along_x.corners[3], (Float3{c[0] - 0.5F, c[1], c[2]}));
  EXPECT_EQ(along_z.corners[0], (Float3{c[0], c[1], c[2] + 0.5F}));
  EXPECT_EQ(along_z.corners[3], (Float3{c[0], c[1], c[2] - 0.5F}));
  EXPECT_EQ(along_x.color, (Float4{blade.rgb[0], blade.rgb[1], blade.rgb[2], 40.0F / 255.0F}));
  EXPECT_EQ(along_x.blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(LightSphereEffect, BladesCoverTheSphereEvenlyInTwoBluesAndTwoSpeeds) {
  const LightSphereEffect sphere(kBurstSpot);
  ASSERT_EQ(sphere.blades().size(), 160u);
  const Float3 light{105.0F / 255.0F, 105.0F / 255.0F, 1.0F};
  const Float3 dark{55.0F / 255.0F, 55.0F / 255.0F, 225.0F / 255.0F};
  std::size_t fast = 0;
  std::size_t dark_blades = 0;
  for (std::size_t i = 0; i < sphere.blades().size(); ++i) {
    const light_sphere::Blade& b = sphere.blades()[i];
    EXPECT_NEAR(std::hypot(b.direction[0], b.direction[1], b.direction[2]), 1.0F, 1e-5F);
    EXPECT_FLOAT_EQ(b.direction[1], 1.0F - (static_cast<float>(i) + 0.5F) / 80.0F);
    EXPECT_TRUE(b.speed == 1.0F || b.speed == 2.0F);
    EXPECT_TRUE(b.rgb == light || b.rgb == dark);
    EXPECT_EQ(b.angle_deg, std::floor(b.angle_deg));
    EXPECT_LT(b.angle_deg, 360.0F);
    fast += b.speed == 2.0F ? 1U : 0U;
    dark_blades += b.rgb == dark ? 1U : 0U;
  }
  // Bits of a hash: both halves are well represented.
  EXPECT_GT(fast, 40u);
  EXPECT_LT(fast, 120u);
  EXPECT_GT(dark_blades, 40u);
  EXPECT_LT(dark_blades, 120u);
}

TEST(LightSphereEffect, SeedTakesTheLowBitsOfTheSaturatedPositionSum) {
  struct Case {
    Float3 position;
    std::uint32_t seed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases{
      {{1.0F, 0.0F, 2.0F}, 111U ^ 0x11625EEDU},                   // 2 × 29 + 1 × 53
      {{-1.0F, 0.0F, 0.0F}, 0xFFFFFFCBU ^ 0x11625EEDU},           // -53
      {{nan, 0.0F, 0.0F}, 0x11625EEDU},                           // NaN gives 0
      {{1e30F, 0.0F, 0.0F}, 0xFFFFFFFFU ^ 0x11625EEDU},           // saturates high
      {{-1e30F, 0.0F, 0.0F}, 0x00000000U ^ 0x11625EEDU},          // saturates low
      {{0.0F, 0.0F, 1073741824.0F}, 0x40000000U ^ 0x11625EEDU}};  // 29 × 2^30, low bits
  for (const Case& c : cases) {
    EXPECT_EQ(light_sphere::blade_seed(c.position), c.seed)
        << c.position[0] << ", " << c.position[2];
  }
  // Equal seeds, equal blades.
  const LightSphereEffect high({1.0F, 5.0F, 2.0F});
  const LightSphereEffect low({1.0F, -7.0F, 2.0F});
  EXPECT_TRUE(std::equal(high.blades().begin(), high.blades().end(), low.blades().begin()));
}

TEST(LightSphereEffect, GrowsToTenTimesAndTheTimedOneFadesFrom500AndEndsAt600) {
  LightSphereEffect grown(kBurstSpot);
  burst_run(grown, 60, kBurstFrame);
  EXPECT_NEAR(grown.scale(), std::pow(1.02F, 60.0F), 1e-3F);
  grown.update(frame_context(100.0F));
  EXPECT_FLOAT_EQ(grown.scale(), 10.0F);

  LightSphereEffect timed(kBurstSpot);
  const auto persistent = LightSphereEffect::new_persistent(kBurstSpot);
  EXPECT_TRUE(persistent->persistent());
  for (int i = 0; i < 520; ++i) {
    EXPECT_FALSE(timed.update(frame_context(kBurstFrame)));
    persistent->update(frame_context(kBurstFrame));
  }
  EffectDrawList fading;
  timed.collect_draws(fading, {});
  EffectDrawList full;
  persistent->collect_draws(full, {});
  ASSERT_FALSE(fading.behind.empty());
  EXPECT_NEAR(std::get<WorldQuad>(fading.behind[0]).color[3], 0.5F * 40.0F / 255.0F, 1e-6F);
  EXPECT_FLOAT_EQ(std::get<WorldQuad>(full.behind[0]).color[3], 40.0F / 255.0F);

  burst_run(timed, 20, kBurstFrame);  // frame 540: faded out
  EffectDrawList gone;
  timed.collect_draws(gone, {});
  EXPECT_TRUE(gone.behind.empty());
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(timed.update(frame_context(kBurstFrame)));
  EXPECT_TRUE(timed.update(frame_context(kBurstFrame)));  // frame 600
  EXPECT_FALSE(persistent->update(frame_context(1000.0F)));
}

// --- Lock-on mark ---

TEST(LockonEffect, BlinkFallsByFivePerFrameThenHoldsAt254ForTwentyFrames) {
  LockonEffect mark(kBurstSpot, 8.0F);
  struct Case {
    int frames;
    std::int32_t level;
  };
  const std::vector<Case> cases{{0, 150},  {1, 145},  {30, 0},  {31, 254},  {50, 254},
                                {51, 249}, {52, 244}, {100, 4}, {101, 254}, {121, 249}};
  int at = 0;
  for (const Case& c : cases) {
    for (; at < c.frames; ++at) EXPECT_FALSE(mark.update(frame_context(kBurstFrame)));
    EXPECT_EQ(mark.level(), c.level) << "frame " << c.frames;
  }
  LockonEffect long_frame(kBurstSpot, 8.0F);
  long_frame.update(frame_context(0.1F));  // six whole frames at once
  EXPECT_EQ(long_frame.level(), 120);
  long_frame.update(frame_context(0.005F));  // less than a frame: no step
  EXPECT_EQ(long_frame.level(), 120);
}

TEST(LockonEffect, TwoFlatReticlesShrinkOverTwentyTwoFramesAndTurn) {
  LockonEffect mark(kBurstSpot, 6.0F);
  const auto start = draws_of<Texture3D>(mark);
  ASSERT_EQ(start.size(), 2u);
  for (const Texture3D& t : start) {
    EXPECT_EQ(t.orientation, 1u);
    EXPECT_EQ(t.texture, "lockon128.tga");
    EXPECT_FLOAT_EQ(t.half_width, 3.75F * 6.0F);
    EXPECT_FLOAT_EQ(t.half_height, 3.75F * 6.0F);
    EXPECT_EQ(t.uv, (CornerUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F},
                               Float2{0.0F, 1.0F}}));
    EXPECT_EQ(t.color, (Float4{250.0F / 255.0F, 150.0F / 255.0F, 150.0F / 255.0F, 1.0F}));
    EXPECT_EQ(t.blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_EQ(t.center, (Float3{kBurstSpot[0], kBurstSpot[1] - 0.3F, kBurstSpot[2]}));
  }
  EXPECT_FLOAT_EQ(start[0].angle, 0.0F);
  EXPECT_FLOAT_EQ(start[1].angle, 0.7853982F);

  burst_run(mark, 10, kBurstFrame);  // 45 degrees turned
  const auto turned = draws_of<Texture3D>(mark);
  EXPECT_NEAR(turned[0].angle, -0.7853982F, 1e-5F);
  EXPECT_NEAR(turned[1].angle, 0.0F, 1e-5F);
  EXPECT_NEAR(turned[0].half_width, (3.75F - 2.75F * 10.0F / 22.0F) * 6.0F, 1e-5F);

  burst_run(mark, 30, kBurstFrame);
  EXPECT_FLOAT_EQ(draws_of<Texture3D>(mark)[0].half_width, 6.0F);
  mark.set_position({1.0F, 2.0F, 3.0F});
  EXPECT_EQ(draws_of<Texture3D>(mark)[0].center, (Float3{1.0F, 1.7F, 3.0F}));
}

// --- Fireworks ---

// The composed generator steps: k steps of s × 1664525 + 1013904223 as one.
constexpr std::uint32_t pokjuk_step(std::uint32_t s, std::uint32_t mul, std::uint32_t add) {
  return s * mul + add;
}
float pokjuk_u(std::uint32_t v) { return static_cast<float>(v) / 4294967296.0F; }

TEST(PokjukEffect, SeedClearsTheLowBitOfTheTruncatedPositionSum) {
  EXPECT_EQ(pokjuk::seed_of({1.0F, 0.0F, 2.0F}), 234U ^ 0x2468ACE1U);          // 235
  EXPECT_EQ(pokjuk::seed_of({-1.0F, 0.0F, 0.0F}), 0xFFFFFFD6U ^ 0x2468ACE1U);  // -41
  EXPECT_EQ(pokjuk::seed_of({0.5F, 0.0F, 0.0F}), 20U ^ 0x2468ACE1U);           // 20.5
  EXPECT_EQ(pokjuk::seed_of({std::numeric_limits<float>::quiet_NaN(), 0.0F, 0.0F}), 0x2468ACE1U);
}

TEST(PokjukEffect, RocketsWaitForFrames300To1200ThenLaunchAroundTheCentre) {
  PokjukEffect fireworks(kBurstSpot);
  ASSERT_EQ(fireworks.rockets().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(fireworks.rockets()[i].launch_frame, 300.0F * static_cast<float>(i + 1));
    EXPECT_EQ(fireworks.rockets()[i].state, pokjuk::RocketState::Waiting);
  }
  EXPECT_TRUE(draws_of<Billboard>(fireworks).empty());

  const std::uint32_t s = pokjuk::seed_of(kBurstSpot);
  EXPECT_FALSE(fireworks.update(frame_context(5.0F)));  // frame 300
  const pokjuk::Rocket& rocket = fireworks.rockets()[0];
  ASSERT_EQ(rocket.state, pokjuk::RocketState::Rising);
  EXPECT_EQ(fireworks.rockets()[1].state, pokjuk::RocketState::Waiting);
  const float u1 = pokjuk_u(pokjuk_step(s, 0x0019660DU, 0x3C6EF35FU));
  const float u2 = pokjuk_u(pokjuk_step(s, 0x17385CA9U, 0x47502932U));
  EXPECT_FLOAT_EQ(rocket.position[0], kBurstSpot[0] + u1 * 300.0F - 150.0F);
  EXPECT_FLOAT_EQ(rocket.position[1], kBurstSpot[1] - 14.0F);
  EXPECT_FLOAT_EQ(rocket.position[2], kBurstSpot[2] + u2 * 300.0F - 150.0F);
  const std::uint32_t after = pokjuk_step(s, 0xAF490A95U, 0xD1CCF6E9U);
  EXPECT_EQ(fireworks.seed(), after);
  const std::vector<Float3> palette{{0.27450982F, 0.27450982F, 1.0F},
                                    {1.0F, 0.27450982F, 0.27450982F},
                                    {0.27450982F, 1.0F, 0.27450982F},
                                    {1.0F, 1.0F, 0.3529412F},
                                    {1.0F, 0.27450982F, 1.0F}};
  EXPECT_EQ(rocket.color, palette[after % 5]);

  // Rising: 0.25 units a frame, the picture changing every second frame.
  burst_run(fireworks, 3, kBurstFrame);
  EXPECT_FLOAT_EQ(rocket.position[1], kBurstSpot[1] - 14.0F - 0.75F);
  const auto drawn = draws_of<Billboard>(fireworks);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].texture, "pok2.tga");  // age 3: trunc(1.5) = 1
  EXPECT_EQ(drawn[0].color, (Float4{rocket.color[0], rocket.color[1], rocket.color[2], 1.0F}));
  EXPECT_FLOAT_EQ(drawn[0].width, 2.0F);
  EXPECT_EQ(drawn[0].blend, DrawBlend{DrawBlend::Additive{}});

  // A moved centre is where the next rocket starts.
  fireworks.set_position({1000.0F, 0.0F, 1000.0F});
  fireworks.update(frame_context(5.0F));  // frame 603
  const pokjuk::Rocket& second = fireworks.rockets()[1];
  ASSERT_EQ(second.state, pokjuk::RocketState::Rising);
  EXPECT_NEAR(second.position[0], 1000.0F, 150.0F);
  EXPECT_NEAR(second.position[2], 1000.0F, 150.0F);
  EXPECT_FLOAT_EQ(second.position[1], -14.0F);
}

TEST(PokjukEffect, ARocketBurstsIntoSixteenShellsThatFadeBeforeItWaitsAgain) {
  PokjukEffect fireworks(kBurstSpot);
  fireworks.update(frame_context(5.0F));  // launch at frame 300
  const std::uint32_t s = fireworks.seed();
  burst_run(fireworks, 153, kBurstFrame);
  ASSERT_EQ(fireworks.rockets()[0].state, pokjuk::RocketState::Rising);
  fireworks.update(frame_context(kBurstFrame));  // age 154
  const pokjuk::Rocket& rocket = fireworks.rockets()[0];
  ASSERT_EQ(rocket.state, pokjuk::RocketState::Burst);
  ASSERT_EQ(rocket.shells.size(), 16u);

  const pokjuk::Shell& shell = rocket.shells[0];
  const std::uint32_t s5 = pokjuk_step(s, 0xAA9D885DU, 0x6252E503U);
  EXPECT_EQ(shell.texture, pokjuk::kTextures[s5 % 3]);
  EXPECT_EQ(shell.position, rocket.position);
  EXPECT_FLOAT_EQ(shell.azimuth, 360.0F * pokjuk_u(pokjuk_step(s, 0x0019660DU, 0x3C6EF35FU)));
  EXPECT_FLOAT_EQ(shell.elevation, 360.0F * pokjuk_u(pokjuk_step(s, 0x17385CA9U, 0x47502932U)));
  EXPECT_FLOAT_EQ(shell.speed, 0.4F + 0.4F * pokjuk_u(pokjuk_step(s, 0xAF490A95U, 0xD1CCF6E9U)));
  EXPECT_FLOAT_EQ(shell.rotation, 360.0F * pokjuk_u(pokjuk_step(s, 0x0979E791U, 0xAAF95334U)));
  EXPECT_FLOAT_EQ(shell.alpha, 250.0F / 255.0F);
  // Each shell takes five steps of the generator.
  std::uint32_t left = s;
  for (int i = 0; i < 16; ++i) left = pokjuk_step(left, 0xAA9D885DU, 0x6252E503U);
  EXPECT_EQ(fireworks.seed(), left);
  // The second shell starts from the state the first left.
  const pokjuk::Shell& next = rocket.shells[1];
  EXPECT_FLOAT_EQ(next.azimuth, 360.0F * pokjuk_u(pokjuk_step(s5, 0x0019660DU, 0x3C6EF35FU)));

  // One frame of flight.
  const pokjuk::Shell before = shell;
  fireworks.update(frame_context(kBurstFrame));
  const float az = before.azimuth * 0.017453292F;
  const float el = before.elevation * 0.017453292F;
  EXPECT_NEAR(shell.position[0], before.position[0] + std::cos(az) * std::cos(el) * before.speed,
              1e-4F);
  EXPECT_NEAR(shell.position[1], before.position[1] - (std::sin(el) * before.speed + 0.02F), 1e-4F);
  EXPECT_FLOAT_EQ(shell.speed, before.speed * 0.98F);
  EXPECT_NEAR(shell.alpha, before.alpha - 0.005870612F, 1e-6F);
  const auto shells = draws_of<Billboard>(fireworks);
  ASSERT_EQ(shells.size(), 16u);
  EXPECT_FLOAT_EQ(shells[0].rotation, std::fmod(before.rotation + 5.0F, 360.0F) * 0.017453292F);
  EXPECT_EQ(shells[0].color,
            (Float4{rocket.color[0], rocket.color[1], rocket.color[2], shell.alpha}));

  // 0.98 fades by 0.00587 a frame: gone after 167 frames; then it waits.
  burst_run(fireworks, 165, kBurstFrame);
  EXPECT_EQ(fireworks.rockets()[0].state, pokjuk::RocketState::Burst);
  burst_run(fireworks, 2, kBurstFrame);
  EXPECT_EQ(fireworks.rockets()[0].state, pokjuk::RocketState::Waiting);
  EXPECT_FLOAT_EQ(fireworks.rockets()[0].launch_frame, 1500.0F);
  EXPECT_TRUE(fireworks.rockets()[0].shells.empty());
}

TEST(PokjukSoundEffect, NeverEndsDrawsNothingAndLivesUntilDespawned) {
  PokjukSoundEffect silent;
  const auto frames = run_effect_frames(silent, {kBurstFrame, 100.0F});
  for (const auto& frame : frames) {
    EXPECT_FALSE(frame.finished);
    EXPECT_TRUE(frame.draws.front.empty());
    EXPECT_TRUE(frame.draws.behind.empty());
    EXPECT_FALSE(frame.sfx.has_value());
    EXPECT_FALSE(frame.str_overlay.has_value());
  }
  EXPECT_EQ(table::custom_duration_ms(EffectId::PokjukSound), table::kUntilDespawned);
  EXPECT_EQ(table::custom_duration_ms(EffectId::PokjukSound), 4294967295U);
}

TEST(ProjectileBurstLifetimes, HolderLifetimesOfTheKinds) {
  struct Case {
    EffectId id;
    std::uint32_t ms;
  };
  for (const Case c : {Case{EffectId::Pokjuk, 15350}, Case{EffectId::Stormgust, 3583},
                       Case{EffectId::Lockon, 3333}, Case{EffectId::Lightsphere2, 4294967295U}}) {
    EXPECT_EQ(table::custom_duration_ms(c.id), c.ms) << c.id.index();
  }
}

// --- Storm gust ---

TEST(StormgustEffect, SpawnsPairsAtAboutOneSecondToTwoAndAHalfThenNoMore) {
  StormgustEffect storm(kBurstSpot);
  EXPECT_EQ(storm.str_overlay(), "stormgust");
  const std::vector<float> times{0.96666664F, 1.4499999F, 1.9333333F, 2.4166667F};
  std::vector<float> spawned_at;
  std::uint32_t count = 0;
  float elapsed = 0.0F;
  for (int i = 0; i < 240; ++i) {
    storm.update(frame_context(kBurstFrame));
    elapsed += kBurstFrame;
    if (storm.spawn_count() != count) {
      EXPECT_EQ(storm.spawn_count(), count + 2);  // pairs
      count = storm.spawn_count();
      spawned_at.push_back(elapsed);
    }
  }
  ASSERT_EQ(spawned_at.size(), times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_GE(spawned_at[i], times[i] - 1e-5F) << "pair " << i;
    EXPECT_LT(spawned_at[i], times[i] + kBurstFrame) << "pair " << i;
  }
  EXPECT_EQ(storm.spawn_count(), 8u);
}

TEST(StormgustEffect, AVeryLargeFirstFrameStillAddsOnlyTheFourPairs) {
  StormgustEffect storm(kBurstSpot);
  EXPECT_TRUE(storm.update(frame_context(10.0F)));
  EXPECT_EQ(storm.spawn_count(), 8u);
  EXPECT_TRUE(storm.spikes().empty());  // each outlived its life at once
  EXPECT_GT(storm.next_spawn(), 2.5F);

  StormgustEffect two_seconds(kBurstSpot);
  EXPECT_FALSE(two_seconds.update(frame_context(2.0F)));
  EXPECT_EQ(two_seconds.spawn_count(), 6u);
  ASSERT_EQ(two_seconds.spikes().size(), 6u);
  // Ages from their spawn times; the last pairs live shorter.
  EXPECT_FLOAT_EQ(two_seconds.spikes()[0].age, 2.0F - 0.96666664F);
  EXPECT_FLOAT_EQ(two_seconds.spikes()[0].life, (215.0F - 60.0F * 0.96666664F) / 60.0F);
  EXPECT_GT(two_seconds.spikes()[0].life, two_seconds.spikes()[5].life);
}

TEST(StormgustEffect, SpikesShootDownForTheirFirstTwentiethOfASecondAndFadeAtTheEnd) {
  StormgustEffect storm(kBurstSpot);
  const std::uint32_t s = std::rotl(std::bit_cast<std::uint32_t>(kBurstSpot[2]), 13) ^
                          std::bit_cast<std::uint32_t>(kBurstSpot[0]) ^ 0x9E3779B9U;
  storm.update(frame_context(0.96666664F));  // the first pair, age 0
  ASSERT_EQ(storm.spikes().size(), 2u);
  const stormgust::IceSpike& spike = storm.spikes()[0];
  const auto r = [](std::uint32_t v) { return static_cast<float>(v >> 8U) / 16777216.0F; };
  const float radius = r(s * 0x0019660DU + 0x3C6EF35FU) * 26.0F + 12.0F;
  const float yaw = r(s * 0x17385CA9U + 0x47502932U) * 360.0F;
  const std::uint32_t next = s * 0xAF490A95U + 0xD1CCF6E9U;
  EXPECT_FLOAT_EQ(spike.age, 0.0F);
  EXPECT_FLOAT_EQ(spike.yaw, yaw);
  EXPECT_FLOAT_EQ(spike.tilt, 100.0F);
  EXPECT_FLOAT_EQ(spike.scale, 1.0F + r(next) * 0.5F);
  // The first spike stands at golden angle 0: straight along +z.
  EXPECT_FLOAT_EQ(spike.position[0], kBurstSpot[0]);
  EXPECT_FLOAT_EQ(spike.position[1], kBurstSpot[1]);
  EXPECT_FLOAT_EQ(spike.position[2], kBurstSpot[2] + radius);
  EXPECT_FLOAT_EQ(spike.velocity[1], -88.6327F);
  EXPECT_NEAR(spike.velocity[0], -0.1736482F * 90.0F * std::sin(yaw * 0.017453292F), 1e-4F);
  // The second is 137.5 degrees round, 0.6 as far out in x.
  const stormgust::IceSpike& other = storm.spikes()[1];
  const float dx = other.position[0] - kBurstSpot[0];
  const float dz = other.position[2] - kBurstSpot[2];
  EXPECT_NEAR(std::atan2(dx / 0.6F, dz), 137.50777F * 0.017453292F, 1e-4F);

  const auto horns = draws_of<QuadHorn>(storm);
  ASSERT_EQ(horns.size(), 2u);
  EXPECT_EQ(horns[0].texture, "ice.tga");
  EXPECT_EQ(horns[0].position, spike.position);
  EXPECT_FLOAT_EQ(horns[0].half_width, spike.scale);
  EXPECT_FLOAT_EQ(horns[0].height, 6.0F);
  EXPECT_FLOAT_EQ(horns[0].elevation_degrees, 100.0F);
  EXPECT_FLOAT_EQ(horns[0].heading_degrees, yaw);
  EXPECT_FLOAT_EQ(horns[0].color[3], 250.0F / 255.0F);
  EXPECT_EQ(horns[0].blend, DrawBlend{DrawBlend::Alpha{}});

  // 0.1 s on it has moved for 0.05 s only.
  const Float3 start = spike.position;
  storm.update(frame_context(0.1F));
  EXPECT_NEAR(storm.spikes()[0].position[1], start[1] - 0.05F * 88.6327F, 1e-3F);

  // Life (215 - 58) / 60 s; the last 10 frames fade.
  const float life = spike.life;
  const float fade_from = (life * 60.0F - 10.0F) / 60.0F;
  storm.update(frame_context(fade_from + 5.0F / 60.0F - storm.spikes()[0].age));
  EXPECT_NEAR(draws_of<QuadHorn>(storm)[0].color[3], 0.5F * 250.0F / 255.0F, 1e-3F);
}

}  // namespace
}  // namespace kelvanor::effects::projectile_bursts_test
