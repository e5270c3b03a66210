#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include "kinds/bash3d.hpp"
#include "kinds/hit_line.hpp"
#include "kinds/storm_kick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::effects::hit_line_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kStruck{12.0F, -4.0F, 20.0F};
constexpr float kFrame = 1.0F / 60.0F;
constexpr float kDeg = 0.017453292F;

void step_frames(Effect& effect, int frames) {
  for (int i = 0; i < frames; ++i) effect.update(frame_context(kFrame));
}

std::vector<LineStrip> ribbons(const Effect& effect) { return draws_of<LineStrip>(effect); }

// The line kinds keep seconds, so a frame's worth of seconds may fall just
// short of a whole frame; this steps until `frames` whole frames have passed.
template <class Lines>
void step_to(Lines& effect, std::uint32_t frames) {
  while (effect.frames() < frames) effect.update(frame_context(kFrame));
}

// The line values, worked out from the hash written out again here.
std::uint32_t line_hash(std::uint32_t x) {
  std::uint32_t y = x ^ (x >> 15);
  y = y * 0x85EBCA6BU;
  return y ^ (y >> 13);
}

// --- Leaping lines ---

TEST(HitLineEffect, LinesComeFromTheHashOfTheirWaveAndPlace) {
  const HitLineParams& params = *hit_line_params(EffectId::Hitline4);
  HitLineEffect effect(kStruck, params, kStruck);
  ASSERT_EQ(effect.streaks().size(), 16u);
  struct Place {
    std::uint32_t wave;
    std::uint32_t line;
  };
  for (const Place place : {Place{0, 0}, Place{1, 2}, Place{3, 3}}) {
    const std::uint32_t t =
        line_hash(0x7F4A7C15U + place.wave * 0x28B7BC6FU + place.line * 0x9E3779B1U);
    const auto d = [t](std::uint32_t k) { return line_hash(0x7F4A7C15U + (t ^ k) * 0x9E3779B1U); };
    const LineStreak& line = effect.streaks()[place.wave * 4 + place.line];
    EXPECT_FLOAT_EQ(line.direction, static_cast<float>(t % 360));
    EXPECT_FLOAT_EQ(line.reach, 6.0F + static_cast<float>(d(0xAA) % 100) / 100.0F * 6.0F);
    EXPECT_FLOAT_EQ(line.alpha, 125.0F + static_cast<float>(d(0x33) % 121));
    EXPECT_FLOAT_EQ(line.lift, 0.8F + 0.1F * static_cast<float>(d(0x55) % 7));
    EXPECT_EQ(line.age, -static_cast<std::int32_t>(d(0) % 31 + place.wave + 6));
    EXPECT_FLOAT_EQ(line.phase, 0.0F);
  }
}

TEST(HitLineEffect, BundlesDependOnTheFacingOnly) {
  // Two plain bundles at different places are the same relative to them.
  HitLineEffect here(kStruck, *hit_line_params(EffectId::Hitline3), kStruck);
  const Float3 there_at{-100.0F, 7.0F, 300.0F};
  HitLineEffect there(there_at, *hit_line_params(EffectId::Hitline3), {0.0F, 0.0F, 0.0F});
  step_frames(here, 40);
  step_frames(there, 40);
  const auto a = ribbons(here);
  const auto b = ribbons(there);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].point_colors, b[i].point_colors);
    ASSERT_EQ(a[i].points.size(), b[i].points.size());
    for (std::size_t p = 0; p < a[i].points.size(); ++p) {
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(a[i].points[p][c] - kStruck[c], b[i].points[p][c] - there_at[c], 1e-3F);
      }
    }
  }

  // Aimed bundles turn with the facing toward the target, nothing else.
  const HitLineParams& aimed = *hit_line_params(EffectId::Hitline5);
  HitLineEffect east(kStruck, aimed, {kStruck[0] - 10.0F, kStruck[1], kStruck[2]});   // facing 0
  HitLineEffect south(kStruck, aimed, {kStruck[0], kStruck[1], kStruck[2] - 10.0F});  // 90
  for (std::size_t i = 0; i < east.streaks().size(); ++i) {
    const LineStreak& e = east.streaks()[i];
    const LineStreak& s = south.streaks()[i];
    EXPECT_NEAR(s.direction - e.direction, 90.0F, 1e-4F);
    EXPECT_GE(e.direction, -60.0F);
    EXPECT_LE(e.direction, 60.0F);
    EXPECT_EQ(s.reach, e.reach);
    EXPECT_EQ(s.alpha, e.alpha);
    EXPECT_EQ(s.lift, e.lift);
    EXPECT_EQ(s.age, e.age);
  }
}

