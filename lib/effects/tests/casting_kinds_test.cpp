#include "effect_harness.hpp"
#include "kinds/frame_steps.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include "kinds/begin_spell.hpp"
#include "kinds/cast_circle.hpp"
#include "kinds/casting_ring.hpp"
#include "kinds/flowercast.hpp"
#include "kinds/heartcasting.hpp"
#include "kinds/saint_casting.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::casting_kinds_test {
namespace {

using models::enums::EffectId;
using saint_casting::Emitter;

constexpr Float3 kCastSpot{30.0F, -2.0F, 50.0F};
constexpr float kDeg = 0.017453292F;
// 60/64 of a frame, exact in single precision, so the step count after k
// updates is floor(k × 0.9375).
constexpr float kSubFrameDt = 1.0F / 64.0F;

FrameContext cast_frame(float dt) {
  FrameContext context;
  context.dt = dt;
  return context;
}

float cast_sin_deg(float degrees) { return std::sin(degrees * kDeg); }

// A circle with the look the tests vary: additive, 10 alpha a step.
SaintCastingParams test_circle_look(float tilt_reset_deg = 74.0F) {
  return SaintCastingParams{
      std::nullopt,   {20.0F, 19.0F, 18.0F, 17.0F}, "ring_test.tga", {0.5F, 0.25F, 1.0F}, 10.0F,
      tilt_reset_deg, DrawBlend::Additive{}};
}

// Steps a circle by 60/64 of a frame until its first emitter is `age` old.
void saint_step_to(SaintCastingEffect& circle, std::int32_t age) {
  while (circle.emitters()[0].age < age) circle.update(cast_frame(kSubFrameDt));
}

TEST(CastingFrameSteps, WholeFramesNaNAndTheSineTable) {
  struct Case {
    float before;
    float after;
    std::uint32_t steps;
  };
  const Case cases[] = {
      {0.0F, 0.5F, 30},                                    // half a second
      {0.0F, 0.004F, 0},                                   // inside the first frame
      {0.01F, 0.02F, 1},                                   // frame 0.6 to 1.2
      {0.5F, 0.25F, 0},                                    // backwards
      {0.0F, std::numeric_limits<float>::quiet_NaN(), 0},  // NaN
      {0.0F, 1.0e30F, 2147483647},                         // capped
      {0.0F, std::numeric_limits<float>::infinity(), 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whole_frame_steps(c.before, c.after), c.steps) << c.before << " " << c.after;
  }

  // The last vertex's sine is the single-precision sine of pi, bit for bit.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(sin9(20)),
            std::bit_cast<std::uint32_t>(std::sin(std::numbers::pi_v<float>)));
  EXPECT_FLOAT_EQ(sin9(20), -8.742278e-8F);
  EXPECT_EQ(sin9(0), 0.0F);
  EXPECT_FLOAT_EQ(sin9(10), 1.0F);

  EXPECT_FLOAT_EQ(wrap360(-30.0F), 330.0F);
  EXPECT_FLOAT_EQ(wrap360(725.0F), 5.0F);
  EXPECT_FLOAT_EQ(wrap360(359.0F + 4.0F), 3.0F);
}

TEST(SaintCastingEffect, WithLifeMsSeedsTheEmittersForTheLife) {
  struct Case {
    std::optional<std::uint32_t> ms;
    float life;
    bool late;
  };
  const Case cases[] = {
      {std::nullopt, 56.0F, false},
      {500, 56.0F, false},   // 30 frames, below the floor
      {1000, 60.0F, false},  // exactly 60 frames is not late
      {2000, 120.0F, true},
  };
  const float late_alphas[8] = {180, 135, 90, 45, 160, 115, 70, 25};
  const std::int32_t delays[4] = {0, -5, -10, -15};
  for (const Case& c : cases) {
    SaintCastingEffect circle(kCastSpot, test_circle_look());
    circle.with_life_ms(c.ms);
    EXPECT_FLOAT_EQ(circle.life(), c.life);
    for (std::size_t k = 0; k < 8; ++k) {
      const Emitter& e = circle.emitters()[k];
      EXPECT_EQ(e.age, c.late ? 0 : delays[k % 4]) << k;
      EXPECT_EQ(e.alpha, c.late ? late_alphas[k] : 0.0F) << k;
    }
  }

  // Everything else of the seed, by the emitter's place in its four.
  const float starts[4] = {180, 270, 0, 90};
  const float speeds[4] = {1, 1, 2, 2};
  const float phases[4] = {0, 90, 180, 270};
  SaintCastingParams pair_look = test_circle_look();
  pair_look.textures = {{"ring_inner.tga", "ring_outer.tga"}};
  const auto emitters = saint_casting::seed_emitters(pair_look, 56.0F);
  for (std::size_t k = 0; k < 8; ++k) {
    const Emitter& e = emitters[k];
    EXPECT_EQ(e.texture, k < 4 ? "ring_inner.tga" : "ring_outer.tga");
    EXPECT_FLOAT_EQ(e.radius, 4.1F);
    EXPECT_FLOAT_EQ(e.tilt_deg, 80.0F);
    EXPECT_EQ(e.start_deg, starts[k % 4]);
    EXPECT_EQ(e.base_height, pair_look.heights[k % 4]);
    EXPECT_EQ(e.wave_speed, speeds[k % 4]);
    EXPECT_EQ(e.wave_phase_deg, phases[k % 4]);
    for (const float h : e.profile) EXPECT_EQ(h, 0.0F);
  }
  SaintCastingEffect single(kCastSpot, test_circle_look());
  for (const Emitter& e : single.emitters()) EXPECT_EQ(e.texture, "ring_test.tga");
}

