#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/begin_asura.hpp"
#include "kinds/energy_drain.hpp"
#include "kinds/sight.hpp"
#include "kinds/spherewind.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects::aura_kinds_test {
namespace {

using models::enums::EffectId;
using Rgb = std::array<std::uint8_t, 3>;

constexpr Float3 kAuraSpot{40.0F, -3.0F, 70.0F};
constexpr float kOneFrame = 1.0F / 60.0F;
constexpr float kDeg = 0.017453292F;

// A camera behind and above the spot, its right along -x.
EffectView aura_view() {
  EffectView view;
  view.eye = {kAuraSpot[0], kAuraSpot[1] - 50.0F, kAuraSpot[2] + 100.0F};
  view.target = kAuraSpot;
  view.up = {0.0F, -1.0F, 0.0F};
  return view;
}

bool glyph_lit(const begin_asura::Glyph& glyph) {
  return std::any_of(glyph.alphas.begin() + 1, glyph.alphas.end(),
                     [](float a) { return a > 0.0F; });
}

TEST(BeginAsuraEffect, LettersAppearOnTheirSchedules) {
  BeginAsuraEffect base = BeginAsuraEffect::base(kAuraSpot);
  BeginAsuraEffect soul = BeginAsuraEffect::soul_link(kAuraSpot);
  for (int frame = 1; frame <= 145; ++frame) {
    base.update(harness::frame_context(kOneFrame));
    soul.update(harness::frame_context(kOneFrame));
    for (std::size_t i = 0; i < 6 && frame <= 40; ++i) {
      const bool shown = frame >= (i < 3 ? 1 : 21);
      EXPECT_EQ(glyph_lit(base.glyphs()[i]), shown) << "base letter " << i << " frame " << frame;
    }
    for (std::size_t i = 0; i < 8; ++i) {
      const auto first = static_cast<int>(2 + 20 * i);
      if (frame == first - 1 || frame == first) {
        EXPECT_EQ(glyph_lit(soul.glyphs()[i]), frame == first)
            << "soul letter " << i << " frame " << frame;
      }
    }
  }
}

TEST(BeginAsuraEffect, AnUpdateOfNoTimeChangesNothing) {
  BeginAsuraEffect base = BeginAsuraEffect::base(kAuraSpot);
  for (int frame = 0; frame < 10; ++frame) base.update(harness::frame_context(kOneFrame));
  const std::vector<begin_asura::Glyph> before(base.glyphs().begin(), base.glyphs().end());
  base.update(harness::frame_context(0.0F));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(base.glyphs()[i].alphas, before[i].alphas) << i;
    EXPECT_EQ(base.glyphs()[i].age, before[i].age) << i;
  }
  EXPECT_LT(base.glyphs()[3].age, 0.0F);  // still waiting
}

TEST(BeginAsuraEffect, CircleKeepsTheFistPresetsRunningAfterTheLetters) {
  // One long update leaves every letter past its glow with nothing lit.
  BeginAsuraEffect base = BeginAsuraEffect::base(kAuraSpot);
  BeginAsuraEffect elemental = BeginAsuraEffect::elemental(kAuraSpot, 4);
  EXPECT_FALSE(base.update(harness::frame_context(45.0F / 60.0F)));
  EXPECT_TRUE(std::none_of(base.glyphs().begin(), base.glyphs().end(), glyph_lit));
  EXPECT_TRUE(elemental.update(harness::frame_context(45.0F / 60.0F)));
  EXPECT_EQ(elemental.glyphs()[0].texture, "hanmoon7.tga");
  EXPECT_TRUE(base.update(harness::frame_context(12.0F / 60.0F)));  // the circle's 56 frames

  // Stepped frame by frame, the letter-only presets end with their last
  // letter.
  for (const bool soul : {false, true}) {
    BeginAsuraEffect effect =
        soul ? BeginAsuraEffect::soul_link(kAuraSpot) : BeginAsuraEffect::elemental(kAuraSpot, 0);
    bool finished = false;
    int frames = 0;
    while (!finished && frames < 1000) {
      finished = effect.update(harness::frame_context(kOneFrame));
      ++frames;
      const auto& last = effect.glyphs().back();
      EXPECT_EQ(finished, !glyph_lit(last) && last.age > 20.0F) << frames;
    }
    EXPECT_TRUE(finished);
  }
}

