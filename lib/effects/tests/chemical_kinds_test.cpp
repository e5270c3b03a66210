#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/chemical.hpp"
#include "kinds/potion_berserk.hpp"
#include "kinds/potion_con.hpp"
#include "kinds/potion_pillar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::effects::chemical_kinds_test {
namespace {

using models::enums::EffectId;

constexpr float kChemFrame = 1.0F / 60.0F;
constexpr Float3 kChemSource{40.0F, -3.0F, 25.0F};
constexpr Float3 kChemTarget{70.0F, -1.0F, 65.0F};

const ChemicalParams& chem_params(EffectId id) {
  const ChemicalParams* params = chemical_params(id);
  EXPECT_NE(params, nullptr);
  return *params;
}

void chem_step(Effect& effect, int frames) {
  for (int i = 0; i < frames; ++i) effect.update(harness::frame_context(kChemFrame));
}

TEST(ChemicalParams, TotalDurationMatchesTheLifetimeTable) {
  struct Case {
    EffectId id;
    std::uint32_t expected_ms;
  };
  // The set's phases are also the effect's lifetime in the table.
  for (const Case& c : {Case{EffectId::Chemicalprotection, 533}, Case{EffectId::Mgattack2, 533},
                        Case{EffectId::Chemical2, 2166}, Case{EffectId::Chemical3, 833},
                        Case{EffectId::Chemical2dash, 2000}, Case{EffectId::Chemical4, 2000},
                        Case{EffectId::Smatk1, 2000}, Case{EffectId::Smatk2, 2000},
                        Case{EffectId::Smatk3, 2000}, Case{EffectId::Smatk4, 2000}}) {
    EXPECT_EQ(chem_params(c.id).total_duration_ms(), c.expected_ms) << c.id.as_str();
    EXPECT_EQ(table::custom_duration_ms(c.id), c.expected_ms) << c.id.as_str();
  }
  EXPECT_EQ(chemical_params(EffectId::Chemicalbody), nullptr);
}

TEST(ChemicalEffect, Chemical2TimelineOfSlashesShakeSoundAndTint) {
  ChemicalEffect effect(kChemSource, kChemTarget, chem_params(EffectId::Chemical2));
  int shakes = 0;
  int sounds = 0;
  for (int step = 1; step <= 130; ++step) {
    effect.update(harness::frame_context(kChemFrame));
    ASSERT_EQ(effect.step(), static_cast<float>(step));
    EXPECT_EQ(effect.streaks().size(), step >= 40 ? 8U : 0U) << step;
    const auto shake = effect.take_camera_shake();
    const auto sound = effect.take_sfx_request();
    if (shake) {
      ++shakes;
      EXPECT_EQ(step, 44);
      EXPECT_EQ(*shake, (CameraShake{1.6F, 600}));
    }
    if (sound) {
      ++sounds;
      EXPECT_EQ(step, 44);
      EXPECT_EQ(*sound, "effect\\뇌격쇄.wav");
    }
    const auto tint = effect.body_tint();
    EXPECT_EQ(tint.has_value(), step >= 20 && step <= 120) << step;
    if (tint) {
      EXPECT_EQ(*tint, (std::array<std::uint8_t, 3>{255, 255, 150}));
    }
  }
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(sounds, 1);
}

TEST(ChemicalEffect, LongFrameRunsEveryStepAndAnswersTheShakeOnce) {
  ChemicalEffect effect(kChemSource, kChemTarget, chem_params(EffectId::Chemical2));
  effect.update(harness::frame_context(50.0F / 60.0F));
  EXPECT_EQ(effect.step(), 50.0F);
  ASSERT_EQ(effect.streaks().size(), 8U);
  // Appended at step 40, then advanced for steps 40 to 50.
  EXPECT_EQ(effect.streaks()[0].age, 11.0F);
  EXPECT_EQ(effect.take_sfx_request(), std::optional<std::string>("effect\\뇌격쇄.wav"));
  EXPECT_TRUE(effect.take_camera_shake().has_value());
  effect.update(harness::frame_context(kChemFrame));
  EXPECT_FALSE(effect.take_camera_shake().has_value());
  EXPECT_FALSE(effect.take_sfx_request().has_value());
}

TEST(ChemicalEffect, SpokeFadesInHoldsAndFadesOut) {
  ChemicalEffect effect(kChemSource, chem_params(EffectId::Chemicalprotection));
  EffectView view;
  view.eye = {0.0F, -100.0F, -100.0F};
  view.target = kChemSource;
  struct Case {
    int age;
    float alpha;
    float drawn_alpha;  // of the wider wedge
  };
  int age = 0;
  for (const Case& c :
       {Case{1, 18.0F, 18.0F / 255.0F * 2.5F}, Case{10, 180.0F, 1.0F}, Case{20, 180.0F, 1.0F},
        Case{21, 165.0F, 1.0F}, Case{31, 15.0F, 15.0F / 255.0F * 2.5F}, Case{32, 0.0F, 0.0F}}) {
    chem_step(effect, c.age - age);
    age = c.age;
    ASSERT_EQ(effect.streaks().size(), 8U);
    EXPECT_FLOAT_EQ(effect.streaks()[0].alpha, c.alpha) << c.age;
    const auto quads = harness::draws_of<WorldQuad>(effect, view);
    if (c.drawn_alpha == 0.0F) {
      EXPECT_TRUE(quads.empty()) << c.age;
      continue;
    }
    ASSERT_EQ(quads.size(), 16U) << c.age;
    EXPECT_FLOAT_EQ(quads[1].color[3], c.drawn_alpha) << c.age;
    EXPECT_FLOAT_EQ(quads[0].color[3], std::min(c.drawn_alpha * 0.5F, 1.0F)) << c.age;
    EXPECT_EQ(quads[1].texture, "shockwave_c.bmp");
    EXPECT_EQ(quads[1].bucket_flag, 1U);
  }
  EXPECT_TRUE(effect.update(harness::frame_context(0.0F)));
}

TEST(ChemicalEffect, SpokesLieInTheScreenPlaneAtTheirAngles) {
  ChemicalEffect effect(Float3{0.0F, 9.0F, 0.0F}, chem_params(EffectId::Chemicalprotection));
  EffectView view;  // looking down +z with up (0, -1, 0)
  view.eye = {0.0F, 0.0F, -50.0F};
  view.target = {0.0F, 0.0F, 0.0F};
  const auto corners = effect.spoke_corners(view, 0.0F, 3.0F, 100.0F);
  EXPECT_EQ(corners[0], effect.centre());
  EXPECT_EQ(corners[3], effect.centre());
  // Both tips 100 units out in the screen plane (z unchanged), 3 degrees
  // either side of the screen's right axis.
  for (const std::size_t i : {1U, 2U}) {
    EXPECT_NEAR(std::hypot(corners[i][0], corners[i][1]), 100.0F, 1e-3F);
    EXPECT_NEAR(corners[i][2], 0.0F, 1e-4F);
    EXPECT_NEAR(std::fabs(corners[i][1]), 100.0F * std::sin(3.0F * 0.017453292F), 1e-3F);
  }
  EXPECT_NEAR(corners[1][1], -corners[2][1], 1e-4F);
}

TEST(ChemicalEffect, StrikesRunAlongTheAttackLine) {
  struct Case {
    Float3 source;
    Float3 target;
    Float3 forward;
  };
  for (const Case& c : {Case{{0.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}},
                        // No horizontal distance: atan2(0, 0) is 0.
                        Case{{5.0F, -30.0F, 5.0F}, {5.0F, 0.0F, 5.0F}, {0.0F, 0.0F, 1.0F}}}) {
    ChemicalEffect effect(c.source, c.target, chem_params(EffectId::Chemical3));
    EXPECT_NEAR(effect.forward()[0], c.forward[0], 1e-6F);
    EXPECT_NEAR(effect.forward()[2], c.forward[2], 1e-6F);
    EXPECT_EQ(effect.centre(), c.source);
  }
  ChemicalEffect slashes(kChemSource, kChemTarget, chem_params(EffectId::Chemical2));
  EXPECT_EQ(slashes.centre()[1], kChemSource[1] - 9.0F);
}

TEST(ChemicalEffect, StreakBundlesSlideAlongTheLineInTheirLevelColours) {
  ChemicalEffect effect(kChemSource, kChemTarget, chem_params(EffectId::Chemical2dash));
  chem_step(effect, 1);
  ASSERT_EQ(effect.streaks().size(), 32U);
  const Float3 f = effect.forward();
  const auto quads = harness::draws_of<WorldQuad>(effect);
  ASSERT_EQ(quads.size(), 32U);
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const chemical::Streak& s = effect.streaks()[i];
    EXPECT_EQ(quads[i].texture, "line3y.tga");
    EXPECT_GE(s.phase, 0.0F);
    EXPECT_LT(s.phase, 200.0F);
    EXPECT_GE(std::fabs(s.lateral), 15.0F);
    EXPECT_LE(std::fabs(s.lateral), 25.0F);
    EXPECT_FLOAT_EQ(s.r, 1.0F);  // pale yellow
    EXPECT_FLOAT_EQ(s.g, 1.0F);
    // Corner 0 lies `phase + length - 100` along the line from the centre.
    const float along = (quads[i].corners[0][0] - kChemSource[0]) * f[0] +
                        (quads[i].corners[0][2] - kChemSource[2]) * f[2];
    EXPECT_NEAR(along, s.phase + s.length - 100.0F, 1e-3F);
    EXPECT_EQ(quads[i].corners[0][1], kChemSource[1] - 6.0F);
    EXPECT_FLOAT_EQ(quads[i].color[3], 20.0F / 255.0F);
  }
}