TEST(HitLineEffect, FirstActiveFrameOfPresetAndPlainLines) {
  // A preset line shows its whole arc at once: no point rests at the origin.
  HitLineEffect preset(kStruck, *hit_line_params(EffectId::Hitline7), kStruck);
  const LineStreak first = preset.streaks()[0];
  step_to(preset, static_cast<std::uint32_t>(-first.age));
  EXPECT_EQ(preset.streaks()[0].age, 0);
  step_to(preset, static_cast<std::uint32_t>(1 - first.age));
  ASSERT_EQ(preset.streaks()[0].age, 1);
  const Float3 rest{kStruck[0], kStruck[1] - 5.0F, kStruck[2]};
  EffectDrawList list;
  preset.push_ribbon(list, preset.streaks()[0], 1.0F, false);
  const auto& strip = std::get<LineStrip>(list.front[0]);
  ASSERT_EQ(strip.points.size(), 4u);
  for (const Float3& p : strip.points) EXPECT_NE(p, rest);
  // The head at phase 66, the colour of colour mode 1 at its first point.
  const LineStreak& line = preset.streaks()[0];
  const float g = 66.0F / 90.0F * line.reach;
  EXPECT_NEAR(strip.points[0][0], kStruck[0] + g * std::cos(line.direction * kDeg), 1e-4F);
  EXPECT_NEAR(strip.points[0][1],
              kStruck[1] - 5.0F - line.lift * line.reach * std::sin(66.0F * kDeg), 1e-4F);
  EXPECT_NEAR(strip.points[0][2], kStruck[2] + g * std::sin(line.direction * kDeg), 1e-4F);
  const float h = line.alpha / 255.0F;
  ASSERT_TRUE(strip.point_colors.has_value());
  EXPECT_FLOAT_EQ((*strip.point_colors)[0][0], h * 10.0F / 255.0F);
  EXPECT_FLOAT_EQ((*strip.point_colors)[0][2], h);
  // Point 3 uses k = 2 (the last segment's colour): K = 3.
  EXPECT_FLOAT_EQ((*strip.point_colors)[3][0], (line.alpha - 20.0F) / 255.0F * 54.0F / 255.0F);
  EXPECT_EQ(strip.texture, "white02.bmp");
  EXPECT_EQ(strip.color, (Float4{1.0F, 1.0F, 1.0F, 1.0F}));
  EXPECT_EQ(strip.blend, DrawBlend{DrawBlend::Additive{}});
  EXPECT_FLOAT_EQ(strip.uv_scale, 1.0F);
  EXPECT_FLOAT_EQ(strip.width, 0.1F);
  EXPECT_EQ(strip.uv_along_v, 1u);  // the texture runs along the strip in u

  // A plain line: only the head and the first trail point have left.
  HitLineEffect plain(kStruck, *hit_line_params(EffectId::Hitline3), kStruck);
  step_to(plain, static_cast<std::uint32_t>(1 - plain.streaks()[0].age));
  ASSERT_EQ(plain.streaks()[0].age, 1);
  list.front.clear();
  plain.push_ribbon(list, plain.streaks()[0], 1.0F, false);
  const auto& plain_strip = std::get<LineStrip>(list.front[0]);
  ASSERT_EQ(plain_strip.points.size(), 6u);
  EXPECT_NE(plain_strip.points[0], rest);
  EXPECT_NE(plain_strip.points[1], rest);
  for (std::size_t p = 2; p < 6; ++p) EXPECT_EQ(plain_strip.points[p], rest);
}

