#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/attack_energy.hpp"
#include "kinds/black_devil.hpp"
#include "kinds/sma.hpp"
#include "kinds/teihit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::effects::strike_kinds_test {
namespace {

using models::enums::EffectId;

// dt × 60 is exactly 1 in single precision: one tick an update.
constexpr float kOneTick = 1.0F / 60.0F;

FrameContext tick_of(float dt = kOneTick) { return harness::frame_context(dt); }

void run_ticks(Effect& effect, int ticks) {
  for (int i = 0; i < ticks; ++i) effect.update(tick_of());
}

void expect_near3(const Float3& actual, const Float3& expected, float tol = 1e-4F) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tol) << "axis " << c;
}

// Whole generator states read over 2^32, each jumped to directly from the
// start state with the generator's multiplier and increment for that many
// steps.
float jump_unit(std::uint32_t s, std::uint32_t mul, std::uint32_t add) {
  return static_cast<float>(s * mul + add) * (1.0F / 4294967296.0F);
}

TEST(TeihitEffect, StreaksTakeThreeGeneratorStatesEach) {
  const std::uint32_t start = 0x12345678U;
  std::uint32_t state = start;
  std::vector<teihit::Streak> streaks;
  teihit::append_streaks(state, 2, 10, 25, streaks);
  ASSERT_EQ(streaks.size(), 2U);
  std::uint32_t s = start;
  for (const auto& streak : streaks) {
    EXPECT_EQ(streak.elevation, jump_unit(s, 0x0019660DU, 0x3C6EF35FU) * 6.2831855F);
    EXPECT_EQ(streak.azimuth, jump_unit(s, 0x17385CA9U, 0x47502932U) * 6.2831855F);
    s = s * 0xAF490A95U + 0xD1CCF6E9U;
    EXPECT_EQ(streak.counter, -10 - static_cast<std::int32_t>(s % 25U));
    EXPECT_EQ(streak.distance, -10.0F);
    EXPECT_EQ(streak.alpha, 0.0F);
  }
  EXPECT_EQ(state, s);

  // A spread of 0 never comes from the table; it delays by the base alone.
  std::uint32_t other = start;
  std::vector<teihit::Streak> unspread;
  teihit::append_streaks(other, 3, 7, 0, unspread);
  ASSERT_EQ(unspread.size(), 3U);
  for (const auto& streak : unspread) EXPECT_EQ(streak.counter, -7);
}

TEST(TeihitEffect, TableSetsGiveFourStreaksPerGroupAboveThePoint) {
  struct Row {
    EffectId id;
    std::size_t streaks;
    std::string_view texture;
    std::int32_t most_delay;  // base + spread - 1
  };
  const Row rows[] = {{EffectId::Teihit1, 80, "alpha_center.tga", 34},
                      {EffectId::Teihit1x, 96, "lens1.tga", 34},
                      {EffectId::Teihit3, 80, "lens2.tga", 29}};
  for (const Row& row : rows) {
    const teihit::Params* params = teihit::teihit_params(row.id);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->texture, row.texture);
    const TeihitEffect effect(Float3{3.0F, 4.0F, 5.0F}, *params);
    EXPECT_EQ(effect.streaks().size(), row.streaks);
    EXPECT_EQ(effect.position(), (Float3{3.0F, 4.0F - 5.4F, 5.0F}));
    for (const auto& streak : effect.streaks()) {
      EXPECT_LE(streak.counter, -params->delay_base);
      EXPECT_GE(streak.counter, -row.most_delay);
    }
  }
  EXPECT_EQ(teihit::teihit_params(EffectId::Teihit2), nullptr);
}

TEST(TeihitEffect, NoGroupsFinishesOnTheFirstUpdate) {
  teihit::Params empty = *teihit::teihit_params(EffectId::Teihit1);
  empty.groups = 0;
  TeihitEffect effect(Float3{}, empty);
  EXPECT_TRUE(effect.streaks().empty());
  EXPECT_TRUE(effect.update(tick_of(0.0F)));
}