TEST(SaintCastingEffect, StepsOncePerWholeFrameOfItsClock) {
  // One half-second update and thirty frame-long ones take the same 30 steps.
  SaintCastingEffect once(kCastSpot, test_circle_look());
  once.with_life_ms(2000);
  once.update(cast_frame(0.5F));
  SaintCastingEffect thirty(kCastSpot, test_circle_look());
  thirty.with_life_ms(2000);
  for (int i = 0; i < 30; ++i) thirty.update(cast_frame(1.0F / 60.0F));
  EXPECT_EQ(once.emitters()[0].age, 30);
  EXPECT_EQ(thirty.emitters(), once.emitters());

  // An update inside the same whole frame steps nothing but moves the clock.
  const auto before = once.emitters();
  once.update(cast_frame(0.004F));
  EXPECT_EQ(once.emitters(), before);
  EXPECT_FLOAT_EQ(once.elapsed(), 0.504F);
  once.update(cast_frame(0.014F));
  EXPECT_EQ(once.emitters()[0].age, 31);
}

TEST(SaintCastingEffect, OneStepOfEachEmitterRule) {
  // Late: every emitter runs from the first step, widening and fading.
  SaintCastingEffect late(kCastSpot, test_circle_look());
  late.with_life_ms(2000);
  late.update(cast_frame(1.0F / 60.0F));
  const Emitter& e0 = late.emitters()[0];
  EXPECT_EQ(e0.age, 1);
  EXPECT_FLOAT_EQ(e0.radius, 4.17F);
  EXPECT_FLOAT_EQ(e0.tilt_deg, 79.0F);
  EXPECT_FLOAT_EQ(e0.alpha, 177.0F);
  // The wave: base + sin((age × speed + phase) degrees) × base × 0.3 × sin9(j).
  const Emitter& e2 = late.emitters()[2];
  for (std::size_t j = 0; j < 21; j += 4) {
    EXPECT_NEAR(e0.profile[j], 20.0F + cast_sin_deg(1.0F) * 6.0F * sin9(j), 1e-5F) << j;
    EXPECT_NEAR(e2.profile[j], 18.0F + cast_sin_deg(182.0F) * 18.0F * 0.3F * sin9(j), 1e-5F);
  }

  // Not late: a delayed emitter only ages; a dark one restarts at once
  // while steps remain.
  SaintCastingEffect early(kCastSpot, test_circle_look(74.0F));
  early.update(cast_frame(1.0F / 60.0F));
  const Emitter& waiting = early.emitters()[1];
  EXPECT_EQ(waiting.age, -4);
  EXPECT_FLOAT_EQ(waiting.radius, 4.1F);
  EXPECT_FLOAT_EQ(waiting.tilt_deg, 80.0F);
  for (const float h : waiting.profile) EXPECT_EQ(h, 0.0F);
  const Emitter& restarted = early.emitters()[0];
  EXPECT_FLOAT_EQ(restarted.radius, 3.37F);
  EXPECT_FLOAT_EQ(restarted.tilt_deg, 74.0F);
  EXPECT_EQ(restarted.alpha, 0.0F);
  // Growing back: alpha rises by the step while the radius is below 4.
  early.update(cast_frame(1.0F / 60.0F));
  EXPECT_FLOAT_EQ(early.emitters()[0].alpha, 10.0F);
  EXPECT_FLOAT_EQ(early.emitters()[0].radius, 3.44F);

  // Late in the life (from step life - 30) a faded emitter no longer
  // restarts: the default life of 56 gives the last restart at age 25.
  SaintCastingEffect ending(kCastSpot, test_circle_look());
  saint_step_to(ending, 60);
  for (const Emitter& e : ending.emitters()) {
    EXPECT_EQ(e.alpha, 0.0F);
    EXPECT_GT(e.radius, 4.0F);
  }
}