TEST(HitLineEffect, GlowRibbonGoesFirstInColourMode2) {
  HitLineEffect effect(kStruck, *hit_line_params(EffectId::Hitline4), kStruck);
  step_frames(effect, 45);
  const auto visible = static_cast<std::size_t>(
      std::count_if(effect.streaks().begin(), effect.streaks().end(),
                    [](const LineStreak& l) { return l.age > 0 && l.alpha > 0.0F; }));
  ASSERT_GT(visible, 0u);
  const auto strips = ribbons(effect);
  ASSERT_EQ(strips.size(), 2 * visible);
  for (std::size_t i = 0; i < strips.size(); i += 2) {
    EXPECT_FLOAT_EQ(strips[i].width, 0.2F);
    EXPECT_FLOAT_EQ(strips[i + 1].width, 0.05F);
    const auto& glow = *strips[i].point_colors;
    EXPECT_EQ(glow[0][0], 0.0F);
    EXPECT_EQ(glow[0][1], 0.0F);
    EXPECT_GT(glow[0][2], 0.0F);
    const auto& core = *strips[i + 1].point_colors;
    EXPECT_EQ(core[0][0], core[0][2]);  // grey
    EXPECT_FLOAT_EQ(core[0][2], 2.0F * glow[0][2] * 105.0F / 255.0F);
  }
}

TEST(HitLineEffect, StartsFadesAndFinishes) {
  // EF_HITLINE6 waits 30 to 74 frames: its lines start on frames 31 to 75.
  HitLineEffect late(kStruck, *hit_line_params(EffectId::Hitline6), kStruck);
  for (const LineStreak& line : late.streaks()) {
    EXPECT_GE(1 - line.age, 31);
    EXPECT_LE(1 - line.age, 75);
  }
  const auto frames = run_effect_frames(late, repeated_dt(200));
  EXPECT_TRUE(frames[29].draws.front.empty());
  const auto finished = harness::first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_TRUE(frames[*finished].draws.front.empty());
  EXPECT_FALSE(frames[*finished - 1].draws.front.empty());

  // Fading starts at age 36; alpha never goes below 0.
  HitLineEffect effect(kStruck, *hit_line_params(EffectId::Hitline3), kStruck);
  const LineStreak start = effect.streaks()[0];
  step_to(effect, static_cast<std::uint32_t>(-start.age + 37));
  EXPECT_FLOAT_EQ(effect.streaks()[0].alpha, start.alpha - 10.0F);
  EXPECT_FLOAT_EQ(effect.streaks()[0].phase, 180.0F);

  // Never finished before a frame has been stepped, even with no lines.
  HitLineParams none = *hit_line_params(EffectId::Hitline3);
  none.waves = 0;
  HitLineEffect empty(kStruck, none, kStruck);
  EXPECT_FALSE(empty.update(frame_context(0.5F / 60.0F)));
  EXPECT_TRUE(empty.update(frame_context(0.5F / 60.0F)));
}