TEST(BeginAsuraEffect, LettersFaceTheCameraAndStackTenLayers) {
  BeginAsuraEffect base = BeginAsuraEffect::base(kAuraSpot);
  base.update(harness::frame_context(kOneFrame));
  const auto letters = harness::draws_of<Billboard>(base, aura_view());
  ASSERT_EQ(letters.size(), 30U);
  EXPECT_EQ(letters[0].texture, "asura1.tga");
  // Layer 10 first: 13 of its 250 after one frame, and the smallest.
  EXPECT_FLOAT_EQ(letters[0].color[3], 13.0F / 255.0F);
  EXPECT_FLOAT_EQ(letters[0].width, (18.0F - 0.1F) * 1.4142135F * 0.47F);
  EXPECT_FLOAT_EQ(letters[9].width, (27.0F + 18.0F - 0.1F) * 1.4142135F * 0.47F);
  // Right is -x for this camera: the first letter (offset -30) is at +30.
  EXPECT_NEAR(letters[0].position[0], kAuraSpot[0] + 30.0F, 1e-4F);
  EXPECT_NEAR(letters[0].position[1], kAuraSpot[1] - 22.0F, 1e-4F);
  EXPECT_NEAR(letters[0].position[2], kAuraSpot[2], 1e-4F);

  // Looking straight along the up vector: along +x.
  EffectView down;
  down.eye = {kAuraSpot[0], kAuraSpot[1] - 80.0F, kAuraSpot[2]};
  down.target = kAuraSpot;
  down.up = {0.0F, -1.0F, 0.0F};
  const auto lined = harness::draws_of<Billboard>(base, down);
  ASSERT_EQ(lined.size(), 30U);
  EXPECT_NEAR(lined[0].position[0], kAuraSpot[0] - 30.0F, 1e-4F);
  EXPECT_NEAR(lined[20].position[0], kAuraSpot[0] - 6.0F, 1e-4F);
  EXPECT_NEAR(lined[20].position[2], kAuraSpot[2], 1e-4F);

  // Once its walls are lit, the circle's draws come before the letters.
  for (int frame = 1; frame < 10; ++frame) base.update(harness::frame_context(kOneFrame));
  EffectDrawList list;
  base.collect_draws(list, aura_view());
  ASSERT_FALSE(list.front.empty());
  EXPECT_TRUE(std::holds_alternative<RadialRing>(list.front.front()));
  EXPECT_TRUE(std::holds_alternative<Billboard>(list.front.back()));
}

TEST(OrbitEffect, SightSpawnsTwoEveryEvenFrameAndEndsAfterItsLife) {
  OrbitEffect sight(kAuraSpot, *orbit_params(EffectId::Sight));
  EXPECT_FLOAT_EQ(sight.life_secs(), 3.033F);
  std::optional<int> finished_at;
  for (int n = 1; n <= 200 && !finished_at; ++n) {
    if (sight.update(harness::frame_context(kOneFrame))) finished_at = n;
    const auto fresh = std::count_if(sight.particles().begin(), sight.particles().end(),
                                     [](const sight::Particle& p) { return p.age == 1.0F; });
    const bool spawns = n <= 162 && (n % 2 == 0 || n == 1);
    EXPECT_EQ(fresh, spawns ? 2 : 0) << n;
  }
  EXPECT_EQ(finished_at, std::optional<int>{182});

  // A jump of six frames spawns for frames 0, 2, 4 and 6, each 5 degrees a
  // frame further round, sprite and shadow at one spot.
  OrbitEffect jumped(kAuraSpot, *orbit_params(EffectId::Sight));
  jumped.update(harness::frame_context(6.0F / 60.0F));
  ASSERT_EQ(jumped.particles().size(), 8U);
  for (std::size_t k = 0; k < 4; ++k) {
    const sight::Particle& sprite = jumped.particles()[2 * k];
    const sight::Particle& shadow = jumped.particles()[2 * k + 1];
    const float a = static_cast<float>(2 * k) * -5.0F * kDeg;
    EXPECT_EQ(sprite.texture, "data/sprite/이팩트/sight");
    EXPECT_EQ(shadow.texture, "data/sprite/shadow");
    EXPECT_NEAR(sprite.offset[0], 15.0F * std::sin(a), 1e-4F);
    EXPECT_NEAR(sprite.offset[2], -15.0F * std::cos(a), 1e-4F);
    EXPECT_EQ(shadow.offset[0], sprite.offset[0]);
    EXPECT_FLOAT_EQ(sprite.offset[1], -20.0F);
    EXPECT_FLOAT_EQ(shadow.offset[1], 0.0F);
  }
  const auto sprites = harness::draws_of<SpriteParticle>(jumped);
  ASSERT_EQ(sprites.size(), 8U);
  EXPECT_EQ(sprites[0].frame, 1U);  // age 6 over 4 frames a sprite frame
  EXPECT_FLOAT_EQ(sprites[0].scale, 2.5F - 0.6F);
}