// A streak shows from its tenth tick after its delay, brightens for ten
// ticks and fades for thirty; the effect ends when the last has faded.
TEST(TeihitEffect, StreaksShowAfterTheirDelaysAndTheEffectEndsOnceAllFade) {
  const teihit::Params& params = *teihit::teihit_params(EffectId::Teihit3);
  TeihitEffect effect(Float3{1.0F, 0.0F, 2.0F}, params);
  std::int32_t longest = 0;
  std::int32_t shortest = 1000;
  for (const auto& streak : effect.streaks()) {
    longest = std::max(longest, -streak.counter);
    shortest = std::min(shortest, -streak.counter);
  }
  int finished_at = -1;
  for (int tick = 1; tick <= 200 && finished_at < 0; ++tick) {
    const bool finished = effect.update(tick_of());
    const auto quads = harness::draws_of<WorldQuad>(effect);
    if (tick <= shortest + 10) {
      EXPECT_TRUE(quads.empty()) << tick;
    }
    if (tick == shortest + 11) {
      EXPECT_FALSE(quads.empty());
    }
    if (finished) finished_at = tick;
  }
  EXPECT_GE(finished_at, longest + 50);
  EXPECT_LE(finished_at, longest + 52);
  EXPECT_TRUE(harness::draws_of<WorldQuad>(effect).empty());
}