TEST(HitLineEffect, ZeroModuliAndSegmentsAreReadAsOne) {
  struct Case {
    const char* field;
    void (*zero)(HitLineParams&);
    void (*one)(HitLineParams&);
  };
  const Case cases[] = {
      {"delay_spread", [](HitLineParams& p) { p.delay_spread = 0; },
       [](HitLineParams& p) { p.delay_spread = 1; }},
      {"alpha_spread", [](HitLineParams& p) { p.alpha_spread = 0; },
       [](HitLineParams& p) { p.alpha_spread = 1; }},
      {"segments", [](HitLineParams& p) { p.segments = 0; },
       [](HitLineParams& p) { p.segments = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    HitLineParams zero = *hit_line_params(EffectId::Hitline4);
    HitLineParams one = zero;
    c.zero(zero);
    c.one(one);
    test_support::LogCapture capture;
    HitLineEffect bad(kStruck, zero, kStruck);
    const auto errors = capture.texts(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.field), std::string::npos);
    HitLineEffect good(kStruck, one, kStruck);
    const auto bad_frames = run_effect_frames(bad, repeated_dt(60));
    const auto good_frames = run_effect_frames(good, repeated_dt(60));
    for (std::size_t i = 0; i < bad_frames.size(); ++i) {
      ASSERT_EQ(bad_frames[i].draws.front, good_frames[i].draws.front) << i;
    }
  }
}

// --- Bouncing lines ---

TEST(HitLineBounceEffect, HopsShrinkBySevenTenthsAndBouncesSaturate) {
  HitLineBounceEffect effect(kStruck, false, false);
  // Record 2 waits 1 frame; 23 active steps take its phase to 184: one hop
  // done, the next 4 degrees in.
  step_to(effect, 1 + 23);
  const BounceStreak& line = effect.streaks()[2];
  ASSERT_EQ(line.bounces, 1u);
  EXPECT_FLOAT_EQ(line.phase, 4.0F);
  EXPECT_EQ(line.bounce_trail[0], 1u);
  EXPECT_EQ(line.bounce_trail[1], 0u);
  EXPECT_FLOAT_EQ(line.phase_trail[1], 176.0F);

  const auto strips = ribbons(effect);
  // Record 2 is the first that has started and not faded.
  std::size_t index = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    if (effect.streaks()[i].age > 0 && effect.streaks()[i].alpha > 0.0F) ++index;
  }
  ASSERT_GT(strips.size(), index);
  const LineStrip& strip = strips[index];
  ASSERT_EQ(strip.points.size(), 21u);
  const float r = 11.0F;
  const float d = 2.0F * r + 4.0F / 90.0F * r * 0.7F;
  EXPECT_NEAR(strip.points[0][0], kStruck[0] + d * std::cos(160.0F * kDeg), 1e-4F);
  EXPECT_NEAR(strip.points[0][2], kStruck[2] + d * std::sin(160.0F * kDeg), 1e-4F);
  EXPECT_NEAR(strip.points[0][1], kStruck[1] - 1.5F * r * std::sin(4.0F * kDeg) * 0.7F, 1e-4F);
  // Point 2 is still on the first hop, at phase 176.
  const float d2 = 176.0F / 90.0F * r;
  EXPECT_NEAR(strip.points[2][0], kStruck[0] + d2 * std::cos(160.0F * kDeg), 1e-4F);
  const auto& colors = *strip.point_colors;
  const float h = 159.0F / 255.0F;
  EXPECT_FLOAT_EQ(colors[0][0], h);
  EXPECT_FLOAT_EQ(colors[0][1], 0.78431374F * h);
  EXPECT_FLOAT_EQ(colors[0][2], h * 10.0F / 255.0F);
  EXPECT_FLOAT_EQ(colors[20][0], (159.0F - 95.0F) / 255.0F);  // k stops at 19
  EXPECT_FLOAT_EQ(strip.width, 0.1F);
  EXPECT_EQ(strip.texture, "white02.bmp");
  EXPECT_EQ(strip.uv_along_v, 1u);

  HitLineBounceEffect red(kStruck, true, false);
  step_to(red, 24);
  const auto red_strips = ribbons(red);
  const auto& red_colors = *red_strips[index].point_colors;
  EXPECT_FLOAT_EQ(red_colors[0][1], h * 60.0F / 255.0F);
  EXPECT_FLOAT_EQ(red_colors[0][2], h * 60.0F / 255.0F);

  // 6000 frames: far more than 255 hops.
  HitLineBounceEffect long_run(kStruck, false, false);
  EXPECT_TRUE(long_run.update(frame_context(100.0F)));
  for (const BounceStreak& s : long_run.streaks()) {
    EXPECT_EQ(s.bounces, 255u);
    EXPECT_EQ(s.bounce_trail[0], 255u);
  }
}