TEST(SaintCastingEffect, LeanedFlatEmitterStaysDarkUntilItRestarts) {
  // A restart lean of 12 degrees reaches the floor of 10 two steps later.
  SaintCastingEffect circle(kCastSpot, test_circle_look(12.0F));
  circle.with_life_ms(10000);
  saint_step_to(circle, 60);  // 180 alpha less 3 a step: the first restart
  ASSERT_FLOAT_EQ(circle.emitters()[0].tilt_deg, 12.0F);
  saint_step_to(circle, 62);
  EXPECT_FLOAT_EQ(circle.emitters()[0].tilt_deg, 10.0F);
  EXPECT_FLOAT_EQ(circle.emitters()[0].alpha, 20.0F);
  // From then on the base alpha is 0: one step's growth, never more.
  bool restarted = false;
  for (std::int32_t age = 63; age < 80 && !restarted; ++age) {
    saint_step_to(circle, age);
    const Emitter& e = circle.emitters()[0];
    if (e.tilt_deg == 10.0F) {
      EXPECT_TRUE(e.alpha == 10.0F || e.alpha == 0.0F) << age << " " << e.alpha;
    } else {
      // Grown past radius 4 it faded to 0 and restarted.
      EXPECT_FLOAT_EQ(e.tilt_deg, 12.0F);
      EXPECT_FLOAT_EQ(e.radius, 3.37F);
      EXPECT_EQ(e.alpha, 0.0F);
      restarted = true;
    }
  }
  EXPECT_TRUE(restarted);
}

TEST(SaintCastingEffect, DrawsOneWallPerLitEmitterUntilItsLifeEnds) {
  BeginSpellEffect spell(kCastSpot);
  spell.with_life_ms(2000);
  const auto rings = harness::draws_of<RadialRing>(spell);
  ASSERT_EQ(rings.size(), 8u);
  // Additive with 10 alpha a step divides by 510: the brightest at 180/510.
  EXPECT_FLOAT_EQ(rings[0].color[3], 180.0F / 510.0F);
  EXPECT_FLOAT_EQ(rings[7].color[3], 25.0F / 510.0F);
  EXPECT_FLOAT_EQ(rings[0].color[2], 0.6666667F);
  EXPECT_EQ(rings[0].texture, "ring_yellow.tga");
  EXPECT_EQ(rings[0].center, kCastSpot);
  EXPECT_FLOAT_EQ(rings[0].radius, 4.1F);
  EXPECT_FLOAT_EQ(rings[0].tilt, 80.0F * kDeg);
  EXPECT_FLOAT_EQ(rings[0].start_angle, 180.0F * kDeg);
  EXPECT_FLOAT_EQ(rings[1].start_angle, 270.0F * kDeg);
  EXPECT_FLOAT_EQ(rings[0].sweep, 6.2831855F);
  EXPECT_EQ(rings[0].segments, 20u);
  EXPECT_EQ(rings[0].height, 1.0F);
  EXPECT_EQ(rings[0].height_profile, spell.circle().emitters()[0].profile);
  EXPECT_EQ(rings[0].blend, DrawBlend{DrawBlend::Additive{}});

  // The dark circle blends normally and divides by 255.
  ColorCastingEffect dark(kCastSpot, *color_casting_params(EffectId::Darkcasting));
  dark.with_life_ms(2000);
  const auto dark_rings = harness::draws_of<RadialRing>(dark);
  ASSERT_EQ(dark_rings.size(), 8u);
  EXPECT_FLOAT_EQ(dark_rings[0].color[3], 180.0F / 255.0F);
  EXPECT_EQ(dark_rings[0].blend, DrawBlend{DrawBlend::Alpha{}});

  // A fresh circle starts dark; it ends at frame 56 and draws nothing after.
  BeginSpellEffect fresh(kCastSpot);
  EXPECT_TRUE(harness::draws_of<RadialRing>(fresh).empty());
  const auto frames = harness::run_effect_frames(fresh, harness::repeated_dt(60, kSubFrameDt));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{59});  // 56.25
  EXPECT_FALSE(frames[20].draws.front.empty());
  EXPECT_TRUE(frames[59].draws.front.empty());
  EXPECT_FALSE(frames[59].body_copies.has_value());
}