// One streak's quad lies along its ray, 0.6 × distance out, 0.6 × half
// length either way and 0.6 × half width across.
TEST(TeihitEffect, QuadLiesAlongTheStreaksRay) {
  const teihit::Params& params = *teihit::teihit_params(EffectId::Teihit1);
  TeihitEffect effect(Float3{10.0F, 0.0F, -4.0F}, params);
  run_ticks(effect, 60);
  const auto quads = harness::draws_of<WorldQuad>(effect);
  ASSERT_FALSE(quads.empty());
  const teihit::Streak* first = nullptr;
  for (const auto& streak : effect.streaks()) {
    if (streak.alpha > 0.0F) {
      first = &streak;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  const float d = 0.6F * first->distance;
  const float a = 0.6F * params.half_length;
  const float b = 0.6F * params.half_width;
  const float r = first->elevation;
  const float t = first->azimuth;
  const auto point = [&](float along, float across) {
    const float out = along * std::cos(r) - across * std::sin(r);
    return Float3{10.0F + std::cos(t) * out, -5.4F + along * std::sin(r) + across * std::cos(r),
                  -4.0F + std::sin(t) * out};
  };
  expect_near3(quads[0].corners[0], point(d + a, b));
  expect_near3(quads[0].corners[1], point(d - a, b));
  expect_near3(quads[0].corners[2], point(d - a, -b));
  expect_near3(quads[0].corners[3], point(d + a, -b));
  EXPECT_EQ(quads[0].color, (Float4{1.0F, 0.85F, 0.35F, first->alpha}));
  EXPECT_EQ(quads[0].uv[0], (Float2{1.0F, 0.0F}));
  EXPECT_EQ(quads[0].blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(TeiHit2Effect, DartsTakeFiveGeneratorStatesAndWaitThirtyOneToFortyTicks) {
  const std::uint32_t start = 0xCAFEF00DU;
  std::uint32_t state = start;
  std::vector<teihit::Dart> darts;
  teihit::append_darts(state, 1, 0.5F, Float3{1.0F, 2.0F, 3.0F}, darts);
  ASSERT_EQ(darts.size(), 1U);
  const float yaw =
      (jump_unit(start, 0x0019660DU, 0x3C6EF35FU) * 60.0F - 30.0F) * 0.017453292F + 0.5F;
  EXPECT_FLOAT_EQ(darts[0].sin_yaw, std::sin(yaw));
  EXPECT_FLOAT_EQ(darts[0].size,
                  (jump_unit(start, 0x17385CA9U, 0x47502932U) * 0.79999995F + 0.1F) * 1.2F);
  EXPECT_EQ(darts[0].speed, jump_unit(start, 0xAF490A95U, 0xD1CCF6E9U) * 0.5F + 0.75F);
  EXPECT_EQ(darts[0].vertical_speed, jump_unit(start, 0x0979E791U, 0xAAF95334U) * 2.0F - 1.0F);
  const std::uint32_t fifth = start * 0xAA9D885DU + 0x6252E503U;
  EXPECT_EQ(darts[0].counter, static_cast<std::int32_t>(fifth % 10U) - 40);
  EXPECT_EQ(state, fifth);

  // Five groups: 20 darts 4.8 above the target, none shown before tick 31.
  TeiHit2Effect effect(Float3{0.0F, 0.0F, 0.0F}, Float3{0.0F, 1.0F, 10.0F}, 5);
  ASSERT_EQ(effect.darts().size(), 20U);
  for (const auto& dart : effect.darts()) {
    EXPECT_EQ(dart.position, (Float3{0.0F, 1.0F - 4.8F, 10.0F}));
    EXPECT_GE(dart.counter, -40);
    EXPECT_LE(dart.counter, -31);
    EXPECT_GE(dart.cos_yaw, std::cos(0.5235988F) - 1e-6F);  // within 30 degrees of +z
  }
  run_ticks(effect, 31);
  EXPECT_TRUE(harness::draws_of<Billboard>(effect).empty());
  run_ticks(effect, 10);
  const auto shown = harness::draws_of<Billboard>(effect);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].texture, "alpha_center.tga");
  std::int32_t longest = 0;
  for (const auto& dart : effect.darts()) longest = std::max(longest, 41 - dart.counter);
  int finished_at = -1;
  for (int tick = 42; tick <= 200 && finished_at < 0; ++tick) {
    if (effect.update(tick_of())) finished_at = tick;
  }
  // Ten ticks up to 0.98 and 84 down after the longest delay.
  EXPECT_GE(finished_at, longest + 93);
  EXPECT_LE(finished_at, longest + 95);
}

// Band mode and particle mode are built alike but for the final flag.
TEST(SmaEffect, BandAndParticleModesDifferOnlyInTheirFlag) {
  const Float3 source{1.0F, 2.0F, 3.0F};
  const Float3 target{7.0F, 2.0F, -5.0F};
  const SmaEffect sma(source, target, false);
  const SmaEffect stin(source, target, true);
  EXPECT_FALSE(sma.state().particle_mode);
  SmaState flipped = stin.state();
  flipped.particle_mode = false;
  EXPECT_EQ(flipped, sma.state());
  // 0.8 a tick along (6, -8) / 10.
  expect_near3(sma.state().heading, {0.48F, 0.0F, -0.64F}, 1e-6F);
  EXPECT_EQ(sma.state().emitter, (Float3{1.0F, -8.0F, 3.0F}));
  const std::uint32_t seed =
      (std::bit_cast<std::uint32_t>(1.0F) ^ std::bit_cast<std::uint32_t>(-5.0F) ^ 0x051A3C9DU) *
          0x9E3779B9U +
      1U;
  EXPECT_EQ(sma.state().seed, seed);
}

TEST(SmaEffect, EmitterStaysInPlaceWhenSourceIsTarget) {
  const Float3 point{4.0F, 1.0F, 9.0F};
  for (const bool particles : {false, true}) {
    SmaEffect effect(point, point, particles);
    run_ticks(effect, 50);
    EXPECT_EQ(effect.state().emitter, (Float3{4.0F, -9.0F, 9.0F}));
    EXPECT_EQ(effect.state().ticks, 50U);
  }
}

// A band every 8 ticks over the first 100, large and small in turn, each
// living 120 ticks; the effect ends when the last is gone.
TEST(SmaEffect, BandModeLaysThirteenBandsAndEndsWhenTheLastFades) {
  SmaEffect effect(Float3{}, Float3{0.0F, 0.0F, 10.0F}, false);
  effect.update(tick_of());
  ASSERT_EQ(effect.state().bands.size(), 1U);
  EXPECT_EQ(effect.state().bands[0].layers[0].radius, 3.4F);
  run_ticks(effect, 8);
  ASSERT_EQ(effect.state().bands.size(), 2U);
  EXPECT_EQ(effect.state().bands[1].layers[0].radius, 2.4F);
  // Laid where the emitter was at tick 8.
  expect_near3(effect.state().bands[1].position, {0.0F, -10.0F, 6.4F}, 1e-5F);
  run_ticks(effect, 91);  // 100 ticks
  EXPECT_EQ(effect.state().bands.size(), 13U);
  int finished_at = -1;
  for (int tick = 101; tick <= 260 && finished_at < 0; ++tick) {
    if (effect.update(tick_of())) finished_at = tick;
  }
  // The band of tick 96 reaches its 120th tick at tick 216.
  EXPECT_EQ(finished_at, 216);
}

TEST(SmaEffect, ParticleModeThrowsEightRisingBallsATick) {
  SmaEffect effect(Float3{}, Float3{}, true);
  effect.update(tick_of());
  ASSERT_EQ(effect.state().particles.size(), 8U);
  EXPECT_TRUE(effect.state().bands.empty());
  const auto& p = effect.state().particles[0];
  EXPECT_EQ(p.texture, "thunder_ball_0002.bmp");
  EXPECT_EQ(effect.state().particles[1].texture, "thunder_ball_0003.bmp");
  EXPECT_GE(p.position[0], -4.0F);
  EXPECT_LE(p.position[0], 4.0F);
  EXPECT_GE(p.size, 1.5F);
  EXPECT_LT(p.size, 2.5F);
  const auto balls = harness::draws_of<Billboard>(effect);
  ASSERT_EQ(balls.size(), 8U);
  EXPECT_EQ(balls[0].color, (Float4{0.47058824F, 0.47058824F, 1.0F, 0.05882353F}));
  EXPECT_EQ(balls[0].blend, DrawBlend{DrawBlend::Additive{}});
  int finished_at = -1;
  for (int tick = 2; tick <= 300 && finished_at < 0; ++tick) {
    if (effect.update(tick_of())) finished_at = tick;
  }
  // The last balls, thrown at tick 100, brighten for 10 ticks and fade
  // for about 50.
  EXPECT_GE(finished_at, 158);
  EXPECT_LE(finished_at, 162);
}

// The band fades in to 180 over 36 ticks and out from tick 80, gone at 120.
// At tick 90 its first layer has spun 270 degrees; its widest quad, the
// tenth, leans 13 units out by cos 55 and up by sin 55.
TEST(Sma2Effect, OneBandSpinsWidensAndFadesOverOneHundredTwentyTicks) {
  Sma2Effect effect(Float3{0.0F, 0.0F, 0.0F});
  run_ticks(effect, 90);
  ASSERT_EQ(effect.bands().size(), 1U);
  EXPECT_EQ(effect.bands()[0].alpha, 125.0F);
  const auto quads = harness::draws_of<WorldQuad>(effect);
  ASSERT_EQ(quads.size(), 60U);
  const auto& q = quads[9];
  const float theta = 67.5F * 0.017453292F;
  expect_near3(q.corners[1], {3.4F * std::cos(theta), 0.0F, 3.4F * std::sin(theta)});
  const float out = 13.0F * std::cos(55.0F * 0.017453292F);
  expect_near3(q.corners[2],
               {(3.4F + out) * std::cos(theta), -13.0F * std::sin(55.0F * 0.017453292F),
                (3.4F + out) * std::sin(theta)});
  EXPECT_EQ(q.uv[1], (Float2{10.0F / 21.0F, 1.0F}));
  EXPECT_EQ(q.color, (Float4{0.3529412F, 0.3529412F, 1.0F, 125.0F / 255.0F}));
  for (int tick = 91; tick < 120; ++tick) EXPECT_FALSE(effect.update(tick_of())) << tick;
  EXPECT_TRUE(effect.update(tick_of()));
}

TEST(BlackDevilEffect, RingsComeFromTheirPhaseAndAzimuthPairs) {
  struct Row {
    float phase, alpha, width, angle, azimuth;
  };
  const Row rows[] = {{2.5F, 2, 0, 92.5F, 270},   {5, 2, 4, 80, 0},         {7.5F, 2, 9, 67.5F, 90},
                      {10, 0, 6, 55, 180},        {2.7F, 2, 0, 91.5F, 271}, {5.2F, 2, 4.4F, 79, 1},
                      {7.7F, 2, 9.4F, 66.5F, 91}, {10.2F, 0, 5.6F, 54, 181}};
  const BlackDevilEffect effect(Float3{});
  ASSERT_EQ(effect.rings().size(), 8U);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const auto& ring = effect.rings()[i];
    EXPECT_EQ(ring.phase, rows[i].phase);
    EXPECT_EQ(ring.alpha, rows[i].alpha);
    EXPECT_NEAR(ring.width, rows[i].width, 1e-5F);
    EXPECT_NEAR(ring.angle_deg, rows[i].angle, 1e-4F);
    EXPECT_EQ(ring.azimuth_deg, rows[i].azimuth);
  }
  const std::pair<float, float> pair{12.0F, 45.0F};
  const auto built = black_devil::rings_from_pairs(std::span(&pair, 1));
  ASSERT_EQ(built.size(), 1U);
  EXPECT_EQ(built[0], black_devil::Ring(12.0F, 45.0F));
  EXPECT_EQ(built[0].alpha, 0.0F);
  EXPECT_EQ(built[0].width, 2.0F);  // 2 × (10 - 9)
}

TEST(BlackDevilEffect, StepsOnlyOnWholeFramesRestartsAndNeverFinishes) {
  BlackDevilEffect effect(Float3{1.0F, 2.0F, 3.0F});
  const std::vector<black_devil::Ring> before(effect.rings().begin(), effect.rings().end());
  const auto walls_before = harness::draws_of<Frustum>(effect);
  EXPECT_FALSE(effect.update(tick_of(0.005F)));  // 0.3 of a frame
  EXPECT_EQ(std::vector<black_devil::Ring>(effect.rings().begin(), effect.rings().end()), before);
  EXPECT_EQ(harness::draws_of<Frustum>(effect), walls_before);
  EXPECT_EQ(effect.frames(), 0U);

  EXPECT_FALSE(effect.update(tick_of(0.125F)));  // to frame 7.8: 7 steps
  EXPECT_EQ(effect.frames(), 7U);
  EXPECT_NEAR(effect.rings()[0].phase, 3.2F, 1e-5F);
  EXPECT_EQ(effect.rings()[0].alpha, 16.0F);

  EXPECT_FALSE(effect.update(tick_of(23.0F / 60.0F)));  // to frame 30.8
  EXPECT_EQ(effect.frames(), 30U);
  EXPECT_FALSE(effect.update(tick_of(100.0F)));

  // Past 13 a ring starts again at 3, upright and narrow.
  black_devil::Ring ring(12.95F, 30.0F);
  ring.step();
  EXPECT_EQ(ring.phase, 3.0F);
  EXPECT_EQ(ring.width, 0.0F);
  EXPECT_EQ(ring.angle_deg, 90.0F);
  EXPECT_EQ(ring.alpha, 2.0F);
  EXPECT_EQ(ring.azimuth_deg, 30.0F);

  // Ring 1 as drawn at construction: alpha 2 / 255 at both edges.
  const auto& wall = walls_before.at(0);
  EXPECT_EQ(wall.texture, "ring_black.tga");
  EXPECT_EQ(wall.bottom_radius, 5.0F);
  EXPECT_NEAR(wall.top_radius, 5.0F + 4.0F * std::cos(80.0F * 0.017453292F), 1e-5F);
  EXPECT_NEAR(wall.height, 4.0F * std::sin(80.0F * 0.017453292F), 1e-5F);
  EXPECT_EQ(wall.color[3], 2.0F / 255.0F);
  EXPECT_EQ(wall.top_alpha, 1.0F);
  EXPECT_EQ(wall.segments, 20U);
  EXPECT_EQ(wall.arc_degrees, 360.0F);
  EXPECT_EQ(wall.position, (Float3{1.0F, 2.0F, 3.0F}));
}

// Four zones start at tick 0 and four at tick 4; each caps its alpha from
// its 31st tick and is dark by its 45th.
TEST(AttackEnergy2Effect, ZonesStartInTwoWavesAndFadeAfterThirtyTicks) {
  AttackEnergy2Effect effect(Float3{});
  effect.update(tick_of());
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 80U);
  run_ticks(effect, 3);
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 80U);
  effect.update(tick_of());
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 160U);
  run_ticks(effect, 40);  // 45 ticks
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(effect.zones()[i].alpha, 0.0F) << i;
  EXPECT_EQ(effect.zones()[4].alpha, 16.0F);  // counter 41: 60 - 44
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 80U);

  AttackEnergy2Effect ends(Float3{});
  EXPECT_FALSE(ends.update(tick_of(0.9375F)));
  EXPECT_TRUE(ends.update(tick_of(0.0625F)));
}