TEST(HitLineBounceEffect, OnlyTheRedFormFlashesTheBodyDuringFrames10To20) {
  HitLineBounceEffect red(kStruck, true, true);
  int flashes = 0;
  while (red.frames() < 30) {
    red.update(frame_context(kFrame));
    const std::uint32_t n = red.frames();
    const bool flash = n >= 10 && n <= 20;
    ASSERT_EQ(red.body_tint().has_value(), flash) << n;
    ASSERT_EQ(red.body_copies().has_value(), flash) << n;
    if (!flash) continue;
    ++flashes;
    EXPECT_EQ(*red.body_tint(), (std::array<std::uint8_t, 3>{255, 120, 50}));
    const auto copies = *red.body_copies();
    ASSERT_EQ(copies.size(), 1u);
    BodyCopy expected = BodyCopy::starting(0.5F);
    expected.scale = {1.0F, (std::sin(static_cast<float>(n) * 0.8F) * 1.5F + 5.0F) / 45.0F + 1.0F};
    expected.color = {255, 120, 50};
    EXPECT_EQ(copies[0], expected);
  }
  EXPECT_GE(flashes, 10);

  HitLineBounceEffect plain(kStruck, false, false);
  for (const auto& frame : run_effect_frames(plain, repeated_dt(30))) {
    ASSERT_FALSE(frame.body_tint.has_value());
    ASSERT_FALSE(frame.body_copies.has_value());
  }
}

// --- Blade fans ---

std::size_t quads_of(const Effect& effect) { return draws_of<WorldQuad>(effect).size(); }

TEST(Bash3dEffect, BladesWaitOrShowAtOnceAndTrueSightStaysDim) {
  Bash3dEffect bash(kStruck, *bash3d_params(EffectId::Bash3d));
  step_frames(bash, 24);
  EXPECT_EQ(quads_of(bash), 0u);
  step_frames(bash, 1);
  EXPECT_EQ(quads_of(bash), 5u * 4u * 2u);
  EXPECT_FLOAT_EQ(bash.blades()[0][0].radius, 2.0F * 1.15F);
  EXPECT_FLOAT_EQ(bash.blades()[0][0].alpha, 20.0F / 255.0F);

  Bash3dEffect sight(kStruck, *bash3d_params(EffectId::Truesight));
  step_frames(sight, 1);
  EXPECT_EQ(quads_of(sight), 12u * 4u * 2u);
  float brightest = 0.0F;
  for (int frame = 0; frame < 210; ++frame) {
    sight.update(frame_context(kFrame));
    for (const WorldQuad& quad : draws_of<WorldQuad>(sight)) {
      brightest = std::max(brightest, quad.color[3]);
    }
  }
  EXPECT_FLOAT_EQ(brightest, 60.0F / 255.0F);
}