TEST(SaintCastingEffect, LookOfEveryCircleKind) {
  struct Case {
    const char* name;
    std::unique_ptr<WrappedSaintCasting> kind;
    std::string_view texture;
    Float3 color;
    DrawBlend blend;
  };
  const Float3 yellow{1.0F, 1.0F, 0.6666667F};
  const auto colored = [](EffectId id) {
    return std::make_unique<ColorCastingEffect>(kCastSpot, *color_casting_params(id));
  };
  Case cases[] = {
      {"begin", std::make_unique<BeginSpellEffect>(kCastSpot), "ring_yellow.tga", yellow,
       DrawBlend::Additive{}},
      {"begin6",
       std::make_unique<BeginSpell6Effect>(kCastSpot),
       "ring_white.tga",
       {1.0F, 1.0F, 1.0F},
       DrawBlend::Additive{}},
      {"couple",
       std::make_unique<CoupleCastingEffect>(kCastSpot),
       "ring_red.tga",
       {1.0F, 0.34901962F, 0.7137255F},
       DrawBlend::Additive{}},
      {"blue",
       colored(EffectId::Bluecasting),
       "ring_blue.tga",
       {100.0F / 255.0F, 100.0F / 255.0F, 1.0F},
       DrawBlend::Additive{}},
      {"dark",
       colored(EffectId::Darkcasting),
       "ring_black.tga",
       {50.0F / 255.0F, 50.0F / 255.0F, 50.0F / 255.0F},
       DrawBlend::Alpha{}},
      {"white", colored(EffectId::Beginspellwhite), "ring_blue.tga", yellow, DrawBlend::Additive{}},
      {"red", colored(EffectId::Beginspellred), "ring_red2.tga", yellow, DrawBlend::Additive{}},
  };
  for (const Case& c : cases) {
    const SaintCastingParams& p = c.kind->circle().params();
    EXPECT_EQ(p.texture, c.texture) << c.name;
    EXPECT_EQ(p.color, c.color) << c.name;
    EXPECT_EQ(p.blend, c.blend) << c.name;
    EXPECT_EQ(p.heights, (std::array<float, 4>{20.0F, 19.0F, 18.0F, 17.0F})) << c.name;
    EXPECT_EQ(p.alpha_step, 10.0F) << c.name;
    EXPECT_EQ(p.tilt_reset_deg, 74.0F) << c.name;
    EXPECT_FALSE(p.textures.has_value()) << c.name;
    EXPECT_EQ(c.kind->circle().life(), 56.0F) << c.name;
  }
  EXPECT_EQ(color_casting_params(EffectId::Beginspell), nullptr);
  // The numbered circle lays yellow circles.
  const BeginspellNEffect numbered(kCastSpot);
  EXPECT_EQ(numbered.circles()[0].params().texture, "ring_yellow.tga");
  EXPECT_EQ(numbered.circles()[0].params().color, yellow);
}

TEST(BeginspellNEffect, LaysACircleEveryThirtyFourStepsAndDropsSpentOnes) {
  BeginspellNEffect spell(kCastSpot);
  ASSERT_EQ(spell.circles().size(), 1u);
  std::size_t most = 1;
  std::vector<std::uint32_t> grew_at;
  for (int k = 1; k <= 80; ++k) {
    const std::size_t before = spell.circles().size();
    EXPECT_FALSE(spell.update(cast_frame(kSubFrameDt)));  // no life: never finished
    const auto steps = static_cast<std::uint32_t>(static_cast<float>(k) * 0.9375F);
    EXPECT_EQ(spell.counter(), steps == 0 ? 0 : (steps - 1) % 34 + 1) << k;
    if (spell.circles().size() > before) grew_at.push_back(steps);
    most = std::max(most, spell.circles().size());
  }
  EXPECT_EQ(grew_at, (std::vector<std::uint32_t>{35, 69}));
  // The first circle ran out at frame 56, before the third was laid.
  EXPECT_EQ(most, 2u);
  EXPECT_EQ(spell.circles().size(), 2u);

  // Moving the effect moves every circle and lays new ones there.
  const Float3 moved{1.0F, 2.0F, 3.0F};
  spell.set_position(moved);
  for (const SaintCastingEffect& circle : spell.circles()) EXPECT_EQ(circle.position(), moved);
  spell.update(cast_frame(0.5F));
  for (const SaintCastingEffect& circle : spell.circles()) EXPECT_EQ(circle.position(), moved);

  // Draws are the circles' draws in list order.
  EffectDrawList mine;
  spell.collect_draws(mine, EffectView{});
  EffectDrawList theirs;
  for (const SaintCastingEffect& circle : spell.circles()) {
    circle.collect_draws(theirs, EffectView{});
  }
  EXPECT_EQ(mine.front, theirs.front);

  // With a life it finishes when the life has passed.
  BeginspellNEffect timed(kCastSpot, 90.0F);
  const auto frames = harness::run_effect_frames(timed, harness::repeated_dt(4, 0.5F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{2});
}

TEST(CastCircleEffect, SeedsAndTheLookOfEachIdentifier) {
  struct SeedRow {
    float sweep, height, radius, tilt, start, alpha;
  };
  const SeedRow rows[] = {{315, 25, 4.5F, 70, 0, 180},
                          {315, 22, 5.0F, 57, 90, 180},
                          {315, 19, 5.5F, 45, 180, 180},
                          {360, 250, 4.0F, 89, 0, 70}};
  const auto seeds = cast_circle::gi_seeds();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& s = seeds[i];
    EXPECT_EQ(s.sweep_deg, rows[i].sweep);
    EXPECT_EQ(s.height, rows[i].height);
    EXPECT_EQ(s.radius, rows[i].radius);
    EXPECT_EQ(s.tilt_deg, rows[i].tilt);
    EXPECT_EQ(s.start_deg, rows[i].start);
    EXPECT_EQ(s.alpha, rows[i].alpha);
  }
  CastCircleEffect single(kCastSpot, "ring_red.tga", 3);
  ASSERT_EQ(single.rings().size(), 1u);
  EXPECT_EQ(single.rings()[0].height, 250.0F);
  EXPECT_EQ(single.life(), 70.0F);
  CastCircleEffect four(kCastSpot, "ring_blue.tga", 2);
  ASSERT_EQ(four.rings().size(), 4u);
  EXPECT_EQ(four.rings()[2].tilt_deg, 45.0F);

  struct LookRow {
    EffectId id;
    std::string_view texture;
    std::uint8_t style;
  };
  const LookRow looks[] = {
      {EffectId::Beginspell2, "ring_blue.tga", 2},
      {EffectId::Beginspell3, "ring_yellow.tga", 1},
      {EffectId::Beginspell4, "Magic_Green.tga", 33},
      {EffectId::Beginspell5, "ring_yellow.tga", 0},
      {EffectId::Beginspell7, "Magic_Violet.tga", 33},
      {EffectId::Beginspell8, "ring_green.tga", 1},
      {EffectId::Changedark, "ring_black.tga", 3},
      {EffectId::Changefire, "ring_red.tga", 3},
      {EffectId::Changecold, "ring_blue.tga", 3},
      {EffectId::Changewind, "ring_yellow.tga", 3},
      {EffectId::Changeflame, "ring_jadu.tga", 3},
      {EffectId::Changeearth, "ring_brown.tga", 3},
      {EffectId::Chaingeholy, "ring_white.tga", 3},
      {EffectId::Changepoison, "ring_purple.tga", 3},
  };
  for (const LookRow& row : looks) {
    EXPECT_EQ(cast_circle::look(row.id), (cast_circle::Look{row.texture, row.style}))
        << row.texture;
  }
  EXPECT_FALSE(cast_circle::look(EffectId::Beginspell).has_value());
  EXPECT_FALSE(cast_circle::look(EffectId::Beginspell6).has_value());
}