// After one tick the first zone runs from 1 to 11 degrees off the pole that
// faces 270 degrees; the sweep wraps to 0 with alpha 10 after 90.
TEST(AttackEnergy2Effect, ZonesSweepFromTheFacingPoleTowardTheEquator) {
  AttackEnergy2Effect effect(Float3{});
  effect.update(tick_of());
  const auto quads = harness::draws_of<WorldQuad>(effect);
  ASSERT_EQ(quads.size(), 80U);
  expect_near3(quads[0].corners[3], {-0.011988215F, -2.9131923F, -4.883858F});
  EXPECT_EQ(quads[0].texture, "cloud11.tga");
  EXPECT_EQ(quads[0].color, (Float4{0.39215687F, 0.39215687F, 1.0F, 10.0F / 255.0F}));
  run_ticks(effect, 23);  // the fourth zone's sweep of 66 reaches 90
  EXPECT_EQ(effect.zones()[3].sweep, 90.0F);
  effect.update(tick_of());
  EXPECT_EQ(effect.zones()[3].sweep, 0.0F);
  EXPECT_EQ(effect.zones()[3].alpha, 10.0F);
}

TEST(FixedTicks, LargeStepsRunSeveralAndSmallOnesMayRunNone) {
  SmaEffect sma(Float3{}, Float3{}, false);
  sma.update(tick_of(0.125F));
  EXPECT_EQ(sma.state().ticks, 7U);
  sma.update(tick_of(1.0F / 128.0F));
  EXPECT_EQ(sma.state().ticks, 7U);
  sma.update(tick_of(1.0F / 128.0F));
  EXPECT_EQ(sma.state().ticks, 8U);
  AttackEnergy2Effect energy(Float3{});
  energy.update(tick_of(0.005F));
  EXPECT_EQ(energy.ticks(), 0U);
  energy.update(tick_of(0.25F));
  EXPECT_EQ(energy.ticks(), 15U);
}

}  // namespace
}  // namespace kelvanor::effects::strike_kinds_test