TEST(Bash3dEffect, BladeQuadsAroundTheStruckPoint) {
  Bash3dEffect sight(kStruck, *bash3d_params(EffectId::Truesight));
  step_frames(sight, 1);
  const auto quads = draws_of<WorldQuad>(sight);
  const Float3 centre{kStruck[0], kStruck[1] - 12.0F, kStruck[2]};
  // Set 0, blade 0: radius 2 + 3, angle 0, elevation 0; inner then outer.
  const WorldQuad& inner = quads[0];
  EXPECT_EQ(inner.corners[0], centre);
  EXPECT_EQ(inner.corners[3], centre);
  EXPECT_NEAR(inner.corners[1][0], centre[0] + 5.0F * std::cos(-2.0F * kDeg), 1e-4F);
  EXPECT_NEAR(inner.corners[1][1], centre[1], 1e-5F);
  EXPECT_NEAR(inner.corners[1][2], centre[2] + 5.0F * std::sin(-2.0F * kDeg), 1e-4F);
  EXPECT_NEAR(inner.corners[2][2], centre[2] + 5.0F * std::sin(2.0F * kDeg), 1e-4F);
  EXPECT_EQ(inner.uv, (CornerUvs{{{0.5F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {0.5F, 0.0F}}}));
  EXPECT_EQ(inner.texture, "alpha_center.tga");
  EXPECT_FLOAT_EQ(inner.color[0], 250.0F / 255.0F);
  EXPECT_FLOAT_EQ(inner.color[3], 6.0F / 255.0F);
  EXPECT_EQ(inner.blend, DrawBlend{DrawBlend::Additive{}});
  EXPECT_NEAR(quads[1].corners[2][2], centre[2] + 5.0F * std::sin(5.0F * kDeg), 1e-4F);
  // Blade 1 of set 1: angle 7 + 90, elevation 5 × 360 / 48 = 37.5 degrees.
  const Bash3dBlade& blade = sight.blades()[1][1];
  EXPECT_FLOAT_EQ(blade.angle, 97.0F);
  EXPECT_FLOAT_EQ(blade.elevation, 37.5F);
}

TEST(Bash3dEffect, BodyAnswersAndOverlayPerPreset) {
  struct Case {
    EffectId id;
    std::optional<std::array<std::uint8_t, 3>> tint;
    std::uint32_t tint_first, tint_last;
    std::uint32_t additive_first, additive_last;  // 0, 0: never
    const char* overlay;                          // null: none
  };
  const Case cases[] = {
      {EffectId::Bash3d, std::array<std::uint8_t, 3>{255, 200, 200}, 20, 40, 0, 0, "bash3d"},
      {EffectId::Bash3d2, std::nullopt, 0, 0, 5, 35, "bash3d"},
      {EffectId::Truesight, std::nullopt, 0, 0, 0, 0, nullptr},
      {EffectId::Bash3d3, std::array<std::uint8_t, 3>{255, 255, 200}, 20, 50, 0, 0, "bash3d"},
      {EffectId::Bash3d4, std::array<std::uint8_t, 3>{255, 255, 255}, 20, 50, 0, 0, "bash3d"},
      {EffectId::Bash3d5, std::nullopt, 0, 0, 0, 0, "bash3d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    Bash3dEffect effect(kStruck, *bash3d_params(c.id));
    const auto frames = run_effect_frames(effect, repeated_dt(201));
    for (std::size_t i = 0; i < 200; ++i) {
      const auto n = static_cast<std::uint32_t>(i + 1);
      const bool tinted = c.tint && n >= c.tint_first && n <= c.tint_last;
      ASSERT_EQ(frames[i].body_tint, tinted ? c.tint : std::nullopt) << n;
      ASSERT_EQ(frames[i].body_additive,
                c.additive_last != 0 && n >= c.additive_first && n <= c.additive_last)
          << n;
      ASSERT_EQ(frames[i].str_overlay,
                c.overlay ? std::optional<std::string>(c.overlay) : std::nullopt);
    }
    EXPECT_EQ(harness::first_finished_frame(frames), 199u);
  }
}

TEST(Bash3dEffect, MoreThanTwelveBladeSetsAreCut) {
  Bash3dParams params = *bash3d_params(EffectId::Bash3d2);
  params.blade_sets = 20;
  test_support::LogCapture capture;
  Bash3dEffect effect(kStruck, params);
  EXPECT_EQ(capture.texts(spdlog::level::err).size(), 1u);
  EXPECT_EQ(effect.active_sets(), 12u);
  step_frames(effect, 1);
  EXPECT_EQ(quads_of(effect), 12u * 4u * 2u);
  EXPECT_FLOAT_EQ(effect.blades()[0][0].radius, 5.0F);  // + 3 a step
}

// --- Storm kicks ---

TEST(StormKickEffect, TurnsTheBodyOnlyInItsYawFrames) {
  StormKickEffect kick(kStruck, *storm_kick_params(EffectId::Stormkick));
  const auto frames = run_effect_frames(kick, repeated_dt(60));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto n = static_cast<float>(i + 1);
    if (i + 1 <= 47) {
      ASSERT_TRUE(frames[i].body_yaw.has_value()) << n;
      EXPECT_NEAR(*frames[i].body_yaw, 30.0F * n * kDeg, 1e-3F);
    } else {
      ASSERT_FALSE(frames[i].body_yaw.has_value()) << n;
    }
  }
  StormKickEffect still(kStruck, *storm_kick_params(EffectId::Stormkick2));
  for (const auto& frame : run_effect_frames(still, repeated_dt(60))) {
    ASSERT_FALSE(frame.body_yaw.has_value());
  }
  EXPECT_EQ(storm_kick_params(EffectId::Stormkick4), nullptr);
}

TEST(StormKickEffect, FunnelOverTwoWhirlsEndingAt108Frames) {
  StormKickEffect kick(kStruck, *storm_kick_params(EffectId::Stormkick3));
  const auto frames = run_effect_frames(kick, repeated_dt(120));
  EXPECT_EQ(harness::first_finished_frame(frames), 107u);
  for (const auto& frame : frames) {
    ASSERT_FALSE(frame.body_tint.has_value());
    ASSERT_FALSE(frame.body_additive);
  }
  for (const PortalWindEffect& whirl : kick.whirls()) {
    EXPECT_FALSE(whirl.body_tint().has_value());
    EXPECT_FALSE(whirl.body_additive());
  }

  // Frame 40: full funnel, ten squares first, then the whirls' strands.
  const auto& draws = frames[39].draws.front;
  ASSERT_EQ(draws.size(), 10u + 8u);
  for (std::size_t j = 0; j < 10; ++j) {
    const auto& quad = std::get<WorldQuad>(draws[j]);
    EXPECT_FLOAT_EQ(quad.color[3], 40.0F / 255.0F);
    EXPECT_FLOAT_EQ(quad.color[0], 130.0F / 255.0F);
    EXPECT_EQ(quad.texture, "storm2.tga");
    EXPECT_FLOAT_EQ(quad.corners[0][1], kStruck[1] - 51.0F + 5.0F * static_cast<float>(j));
    EXPECT_FLOAT_EQ(quad.corners[2][1], kStruck[1] - 50.0F + 5.0F * static_cast<float>(j));
  }
  const float expected_radius[] = {40, 36, 32.4F, 29.2F, 26.4F, 24, 22, 20.4F, 19.2F, 18.4F};
  for (std::size_t j = 0; j < 10; ++j) {
    const auto& quad = std::get<WorldQuad>(draws[j]);
    const float dx = quad.corners[1][0] - kStruck[0];
    const float dz = quad.corners[1][2] - kStruck[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), expected_radius[j], 1e-3F);
    // Corner 1 is turned 90 degrees on from spin + 45j (spin 160 at frame 40).
    const float a = (160.0F + 45.0F * static_cast<float>(j) + 90.0F) * kDeg;
    EXPECT_NEAR(dx, expected_radius[j] * std::cos(a), 1e-3F);
  }
  EXPECT_EQ(std::get<Frustum>(draws[10]).texture, "cloud11.tga");
  EXPECT_EQ(std::get<WorldQuad>(draws[0]).uv,
            (CornerUvs{{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}}));

  // Held through frame 60, gone by frame 100; the whirls still draw.
  EXPECT_FLOAT_EQ(std::get<WorldQuad>(frames[59].draws.front[0]).color[3], 40.0F / 255.0F);
  EXPECT_FLOAT_EQ(std::get<WorldQuad>(frames[79].draws.front[0]).color[3], 20.0F / 255.0F);
  for (const auto& draw : frames[99].draws.front) {
    ASSERT_TRUE(std::holds_alternative<Frustum>(draw));
  }
}

}  // namespace
}  // namespace kelvanor::effects::hit_line_kinds_test