TEST(CastCircleEffect, SingleWallDrawsAtOneStrengthUntilItsLastFrame) {
  CastCircleEffect circle(kCastSpot, "ring_red.tga", 3);
  // 30 steps: capped at 60 from the first step, fading by 2 from step 30.
  circle.update(cast_frame(0.5F));
  EXPECT_FLOAT_EQ(circle.rings()[0].alpha, 58.0F);
  auto rings = harness::draws_of<RadialRing>(circle);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0].color[3], 80.0F / 255.0F);
  EXPECT_EQ(rings[0].blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_EQ(rings[0].texture, "ring_red.tga");
  // The full turn is drawn at three quarters of its size.
  EXPECT_FLOAT_EQ(rings[0].radius, 3.0F);
  EXPECT_FLOAT_EQ(rings[0].height, 0.75F);
  EXPECT_FLOAT_EQ(rings[0].sweep, 360.0F * kDeg);
  EXPECT_FLOAT_EQ(rings[0].tilt, 89.0F * kDeg);

  EXPECT_FALSE(circle.update(cast_frame(0.5F)));
  EXPECT_FALSE(circle.update(cast_frame(0.15625F)));  // frame 69.375
  EXPECT_EQ(circle.rings()[0].alpha, 0.0F);
  rings = harness::draws_of<RadialRing>(circle);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0].color[3], 80.0F / 255.0F);
  EXPECT_TRUE(circle.update(cast_frame(0.03125F)));  // frame 71.25
  EXPECT_TRUE(harness::draws_of<RadialRing>(circle).empty());
}