TEST(ChemicalEffect, SmAtk3AndSmAtk4AreIdentical) {
  ChemicalEffect three(kChemSource, kChemTarget, chem_params(EffectId::Smatk3));
  ChemicalEffect four(kChemSource, kChemTarget, chem_params(EffectId::Smatk4));
  chem_step(three, 7);
  chem_step(four, 7);
  ASSERT_EQ(three.streaks().size(), 64U);
  EXPECT_EQ(harness::draws_of<WorldQuad>(three), harness::draws_of<WorldQuad>(four));
}

TEST(PotionPillarEffect, DrawsOnlyBetweenStartAndDuration) {
  PotionPillarEffect pillar(kChemSource, 1.0F, 50);
  EXPECT_TRUE(harness::draws_of<Cylinder>(pillar).empty());
  struct Case {
    int frames;  // total
    float alpha;
  };
  int at = 0;
  for (const Case& c : {Case{10, 10.0F / 20.0F * 0.3529412F}, Case{30, 0.3529412F},
                        Case{45, 5.0F / 10.0F * 0.3529412F}, Case{50, 0.0F}}) {
    const bool finished =
        pillar.update(harness::frame_context(static_cast<float>(c.frames - at) / 60.0F));
    at = c.frames;
    const auto columns = harness::draws_of<Cylinder>(pillar);
    if (c.alpha == 0.0F) {
      EXPECT_TRUE(columns.empty());
      EXPECT_TRUE(finished);
      continue;
    }
    EXPECT_FALSE(finished);
    ASSERT_EQ(columns.size(), 1U);
    EXPECT_NEAR(columns[0].color[3], c.alpha, 1e-5F) << c.frames;
    EXPECT_NEAR(columns[0].top_alpha, c.alpha, 1e-5F) << c.frames;
    const float t = static_cast<float>(c.frames);
    EXPECT_NEAR(columns[0].height, (t + 10.0F) + (t + 1.0F) * (0.01F * t) * 0.5F, 1e-3F);
    EXPECT_EQ(columns[0].texture, "alpha_down.tga");
  }
}