TEST(OrbitEffect, LifeSecondsAndAFadeShorterThanItsFloor) {
  EXPECT_NEAR(orbit_life_secs(*orbit_params(EffectId::Ruwach)), 150000.42F, 0.01F);
  EXPECT_NEAR(orbit_life_secs(*orbit_params(EffectId::Sight2)), 150000.34F, 0.01F);
  EXPECT_EQ(orbit_params(EffectId::Hit1), nullptr);

  // A fade of 2^-11 frames is stretched to 0.001: a quarter of 2^-11 past
  // its start keeps 1 - 0.000244140625 / 0.001 of the alpha.
  sight::Particle p;
  p.size = 1.0F;
  p.alpha = 1.0F;
  p.life = 8.0F;
  p.fade_start = 8.0F - 0.00048828125F;
  p.age = p.fade_start + 0.000244140625F;
  p.frame_time = 4.0F;
  EXPECT_TRUE(sight::integrate(p, 0.0F));
  EXPECT_NEAR(p.alpha, 1.0F - 0.244140625F, 1e-5F);

  sight::Particle at_end = p;
  at_end.alpha = 1.0F;
  at_end.fade_start = at_end.life;
  at_end.age = at_end.life - 0.5F;
  EXPECT_TRUE(sight::integrate(at_end, 0.25F));
  EXPECT_FLOAT_EQ(at_end.alpha, 1.0F);
}

// The alpha (0..255) a finite sphere's ribbon that waited `wait` frames has
// after `step` steps; none once it has died.
std::optional<float> ribbon_alpha(std::int32_t wait, std::int32_t step) {
  const std::int32_t age = step - wait;
  if (age <= 0) return 0.0F;
  float alpha = 2.0F * static_cast<float>(std::min(age, 25));
  if (age >= 71) alpha -= 2.0F * static_cast<float>(age - 70);
  if (alpha <= 0.0F) return std::nullopt;
  return alpha;
}

TEST(SpherewindEffect, BabyRibbonsWaitFadeInHoldAndFadeOut) {
  SpherewindEffect baby(kAuraSpot, *spherewind_params(EffectId::Baby));
  ASSERT_EQ(baby.ribbons().size(), 20U);
  std::vector<std::int32_t> waits;
  for (const auto& ribbon : baby.ribbons()) {
    waits.push_back(-ribbon.age);
    EXPECT_GE(-ribbon.age, 0);
    EXPECT_LE(-ribbon.age, 19);
  }
  const std::int32_t longest = *std::max_element(waits.begin(), waits.end());
  std::optional<std::int32_t> finished_at;
  for (std::int32_t step = 1; step <= 200 && !finished_at; ++step) {
    if (baby.update(harness::frame_context(kOneFrame))) finished_at = step;
    std::vector<float> expected;
    for (const std::int32_t wait : waits) {
      if (auto alpha = ribbon_alpha(wait, step)) expected.push_back(*alpha);
    }
    std::vector<float> actual;
    for (const auto& ribbon : baby.ribbons()) actual.push_back(ribbon.alpha);
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    ASSERT_EQ(actual, expected) << step;
  }
  EXPECT_EQ(finished_at, std::optional<std::int32_t>{95 + longest});
}

TEST(SpherewindEffect, EndlessSpheresOnlySlideAndDrawSixteenPiecesARibbon) {
  SpherewindEffect sphere(kAuraSpot, *spherewind_params(EffectId::Spherewind2));
  const std::vector<spherewind::Ribbon> start(sphere.ribbons().begin(), sphere.ribbons().end());
  for (int step = 0; step < 100; ++step) {
    EXPECT_FALSE(sphere.update(harness::frame_context(kOneFrame)));
  }
  ASSERT_EQ(sphere.ribbons().size(), 20U);
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(sphere.ribbons()[i].alpha, 100.0F);
    EXPECT_EQ(sphere.ribbons()[i].radius, 14.0F);
    EXPECT_EQ(sphere.ribbons()[i].angle_deg, start[i].angle_deg);
    EXPECT_NEAR(sphere.ribbons()[i].phase_deg,
                std::fmod(start[i].phase_deg + 100.0F * start[i].speed, 360.0F), 1e-3F);
  }
  const auto quads = harness::draws_of<WorldQuad>(sphere);
  ASSERT_EQ(quads.size(), 320U);
  EXPECT_EQ(quads[1].uv[0], (Float2{0.0F, 1.0F / 16.0F}));
  EXPECT_EQ(quads[1].uv[2], (Float2{1.0F, 2.0F / 16.0F}));
  EXPECT_FLOAT_EQ(quads[0].color[3], 100.0F / 255.0F);
  // Neighbouring pieces share their edge.
  EXPECT_EQ(quads[0].corners[1], quads[1].corners[0]);
}