TEST(CastCircleEffect, WallsTurnRiseAndFadeByTheirIndex) {
  CastCircleEffect circle(kCastSpot, "Magic_Green.tga", 33, 300.0F);
  circle.update(cast_frame(1.0F / 60.0F));
  const auto& r = circle.rings();
  // Three, four and five degrees a step for the leaning walls; the tall one
  // stands still.
  EXPECT_FLOAT_EQ(r[0].start_deg, 3.0F);
  EXPECT_FLOAT_EQ(r[1].start_deg, 94.0F);
  EXPECT_FLOAT_EQ(r[2].start_deg, 185.0F);
  EXPECT_FLOAT_EQ(r[3].start_deg, 0.0F);
  EXPECT_FLOAT_EQ(r[0].alpha, 180.0F);
  EXPECT_FLOAT_EQ(r[3].alpha, 78.0F);  // +8 up to 100 for the pulsing wall

  // One more vertex of a leaning wall rises every second step.
  while (circle.rings()[0].age < 10) circle.update(cast_frame(kSubFrameDt));
  for (std::size_t j = 0; j < 21; ++j) {
    const float expected = j < 5 ? cast_sin_deg(10.0F) * sin9(j) * 25.0F : 0.0F;
    EXPECT_NEAR(r[0].profile[j], expected, 1e-5F) << j;
  }
  EXPECT_FLOAT_EQ(r[3].alpha, 100.0F);
  EXPECT_FLOAT_EQ(r[0].start_deg, 30.0F);
  // Style 33 draws white with normal blending, the leaning walls full size.
  const auto rings = harness::draws_of<RadialRing>(circle);
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0].color, (Float4{1.0F, 1.0F, 1.0F, 180.0F / 255.0F}));
  EXPECT_FLOAT_EQ(rings[0].radius, 4.5F);
  EXPECT_EQ(rings[0].height, 1.0F);
  EXPECT_FLOAT_EQ(rings[0].sweep, 315.0F * kDeg);
  EXPECT_FLOAT_EQ(rings[3].color[3], 100.0F / 255.0F);

  // The fade starts 40 frames before the end: 5 a step for the leaning
  // walls, 3 for the pulsing wall, 2 for another tall wall.
  struct FadeCase {
    std::uint8_t style;
    std::size_t ring;
    float after_fade_step;
  };
  const FadeCase fades[] = {{33, 0, 175.0F}, {33, 3, 97.0F}, {0, 3, 58.0F}, {1, 1, 175.0F}};
  for (const FadeCase& c : fades) {
    CastCircleEffect fading(kCastSpot, "ring_yellow.tga", c.style, 70.0F);
    fading.update(cast_frame(0.5F));  // step 30 is the first to fade
    EXPECT_FLOAT_EQ(fading.rings()[c.ring].alpha, c.after_fade_step)
        << int{c.style} << " " << c.ring;
  }

  // The other styles' colours and blends.
  struct StyleCase {
    std::uint8_t style;
    Float3 color;
    DrawBlend blend;
  };
  const StyleCase styles[] = {
      {1, {1.0F, 175.0F / 255.0F, 175.0F / 255.0F}, DrawBlend::Additive{}},
      {2, {195.0F / 255.0F, 195.0F / 255.0F, 1.0F}, DrawBlend::Alpha{}},
      {0, {1.0F, 1.0F, 1.0F}, DrawBlend::Alpha{}},
  };
  for (const StyleCase& c : styles) {
    CastCircleEffect styled(kCastSpot, "ring_yellow.tga", c.style);
    const auto drawn = harness::draws_of<RadialRing>(styled);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ((Float3{drawn[0].color[0], drawn[0].color[1], drawn[0].color[2]}), c.color);
    EXPECT_EQ(drawn[3].blend, c.blend);
  }
}

TEST(CastCircleEffect, PulsingWallTakesOverOneStepAfterNinetyOneWhileTheOthersFreeze) {
  CastCircleEffect circle(kCastSpot, "Magic_Violet.tga", 33, 300.0F);
  const auto step_to = [&circle](std::int32_t age) {
    while (circle.rings()[0].age < age) circle.update(cast_frame(kSubFrameDt));
    ASSERT_EQ(circle.rings()[0].age, age);
  };
  // The last vertex's full height is a hair below the ground, so its rise
  // already passes it on the first step: that vertex pulses from then on.
  step_to(1);
  for (std::size_t j = 0; j < 21; ++j) EXPECT_EQ(circle.rings()[3].grown[j], j == 20) << j;
  step_to(90);
  const std::vector<cast_circle::Gi> at90 = circle.rings();
  for (std::size_t j = 0; j < 20; ++j) EXPECT_FALSE(at90[3].grown[j]) << j;
  step_to(91);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(circle.rings()[i].profile, at90[i].profile) << i;
  for (std::size_t j = 0; j < 20; ++j) {
    EXPECT_EQ(circle.rings()[3].profile[j], at90[3].profile[j]) << j;
    EXPECT_TRUE(circle.rings()[3].grown[j]) << j;
  }
  step_to(92);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(circle.rings()[i].profile, at90[i].profile) << i;
  const float e = cast_sin_deg(92.0F);
  for (std::size_t j = 0; j < 21; ++j) {
    const float g = sin9(j) * 250.0F;
    EXPECT_NEAR(circle.rings()[3].profile[j], g * 0.55F + g * 0.45F * e, 1e-3F) << j;
  }
  step_to(150);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(circle.rings()[i].profile, at90[i].profile) << i;
  EXPECT_NEAR(circle.rings()[3].profile[10], 250.0F * (0.55F + 0.45F * cast_sin_deg(150.0F)),
              1e-3F);
  // Frozen at the full height: sin(90) × G limited to G (the last vertex a
  // hair below the ground, as its full height is).
  EXPECT_NEAR(at90[0].profile[10], 25.0F, 1e-5F);
  EXPECT_EQ(at90[0].profile[20], sin9(20) * 25.0F);
}