TEST(PotionConEffect, RaisesItsColumnFromTheStartFrame) {
  PotionConEffect effect(kChemSource, 1.9F, 30, 30.0F, 63.0F, "각성");
  EXPECT_EQ(effect.str_overlay(), std::optional<std::string>("각성"));
  effect.update(harness::frame_context(29.0F / 60.0F));
  EXPECT_FALSE(effect.pillar().has_value());
  // Created late by 5 frames: the column starts 5 frames old.
  EXPECT_FALSE(effect.update(harness::frame_context(6.0F / 60.0F)));
  ASSERT_TRUE(effect.pillar().has_value());
  EXPECT_NEAR(effect.pillar()->elapsed() * 60.0F, 5.0F, 1e-3F);
  EXPECT_EQ(harness::draws_of<Cylinder>(effect).size(), 1U);
  effect.update(harness::frame_context(10.0F / 60.0F));
  EXPECT_NEAR(effect.pillar()->elapsed() * 60.0F, 15.0F, 1e-3F);
  EXPECT_TRUE(effect.update(harness::frame_context(28.0F / 60.0F)));
}

TEST(PotionBerserkEffect, SparksAreBornFadeAndDie) {
  PotionBerserkEffect effect(kChemSource);
  effect.update(harness::frame_context(12.0F / 60.0F));
  ASSERT_EQ(effect.sparks().size(), 1U);
  // Age 0: planned and kept, but not drawn; the column is.
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 0U);
  EXPECT_EQ(harness::draws_of<Cylinder>(effect).size(), 1U);
  effect.update(harness::frame_context(1.0F / 60.0F));
  EXPECT_EQ(harness::draws_of<WorldQuad>(effect).size(), 2U);
  // The first spark is dropped at age 40 (frame 52).
  PotionBerserkEffect later(kChemSource);
  later.update(harness::frame_context(51.0F / 60.0F));
  EXPECT_EQ(later.sparks().front().birth, 12.0F);
  later.update(harness::frame_context(1.0F / 60.0F));
  EXPECT_EQ(later.sparks().front().birth, 16.0F);
}