TEST(DrainEffect, EnergyDrain3StrandsAndItsFadingTint) {
  DrainEffect drain(kAuraSpot, {0.0F, 0.0F, 0.0F}, *drain_params(EffectId::Energydrain3));
  struct Case {
    std::uint32_t step;
    std::optional<Rgb> tint;
  };
  const Case cases[] = {{49, std::nullopt},
                        {50, Rgb{150, 150, 250}},
                        {65, Rgb{120, 120, 250}},
                        {80, Rgb{90, 90, 250}},
                        {81, std::nullopt}};
  std::size_t next = 0;
  for (std::uint32_t step = 1; step <= 81; ++step) {
    drain.update(harness::frame_context(kOneFrame));
    ASSERT_EQ(drain.steps(), step);
    if (step <= 5) {
      EXPECT_EQ(drain.strands().size(), 3U * step);
    }
    if (next < std::size(cases) && cases[next].step == step) {
      EXPECT_EQ(drain.body_tint(), cases[next].tint) << step;
      const auto copies = drain.body_copies();
      ASSERT_EQ(copies.has_value(), cases[next].tint.has_value());
      if (copies) {
        ASSERT_EQ(copies->size(), 1U);
        EXPECT_EQ(copies->front().color, *cases[next].tint);
        EXPECT_NEAR(copies->front().outline,
                    5.0F + 1.5F * std::sin(static_cast<float>(step) * kDeg), 1e-5F);
        EXPECT_EQ(copies->front().behind, 1);
      }
      EXPECT_FALSE(drain.body_additive());
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(cases));
}

TEST(DrainEffect, RandomPartsDependOnlyOnTheStrandIndex) {
  const DrainParams& params = *drain_params(EffectId::Energydrain3);
  DrainEffect here(kAuraSpot, kAuraSpot, params);
  DrainEffect there({-500.0F, 2.0F, 913.5F}, {7.0F, 0.0F, 7.0F}, params);
  for (int step = 0; step < 5; ++step) {
    here.update(harness::frame_context(kOneFrame));
    there.update(harness::frame_context(kOneFrame));
  }
  ASSERT_EQ(here.strands().size(), 15U);
  ASSERT_EQ(there.strands().size(), 15U);
  bool colours_differ = false;
  for (std::size_t i = 0; i < 15; ++i) {
    const auto& a = here.strands()[i];
    EXPECT_EQ(a.color, there.strands()[i].color) << i;
    EXPECT_EQ(a.width, there.strands()[i].width) << i;
    EXPECT_GE(a.color[0] * 255.0F, 160.0F - 1e-3F);
    EXPECT_LE(a.color[0] * 255.0F, 240.0F + 1e-3F);
    EXPECT_FLOAT_EQ(a.color[1], 1.0F);
    EXPECT_GE(a.width, 1.0F);
    EXPECT_LE(a.width, 1.5F + 1e-6F);
    colours_differ = colours_differ || a.color != here.strands()[0].color;
  }
  EXPECT_TRUE(colours_differ);

  // Seven fading sprites per strand, the newest largest.
  const auto sprites = harness::draws_of<SpriteParticle>(here);
  ASSERT_EQ(sprites.size(), 15U * 7U);
  EXPECT_FLOAT_EQ(sprites[0].color[3], 1.0F);
  EXPECT_FLOAT_EQ(sprites[6].color[3], 1.0F / 7.0F);
  EXPECT_FLOAT_EQ(sprites[6].scale, here.strands()[0].width * 8.0F / 14.0F);
}

TEST(DrainEffect, PlainDrainsLeaveTheBodyAloneAndEndWithTheirStrands) {
  DrainEffect blood({10.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, *drain_params(EffectId::Blooddrain));
  std::optional<int> finished_at;
  for (int step = 1; step <= 100 && !finished_at; ++step) {
    if (blood.update(harness::frame_context(kOneFrame))) finished_at = step;
    EXPECT_FALSE(blood.body_tint().has_value());
    EXPECT_FALSE(blood.body_copies().has_value());
  }
  // One wave at the end of the first step, aged out 61 steps later.
  EXPECT_EQ(finished_at, std::optional<int>{62});

  DrainEffect drain2({10.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F},
                     *drain_params(EffectId::Energydrain2));
  for (int step = 0; step < 55; ++step) drain2.update(harness::frame_context(kOneFrame));
  EXPECT_EQ(drain2.body_tint(), (Rgb{100, 100, 255}));
  EXPECT_TRUE(drain2.body_additive());
  EXPECT_FALSE(drain2.body_copies().has_value());
}

}  // namespace
}  // namespace kelvanor::effects::aura_kinds_test