TEST(CastingRingEffect, FunnelsOpenBrightenAndSpinWithTheClock) {
  struct RowCase {
    EffectId id;
    std::string_view texture;
    float first_wall_top;
    float arc;
    float alpha_base;
    float alpha_max;
  };
  const RowCase rows[] = {
      {EffectId::Level99, "ring_blue.tga", 12.504F, 315.0F, 120.0F / 255.0F, 180.0F / 255.0F},
      {EffectId::Level995, "ring_blue.tga", 12.504F, 315.0F, 120.0F / 255.0F, 180.0F / 255.0F},
      {EffectId::Green995, "ring_white.tga", 8.0F, 360.0F, 120.0F / 255.0F, 180.0F / 255.0F},
      {EffectId::WindBuff, "ring_blue.tga", 18.0F, 360.0F, 50.0F / 255.0F, 50.0F / 255.0F},
  };
  for (const RowCase& row : rows) {
    const CastingRingParams* p = casting_ring_params(row.id);
    ASSERT_NE(p, nullptr) << row.texture;
    EXPECT_EQ(p->texture, row.texture);
    EXPECT_EQ(p->walls[0].top_radius, row.first_wall_top);
    EXPECT_EQ(p->arc_degrees, row.arc);
    EXPECT_EQ(p->alpha_base, row.alpha_base);
    EXPECT_EQ(p->alpha_max, row.alpha_max);
    EXPECT_EQ(p->fade_scale, 1.0F);
  }
  EXPECT_EQ(casting_ring_params(EffectId::Level992), nullptr);

  CastingRingEffect ring(kCastSpot, *casting_ring_params(EffectId::Level99));
  // At the start: the base alpha, walls not yet open.
  auto walls = harness::draws_of<Frustum>(ring);
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_FLOAT_EQ(walls[0].color[3], 120.0F / 255.0F);
  EXPECT_EQ(walls[0].height, 0.0F);
  EXPECT_FLOAT_EQ(walls[0].top_radius, 3.9F);
  // Frame 30: 20 frames of 10/255 on the base, capped at the peak; the walls
  // half open (sin 30) and turned 3, 4 and 5 degrees a frame.
  EXPECT_FALSE(ring.update(cast_frame(0.5F)));
  walls = harness::draws_of<Frustum>(ring);
  ASSERT_EQ(walls.size(), 3u);
  const float s = cast_sin_deg(30.0F);
  const float starts[3] = {90.0F * kDeg, 120.0F * kDeg + 1.5707964F, 150.0F * kDeg + 3.1415927F};
  const float bottoms[3] = {3.9F, 4.1F, 4.3F};
  const float tops[3] = {12.504F, 12.456F, 12.078F};
  const float heights[3] = {12.287F, 9.959F, 7.778F};
  for (std::size_t i = 0; i < 3; ++i) {
    const Frustum& w = walls[i];
    EXPECT_EQ(w.color, (Float4{100.0F / 255.0F, 100.0F / 255.0F, 1.0F, 180.0F / 255.0F}));
    EXPECT_EQ(w.top_alpha, 1.0F);
    EXPECT_EQ(w.texture, "ring_blue.tga");
    EXPECT_EQ(w.position, kCastSpot);
    EXPECT_EQ(w.bottom_radius, bottoms[i]);
    EXPECT_FLOAT_EQ(w.top_radius, bottoms[i] + (tops[i] - bottoms[i]) * s);
    EXPECT_FLOAT_EQ(w.height, heights[i] * s);
    EXPECT_EQ(w.segments, 20u);
    EXPECT_EQ(w.arc_degrees, 315.0F);
    EXPECT_FLOAT_EQ(w.start_angle, starts[i]);
    EXPECT_EQ(w.u_scale, 1.0F);
    EXPECT_EQ(w.wave_amplitude, 0.0F);
    EXPECT_EQ(w.wave_frequency, 1.0F);
    EXPECT_EQ(w.wave_mode, 2);
    EXPECT_FALSE(w.fade_edge_on);
    EXPECT_EQ(w.blend, DrawBlend{DrawBlend::Additive{}});
  }

  // An owner with its own clock draws the same walls.
  CastingRingEffect still(kCastSpot, *casting_ring_params(EffectId::Level99));
  EffectDrawList own;
  still.draw_at(own, 0.5F);
  EffectDrawList stepped;
  ring.collect_draws(stepped, EffectView{});
  EXPECT_EQ(own.front, stepped.front);

  // The renderer lights the top edge with the colour's alpha and the bottom
  // edge with that times `top_alpha`: a fade of one half on the top edge.
  CastingRingParams halved = *casting_ring_params(EffectId::WindBuff);
  halved.fade_scale = 0.5F;
  CastingRingEffect faded(kCastSpot, halved);
  const auto faded_walls = harness::draws_of<Frustum>(faded);
  ASSERT_EQ(faded_walls.size(), 3u);
  EXPECT_FLOAT_EQ(faded_walls[0].color[3], 25.0F / 255.0F);
  EXPECT_FLOAT_EQ(faded_walls[0].color[3] * faded_walls[0].top_alpha, 50.0F / 255.0F);

  // A NaN clock draws nothing; moving replaces the position.
  EffectDrawList none;
  still.draw_at(none, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(none.front.empty());
  ring.set_position({1.0F, 2.0F, 3.0F});
  EXPECT_EQ(harness::draws_of<Frustum>(ring)[0].position, (Float3{1.0F, 2.0F, 3.0F}));
}

TEST(FlowerCastEffect, PetalsOpenPulseAndFadeOverThreeSeconds) {
  struct AlphaCase {
    int quarter_seconds;  // updates of 0.25 s, 15 frames each
    float alpha;          // over the peak of 180/255 × 0.25
  };
  const AlphaCase cases[] = {{0, 0.0F}, {1, 0.75F},        {3, 1.0F},
                             {7, 1.0F}, {10, 3.0F / 7.0F}, {11, 3.0F / 14.0F}};
  const float peak = 180.0F / 255.0F * 0.25F;
  for (const AlphaCase& c : cases) {
    FlowerCastEffect flower(kCastSpot);
    for (int i = 0; i < c.quarter_seconds; ++i) flower.update(cast_frame(0.25F));
    const auto petals = harness::draws_of<Frustum>(flower);
    if (c.alpha == 0.0F) {
      EXPECT_TRUE(petals.empty());
      continue;
    }
    ASSERT_EQ(petals.size(), 6u) << c.quarter_seconds;
    EXPECT_NEAR(petals[0].color[3] * petals[0].top_alpha, c.alpha * peak, 1e-6F);
  }

  // Frame 90: fully open, the pulse at 0.
  FlowerCastEffect flower(kCastSpot);
  for (int i = 0; i < 6; ++i) flower.update(cast_frame(0.25F));
  const auto petals = harness::draws_of<Frustum>(flower);
  ASSERT_EQ(petals.size(), 6u);
  const float yaws[6] = {0, 90, 180, 270, 90, 180};
  const float m = 27.0F * 0.5F;
  EXPECT_FLOAT_EQ(petals[0].top_radius, 4.5F + std::cos(85.0F * kDeg) * m);
  EXPECT_FLOAT_EQ(petals[0].height, std::sin(85.0F * kDeg) * m);
  EXPECT_FLOAT_EQ(petals[0].wave_amplitude, m * 0.35F);
  EXPECT_FLOAT_EQ(petals[5].bottom_radius, 6.0F);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(petals[i].start_angle, yaws[i] * kDeg);
  EXPECT_EQ(petals[0].color[0], 100.0F / 255.0F);
  EXPECT_EQ(petals[0].texture, "ring_blue.tga");
  EXPECT_EQ(petals[0].arc_degrees, 360.0F);
  EXPECT_EQ(petals[0].wave_mode, 1);
  EXPECT_EQ(petals[0].wave_frequency, 1.0F);
  EXPECT_EQ(petals[0].blend, DrawBlend{DrawBlend::Additive{}});

  // Frame 180: finished and drawing nothing; not one update before.
  FlowerCastEffect ending(kCastSpot);
  const auto frames = harness::run_effect_frames(ending, harness::repeated_dt(13, 0.25F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{11});
  EXPECT_FALSE(frames[10].draws.front.empty());
  EXPECT_TRUE(frames[11].draws.front.empty());
  EXPECT_TRUE(frames[12].draws.front.empty());
}

TEST(HeartcastingEffect, TwentyHeartRingsFinishTogether) {
  HeartcastingEffect heart(kCastSpot);
  ASSERT_EQ(heart.rings().size(), 20u);
  heart.update(cast_frame(0.25F));
  const auto rings = harness::draws_of<RadialRing>(heart);
  ASSERT_EQ(rings.size(), 40u);  // two walls per heal
  const float outline[20][2] = {{0, 37},  {-13, 44},  {-29, 48},  {-46, 42},  {-56, 26},
                                {-57, 6}, {-51, -12}, {-40, -26}, {-25, -38}, {-10, -47},
                                {0, -60}, {11, -47},  {26, -38},  {41, -26},  {52, -12},
                                {58, 6},  {57, 26},   {47, 42},   {30, 48},   {14, 44}};
  for (std::size_t i = 0; i < 20; ++i) {
    const Float3 expected{kCastSpot[0] + 0.27F * outline[i][0], kCastSpot[1],
                          kCastSpot[2] + 0.27F * outline[i][1]};
    EXPECT_EQ(rings[2 * i].center, expected) << i;
    EXPECT_EQ(rings[2 * i + 1].center, expected) << i;
  }
  EXPECT_EQ(rings[0].texture, "ring_red.tga");

  // The heal rings live 200 frames: the heart finishes in the update in
  // which they do, and stays finished.
  HeartcastingEffect timed(kCastSpot);
  HealEffect alone(kCastSpot, heart_heal_params());
  const auto frames = harness::run_effect_frames(timed, harness::repeated_dt(9, 0.5F));
  std::optional<std::size_t> alone_finished;
  for (std::size_t i = 0; i < 9 && !alone_finished; ++i) {
    if (alone.update(cast_frame(0.5F))) alone_finished = i;
  }
  EXPECT_EQ(alone_finished, std::optional<std::size_t>{6});
  EXPECT_EQ(harness::first_finished_frame(frames), alone_finished);
  EXPECT_TRUE(frames[8].finished);
}

}  // namespace
}  // namespace kelvanor::effects::casting_kinds_test