TEST(PotionBerserkEffect, LongUpdateAppendsEveryPlannedSpark) {
  PotionBerserkEffect effect(kChemSource);
  effect.update(harness::frame_context(30.0F / 60.0F));
  ASSERT_EQ(effect.sparks().size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& spark = effect.sparks()[i];
    EXPECT_EQ(spark.birth, 12.0F + 4.0F * static_cast<float>(i));
    EXPECT_LT(spark.rise, 0.0F);
    const float radius =
        std::hypot(spark.origin[0] - kChemSource[0], spark.origin[2] - kChemSource[2]);
    EXPECT_GE(radius, 2.0F - 1e-4F);
    EXPECT_LE(radius, 9.0F + 1e-4F);
  }
  // Their generator moved on: no two sparks share a spot.
  EXPECT_NE(effect.sparks()[0].origin, effect.sparks()[1].origin);
}

TEST(PotionBerserkEffect, TintSoundAndShakeTimeline) {
  PotionBerserkEffect effect(kChemSource);
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(200, kChemFrame));
  int sounds = 0;
  int shakes = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int frame = static_cast<int>(i) + 1;
    if (frames[i].sfx) {
      ++sounds;
      EXPECT_EQ(frame, 18);
      EXPECT_EQ(*frames[i].sfx, "effect\\ac_concentration.wav");
    }
    if (frames[i].camera_shake) {
      ++shakes;
      EXPECT_EQ(frame, 18);
      EXPECT_EQ(*frames[i].camera_shake, (CameraShake{1.0F, 350}));
    }
    // Seconds summed frame by frame may land a hair either side of frame 151.
    if (frame != 151) {
      EXPECT_EQ(frames[i].body_tint.has_value(), frame < 151) << frame;
    }
    EXPECT_EQ(frames[i].str_overlay, std::optional<std::string>("버서크"));
  }
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(shakes, 1);
  const auto finished = harness::first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<double>(*finished), 190.0, 1.0);
  PotionBerserkEffect whole(kChemSource);
  EXPECT_FALSE(whole.update(harness::frame_context(190.0F / 60.0F)));
  EXPECT_TRUE(whole.update(harness::frame_context(1.0F / 60.0F)));
}

}  // namespace
}  // namespace kelvanor::effects::chemical_kinds_test
