#include "effect_harness.hpp"

#include "kinds/asurabody.hpp"
#include "kinds/body_buff.hpp"
#include "kinds/body_scale.hpp"
#include "kinds/body_tint.hpp"
#include "kinds/ef4waybody.hpp"
#include "kinds/jumpbody.hpp"
#include "kinds/multibody.hpp"
#include "kinds/quakebody.hpp"
#include "kinds/spinedbody.hpp"
#include "kinds/squarebody.hpp"
#include "kinds/taeready.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects::body_kinds_test {
namespace {

using harness::EffectFrameRecord;
using models::enums::EffectId;
using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kWhite{255, 255, 255};
constexpr float kOneFrame = 1.0F / 60.0F;

// What the unit's drawing sees at frames 0 to `frames`: entry k holds the
// answers after the clock has reached frame k in steps of one frame.
std::vector<EffectFrameRecord> body_timeline(Effect& effect, std::size_t frames) {
  std::vector<float> dts{0.0F};
  const std::vector<float> steps = harness::repeated_dt(frames, kOneFrame);
  dts.insert(dts.end(), steps.begin(), steps.end());
  return harness::run_effect_frames(effect, dts);
}

BodyTintEffect tint_of(EffectId id, std::optional<float> life_frames = std::nullopt) {
  const BodyTintParams* params = body_tint_params(id);
  EXPECT_NE(params, nullptr);
  return BodyTintEffect(*params, life_frames);
}

TEST(BodyTintEffect, PulseFlashesWhiteThenRampsToItsColourAndBack) {
  BodyTintEffect pulse = tint_of(EffectId::Chemicalbody);  // colour (0, 0, 255)
  const auto frames = body_timeline(pulse, 96);
  struct Case {
    std::size_t frame;
    bool additive;
    std::optional<Rgb> tint;
  };
  const Case cases[] = {
      {0, true, kWhite},           {2, true, kWhite},
      {3, false, std::nullopt},    {6, true, kWhite},
      {12, false, std::nullopt},   {16, false, std::nullopt},
      {19, false, std::nullopt},   {20, true, kWhite},
      {44, false, kWhite},         {50, false, Rgb{128, 128, 255}},
      {56, false, Rgb{0, 0, 255}}, {76, false, Rgb{128, 128, 255}},
      {96, false, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(frames[c.frame].body_additive, c.additive);
    EXPECT_EQ(frames[c.frame].body_tint, c.tint);
    EXPECT_FALSE(frames[c.frame].body_copies.has_value());
  }
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{96});
}

TEST(BodyTintEffect, MagicCrasherGivesItsColourToOneFrontCopyAndShakesOnce) {
  BodyTintEffect crasher = tint_of(EffectId::Magiccrasher);
  const auto frames = body_timeline(crasher, 62);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(frames[k].body_tint.has_value());
    const bool active = k >= 30 && k < 60;
    ASSERT_EQ(frames[k].body_copies.has_value(), active);
    if (active) {
      ASSERT_EQ(frames[k].body_copies->size(), 1U);
      const BodyCopy& copy = frames[k].body_copies->front();
      EXPECT_EQ(copy.behind, 0);
      EXPECT_EQ(copy.additive, 1);
      EXPECT_FLOAT_EQ(copy.alpha, 1.0F);
    }
    EXPECT_EQ(frames[k].camera_shake.has_value(), k == 30);
    EXPECT_EQ(frames[k].sfx.has_value(), k == 25);
  }
  EXPECT_EQ(frames[30].camera_shake, (CameraShake{1.6F, 600}));
  EXPECT_EQ(frames[25].sfx, std::optional<std::string>{"effect\\매직 크래쉬.wav"});

  // One long update that jumps past frame 30 still shakes, once.
  BodyTintEffect jumped = tint_of(EffectId::Magiccrasher);
  const auto long_frames = harness::run_effect_frames(jumped, {35.0F / 60.0F, kOneFrame});
  EXPECT_TRUE(long_frames[0].camera_shake.has_value());
  EXPECT_TRUE(long_frames[0].sfx.has_value());
  EXPECT_FALSE(long_frames[1].camera_shake.has_value());
  EXPECT_FALSE(long_frames[1].sfx.has_value());
}

TEST(BodyTintEffect, RandomColourComesFromThreeXorshiftStepsOfTheWholeFrame) {
  BodyTintEffect random = tint_of(EffectId::Magiccrasher2);
  const auto frames = body_timeline(random, 60);
  // (x1 >> 24, x2 >> 24, x3 >> 24) from the state u32(frame) x 0x9E3779B1 + 1.
  EXPECT_EQ(frames[0].body_tint, (Rgb{0, 4, 157}));
  EXPECT_EQ(frames[7].body_tint, (Rgb{230, 81, 207}));
  EXPECT_FALSE(frames[60].body_tint.has_value());
}

TEST(BodyTintEffect, BlueFadeLosesOneLevelAFrameFrom205) {
  BodyTintEffect fade = tint_of(EffectId::Transbluebody);
  const auto frames = body_timeline(fade, 200);
  EXPECT_EQ(frames[0].body_tint, (Rgb{205, 205, 255}));
  EXPECT_EQ(frames[100].body_tint, (Rgb{105, 105, 255}));
  EXPECT_EQ(frames[199].body_tint, (Rgb{6, 6, 255}));
  EXPECT_FALSE(frames[200].body_tint.has_value());
}

TEST(BodyTintEffect, ShineHitFlashAndStrobeCopiesOverTheirRamps) {
  BodyTintParams shine_params;
  shine_params.mode = TintMode{TintModeKind::Shine, {255, 5, 5}, 1.0F, 1'000'000'000.0F};
  shine_params.window_end = 200.0F;
  shine_params.life_end = 200.0F;
  BodyTintEffect shine(shine_params, std::nullopt);
  const auto shine_frames = body_timeline(shine, 51);
  BodyTintEffect flash = tint_of(EffectId::Hitbody);
  const auto flash_frames = body_timeline(flash, 14);

  struct Case {
    const std::vector<EffectFrameRecord>* frames;
    std::size_t frame;
    std::size_t copies;
    float alpha;
    Rgb color;
  };
  const Case cases[] = {
      {&shine_frames, 10, 2, 150.0F / 255.0F, {255, 5, 5}},
      {&shine_frames, 20, 2, 160.0F / 255.0F, {255, 5, 5}},
      {&shine_frames, 50, 2, 5.0F / 255.0F, {255, 5, 5}},
      {&shine_frames, 51, 0, 0.0F, {}},
      {&flash_frames, 5, 1, 250.0F / 255.0F, kWhite},
      {&flash_frames, 8, 1, 1.0F, kWhite},
      {&flash_frames, 11, 1, 15.0F / 255.0F, kWhite},
      {&flash_frames, 12, 0, 0.0F, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const auto& copies = (*c.frames)[c.frame].body_copies;
    if (c.copies == 0) {
      EXPECT_FALSE(copies.has_value());
      continue;
    }
    ASSERT_TRUE(copies.has_value());
    ASSERT_EQ(copies->size(), c.copies);
    for (const BodyCopy& copy : *copies) {
      EXPECT_NEAR(copy.alpha, c.alpha, 1e-6F);
      EXPECT_EQ(copy.color, c.color);
      EXPECT_EQ(copy.additive, 1);
      EXPECT_EQ(copy.behind, 0);
    }
  }

  // The strobe lights on whole frames that are multiples of 4.
  BodyTintEffect strobe = tint_of(EffectId::MadnessRed);
  for (int k = 0; k < 4; ++k) strobe.update(harness::frame_context(kOneFrame));
  strobe.update(harness::frame_context(0.5F / 60.0F));
  ASSERT_FLOAT_EQ(strobe.elapsed(), 4.5F);
  const auto lit = strobe.body_copies();
  ASSERT_TRUE(lit.has_value());
  ASSERT_EQ(lit->size(), 2U);
  EXPECT_FLOAT_EQ(lit->front().alpha, 160.0F / 255.0F);
  strobe.update(harness::frame_context(0.5F / 60.0F));
  ASSERT_FLOAT_EQ(strobe.elapsed(), 5.0F);
  EXPECT_FALSE(strobe.body_copies().has_value());
}

TEST(BodyTintEffect, FalconAssaultTurnsPastItsWindowAndBlinksItsFrontCopy) {
  BodyTintEffect falcon = tint_of(EffectId::Falconassault);
  const auto frames = body_timeline(falcon, 54);
  for (std::size_t k = 0; k <= 54; ++k) {
    SCOPED_TRACE(k);
    const bool turning = k >= 30 && k < 54;
    ASSERT_EQ(frames[k].body_yaw.has_value(), turning);
    if (turning) {
      EXPECT_NEAR(*frames[k].body_yaw, static_cast<float>(k - 30) * 0.5235988F, 1e-4F);
    }
    const bool lit = k >= 30 && k < 50 && k % 10 < 5;
    ASSERT_EQ(frames[k].body_copies.has_value(), lit);
    if (lit) {
      ASSERT_EQ(frames[k].body_copies->size(), 1U);
      EXPECT_FLOAT_EQ(frames[k].body_copies->front().alpha, 0.8F);
      EXPECT_EQ(frames[k].body_copies->front().color, kWhite);
    }
  }
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{54});
}

TEST(BodyTintEffect, RequestedDurationEndsTheWindowOfPresetsThatTakeIt) {
  struct Case {
    EffectId id;
    std::optional<float> life;
    std::size_t last_tinted;
  };
  const Case cases[] = {
      {EffectId::Redbody, 30.0F, 29},
      {EffectId::Redbody, std::nullopt, 119},
      {EffectId::Pinkbody, 200.0F, 199},
      {EffectId::Linklight, 30.0F, 69},  // ignores the duration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    BodyTintEffect effect = tint_of(c.id, c.life);
    const auto frames = body_timeline(effect, 210);
    const bool copies_only = c.id == EffectId::Linklight;
    const auto tinted = [&](std::size_t k) {
      return copies_only ? frames[k].body_copies.has_value() : frames[k].body_tint.has_value();
    };
    EXPECT_TRUE(tinted(c.last_tinted));
    EXPECT_FALSE(tinted(c.last_tinted + 1));
    EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{c.last_tinted + 1});
    if (c.id == EffectId::Redbody) {
      EXPECT_TRUE(frames[c.last_tinted].body_additive);
      EXPECT_FALSE(frames[c.last_tinted + 1].body_additive);
    }
  }
}

TEST(BodyTintEffect, PinkBodyOutlinesItselfBehindInItsColour) {
  BodyTintEffect pink = tint_of(EffectId::Pinkbody);
  pink.update(harness::frame_context(kOneFrame));
  const auto copies = pink.body_copies();
  ASSERT_TRUE(copies.has_value());
  ASSERT_EQ(copies->size(), 1U);
  EXPECT_FLOAT_EQ(copies->front().outline, 16.0F);
  EXPECT_FLOAT_EQ(copies->front().alpha, 0.4F);
  EXPECT_EQ(copies->front().color, (Rgb{255, 89, 182}));
  EXPECT_EQ(copies->front().behind, 1);
  EXPECT_EQ(copies->front().additive, 0);
  EXPECT_EQ(pink.body_tint(), (Rgb{255, 89, 182}));
}

TEST(BodyTintEffect, RejectSwordShowsItsAnimationFile) {
  EXPECT_EQ(tint_of(EffectId::Rejectsword).str_overlay(), std::optional<std::string>{"sword"});
  EXPECT_FALSE(tint_of(EffectId::Redbody).str_overlay().has_value());
  EXPECT_EQ(body_tint_params(EffectId::Hit1), nullptr);
}

TEST(MultiBodyEffect, WeaponLightCodeOneBlinksOnWholeFrames) {
  MultiBodyEffect blade(*multibody_params(EffectId::Lightblade), std::nullopt);
  EXPECT_EQ(blade.body_weapon_light(), 1);
  for (int k = 0; k < 3; ++k) blade.update(harness::frame_context(kOneFrame));
  blade.update(harness::frame_context(0.9F / 60.0F));
  EXPECT_NEAR(blade.elapsed(), 3.9F, 1e-5F);
  EXPECT_EQ(blade.body_weapon_light(), 0);
  blade.update(harness::frame_context(0.1F / 60.0F));
  blade.update(harness::frame_context(0.01F / 60.0F));
  EXPECT_EQ(blade.body_weapon_light(), 1);

  MultiBodyEffect aura(*multibody_params(EffectId::DaSpace), std::nullopt);
  EXPECT_EQ(aura.body_weapon_light(), 2);
  EXPECT_FALSE(aura.body_copies().has_value());
}

TEST(MultiBodyEffect, CopyPresets) {
  MultiBodyEffect reflect(*multibody_params(EffectId::Reflectbody), std::nullopt);
  // Frame 0: outlines 5, 10, 15 and 20 - 20 = 0, alpha (100 - 5 w) / 255.
  auto rings = reflect.body_copies();
  ASSERT_TRUE(rings.has_value());
  ASSERT_EQ(rings->size(), 4U);
  const float expected_outline[] = {5.0F, 10.0F, 15.0F, 0.0F};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ((*rings)[i].outline, expected_outline[i]);
    EXPECT_FLOAT_EQ((*rings)[i].alpha, (100.0F - 5.0F * expected_outline[i]) / 255.0F);
    EXPECT_EQ((*rings)[i].behind, 1);
  }
  EXPECT_EQ(reflect.body_vertical(), (BodyVertical{0.0F, 150.0F / 255.0F, 1.0F}));
  EXPECT_FALSE(reflect.update(harness::frame_context(1.0F)));  // 60 frames
  EXPECT_TRUE(reflect.update(harness::frame_context(1.0F)));   // 120

  MultiBodyEffect undead(*multibody_params(EffectId::Undeadbody), std::nullopt);
  for (int k = 0; k < 100; ++k) undead.update(harness::frame_context(kOneFrame));
  const auto outlines = undead.body_copies();
  ASSERT_TRUE(outlines.has_value());
  ASSERT_EQ(outlines->size(), 2U);
  EXPECT_FLOAT_EQ((*outlines)[1].outline, 2.0F);
  EXPECT_NEAR((*outlines)[1].alpha, 0.5F * 200.0F / 255.0F, 1e-6F);
  EXPECT_EQ((*outlines)[1].color, (Rgb{5, 155, 5}));
  EXPECT_EQ((*outlines)[1].additive, 1);

  MultiBodyEffect assumptio(*multibody_params(EffectId::Assumptio), 30.0F);
  for (int k = 0; k < 45; ++k) assumptio.update(harness::frame_context(kOneFrame));
  const auto pulse = assumptio.body_copies();
  ASSERT_TRUE(pulse.has_value());
  ASSERT_EQ(pulse->size(), 1U);
  EXPECT_NEAR(pulse->front().outline, 6.5F, 1e-5F);  // the top of the swell
  EXPECT_EQ(pulse->front().body_only, 1);
  EXPECT_FALSE(assumptio.body_vertical().has_value());
}

TEST(BodyScaleEffect, ShrinksAndGrowsAlongTheEaseAndTheReturnEndsItself) {
  BodyScaleEffect baby(*body_scale_params(EffectId::Babybody));
  BodyScaleEffect giant(*body_scale_params(EffectId::Giantbody));
  EXPECT_FLOAT_EQ(*baby.body_scale(), 1.0F);
  EXPECT_FLOAT_EQ(*giant.body_scale(), 1.0F);
  for (int k = 0; k < 60; ++k) {
    EXPECT_FALSE(baby.update(harness::frame_context(kOneFrame)));
    giant.update(harness::frame_context(kOneFrame));
  }
  EXPECT_FLOAT_EQ(baby.phase(), 45.0F);
  EXPECT_FLOAT_EQ(*baby.body_scale(), 0.5F);
  EXPECT_NEAR(*giant.body_scale(), 1.5F, 1e-6F);

  BodyScaleEffect back(*body_scale_params(EffectId::BabybodyBack));
  const auto frames = body_timeline(back, 16);
  EXPECT_FLOAT_EQ(*frames[0].body_scale, 0.5F);
  EXPECT_NEAR(*frames[15].body_scale, 1.0F, 1e-6F);
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{15});
}

TEST(BodyBuffEffect, PresetsTintTrailAndSoundOnce) {
  BodyBuffEffect quicken(*body_buff_params(EffectId::Twohandquicken, std::nullopt), std::nullopt);
  const auto frames = body_timeline(quicken, 120);
  EXPECT_EQ(frames[0].sfx, std::optional<std::string>{"effect\\knight_twohandquicken.wav"});
  EXPECT_FALSE(frames[1].sfx.has_value());
  EXPECT_EQ(frames[0].str_overlay, std::optional<std::string>{"twohand"});
  EXPECT_EQ(quicken.weapon_trail(), 1U);
  EXPECT_EQ(frames[60].body_tint, (Rgb{200, 200, 0}));
  EXPECT_EQ(frames[60].body_afterimage,
            (AfterimageParams{180.0F / 255.0F, 4.0F / 255.0F, {200, 200, 0}}));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{120});

  BodyBuffEffect coat(*body_buff_params(EffectId::Energycoat, std::nullopt), 30.0F);
  EXPECT_EQ(harness::first_finished_frame(body_timeline(coat, 40)), std::optional<std::size_t>{30});
}

TEST(BodyBuffEffect, BlurCountPicksAfterimagesOrTheFlickeringTint) {
  // Explosion Spirits asks with a count of 1, Overthrust with none.
  EXPECT_EQ(body_buff_params(EffectId::Makeblur, 1), &kMakeBlurTint);
  EXPECT_EQ(body_buff_params(EffectId::Makeblur, 2), &kMakeBlurAfterimage);
  EXPECT_EQ(body_buff_params(EffectId::Makeblur, std::nullopt), &kMakeBlurAfterimage);

  BodyBuffEffect tint(kMakeBlurTint, std::nullopt);
  EXPECT_FALSE(tint.body_afterimage().has_value());
  bool saw_a = false;
  bool saw_b = false;
  for (int k = 0; k < 119; ++k) {
    tint.update(harness::frame_context(kOneFrame));
    const bool flicker = (tint.rng_state() >> 16U) % 14U == 0;
    EXPECT_EQ(tint.body_tint(), (flicker ? Rgb{250, 250, 250} : Rgb{250, 200, 200}));
    (flicker ? saw_a : saw_b) = true;
  }
  EXPECT_TRUE(saw_a);
  EXPECT_TRUE(saw_b);
  EXPECT_EQ(BodyBuffEffect(kMakeBlurAfterimage, std::nullopt).body_tint(), (Rgb{255, 150, 150}));
}

TEST(QuakeBodyEffect, EdgeJitterIsTheFrameHashOfTheWholeFrame) {
  // (h mod 100000) per edge with h = b + lane constant, h ^= h >> 15 and
  // b = frame x 0x9E3779B1, worked out apart for frames 0 and 7.
  const std::array<std::uint32_t, 4> at_frame0{46816, 71094, 96812, 23110};
  const std::array<std::uint32_t, 4> at_frame7{30367, 89860, 49102, 68688};
  QuakeBodyEffect quake(*quake_body_params(EffectId::Quakebody));
  const auto frames = body_timeline(quake, 14);
  for (const auto& [k, hashes] :
       {std::pair{std::size_t{0}, at_frame0}, std::pair{std::size_t{7}, at_frame7}}) {
    ASSERT_TRUE(frames[k].body_edge_jitter.has_value());
    for (std::size_t i = 0; i < 4; ++i) {
      const float expected = 3.0F * (static_cast<float>(hashes[i]) / 100000.0F * 2.0F - 1.0F);
      EXPECT_NEAR((*frames[k].body_edge_jitter)[i], expected, 1e-5F);
    }
  }
  EXPECT_FALSE(frames[0].body_tint.has_value());
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{14});

  QuakeBodyEffect late(*quake_body_params(EffectId::Quakebody4));
  const auto late_frames = body_timeline(late, 60);
  EXPECT_FALSE(late_frames[19].body_edge_jitter.has_value());
  EXPECT_EQ(late_frames[20].body_tint, (Rgb{250, 50, 50}));
  EXPECT_EQ(late_frames[21].body_tint, kWhite);
  EXPECT_TRUE(late_frames[59].body_edge_jitter.has_value());
}

TEST(Ef4wayBodyEffect, CopiesFlyApartAndStopAtFrame30) {
  Ef4wayBodyEffect four;
  const auto frames = body_timeline(four, 90);
  const auto& copies = frames[29].body_copies;
  ASSERT_TRUE(copies.has_value());
  ASSERT_EQ(copies->size(), 4U);
  const std::array<std::array<float, 2>, 4> offsets{
      {{261.0F, 0.0F}, {-261.0F, 0.0F}, {0.0F, 261.0F}, {0.0F, -261.0F}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*copies)[i].offset, offsets[i]);
    EXPECT_FLOAT_EQ((*copies)[i].alpha, 5.0F / 255.0F);
  }
  for (std::size_t k = 30; k <= 90; ++k) EXPECT_FALSE(frames[k].body_copies.has_value());
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{90});
}

TEST(SquareBodyEffect, KickedBodyLongFrameKeepsOnlyTheLastCue) {
  SquareBodyEffect kicked(*square_body_params(EffectId::Kickedbody));
  const auto jump = harness::run_effect_frames(kicked, {30.0F / 60.0F, kOneFrame});
  EXPECT_EQ(jump[0].sfx, std::optional<std::string>{"effect\\EF_hit4.wav"});
  EXPECT_FALSE(jump[1].sfx.has_value());

  SquareBodyEffect stepped(*square_body_params(EffectId::Kickedbody));
  const auto frames = body_timeline(stepped, 54);
  EXPECT_EQ(frames[17].sfx, std::optional<std::string>{"effect\\EF_hit2.wav"});
  EXPECT_EQ(frames[25].sfx, std::optional<std::string>{"effect\\EF_hit4.wav"});
  EXPECT_FALSE(frames[29].body_vertical.has_value());
  EXPECT_NEAR(frames[48].body_vertical->lift, 24.0F, 1e-4F);  // the top of the bounce
  EXPECT_FLOAT_EQ(frames[51].body_vertical->lift, 16.0F);
  EXPECT_FLOAT_EQ(frames[53].body_vertical->lift, 0.0F);
  EXPECT_FALSE(frames[54].body_vertical.has_value());
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{54});
}

TEST(SquareBodyEffect, PressedBodySquashesAndTrembles) {
  SquareBodyEffect pressed(*square_body_params(EffectId::Pressedbody));
  const auto frames = body_timeline(pressed, 50);
  EXPECT_EQ(frames[5].sfx, std::optional<std::string>{"effect\\t_벽튕김.wav"});
  EXPECT_FALSE(frames[16].body_vertical.has_value());
  EXPECT_FLOAT_EQ(frames[17].body_vertical->squash, 1.0F);
  EXPECT_FLOAT_EQ(frames[20].body_vertical->squash, 0.4F);
  // Frames 4 to 33 of the motion tremble between 0.35 and 0.4.
  for (std::size_t k = 21; k <= 50; ++k) {
    ASSERT_TRUE(frames[k].body_vertical.has_value()) << k;
    EXPECT_GE(frames[k].body_vertical->squash, 0.35F - 1e-6F);
    EXPECT_LE(frames[k].body_vertical->squash, 0.4F + 1e-6F);
    EXPECT_FLOAT_EQ(frames[k].body_vertical->lift, 0.0F);
  }
}

TEST(SpinedAndJumpBody, TurnsLiftsAndTheirSilentStarts) {
  SpinedBodyEffect spin(*spined_body_params(EffectId::Spinedbody2));
  const auto spin_frames = body_timeline(spin, 50);
  for (std::size_t k = 0; k <= 50; ++k) {
    EXPECT_EQ(spin_frames[k].sfx.has_value(), k == 5) << k;
  }
  EXPECT_EQ(spin_frames[5].sfx, std::optional<std::string>{"effect\\t_돌려차기.wav"});
  EXPECT_FALSE(spin_frames[13].body_angle.has_value());
  EXPECT_NEAR(*spin_frames[14].body_angle, 0.0F, 1e-5F);
  EXPECT_NEAR(*spin_frames[32].body_angle, 3.1415927F, 1e-4F);  // half the turn
  EXPECT_FALSE(spin_frames[50].body_angle.has_value());

  JumpBodyEffect rising(false);
  const auto rise = body_timeline(rising, 40);
  for (std::size_t k = 0; k < 35; ++k) EXPECT_FALSE(rise[k].body_vertical.has_value()) << k;
  EXPECT_EQ(rise[35].body_vertical, (BodyVertical{0.0F, 1.0F, 1.0F}));
  EXPECT_FLOAT_EQ(rise[36].body_vertical->lift, 70.0F);
  EXPECT_FLOAT_EQ(rise[36].body_vertical->alpha, 1.0F - 20.0F / 255.0F);
  EXPECT_FALSE(rise[36].body_angle.has_value());

  JumpBodyEffect landing(true);
  const auto land = body_timeline(landing, 35);
  EXPECT_EQ(land[0].body_vertical, (BodyVertical{1750.0F, 0.0F, 1.0F}));
  EXPECT_EQ(land[25].body_vertical, (BodyVertical{0.0F, 1.0F, 1.0F}));
  EXPECT_NEAR(*land[0].body_angle / 0.017453292F, 77.0F, 1.0F);
  EXPECT_EQ(harness::first_finished_frame(land), std::optional<std::size_t>{35});
}

TEST(AsuraAndTaeReady, GlowingCopies) {
  AsuraBodyEffect asura;
  const auto frames = body_timeline(asura, 145);
  EXPECT_FALSE(frames[55].body_copies.has_value());
  ASSERT_TRUE(frames[56].body_copies.has_value());
  ASSERT_EQ(frames[56].body_copies->size(), 1U);
  EXPECT_FLOAT_EQ(frames[56].body_copies->front().alpha, 1.0F / 255.0F);
  EXPECT_FLOAT_EQ(frames[56].body_copies->front().scale[0], 1.05F);
  EXPECT_EQ(frames[120].body_copies->size(), 10U);
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{145});

  TaeReadyEffect ready;
  const auto ready_frames = body_timeline(ready, 50);
  ASSERT_EQ(ready_frames[10].body_copies->size(), 2U);
  EXPECT_FLOAT_EQ(ready_frames[10].body_copies->front().alpha, 150.0F / 255.0F);
  EXPECT_EQ(ready_frames[10].body_copies->front().color, (Rgb{5, 5, 255}));
  EXPECT_FALSE(ready_frames[0].body_copies.has_value());
  EXPECT_EQ(harness::first_finished_frame(ready_frames), std::optional<std::size_t>{50});
}

TEST(BodyFold, ScalesMultiplyCopiesConcatenateAndJitterSums) {
  BodyScaleEffect giant(*body_scale_params(EffectId::Giantbody2));
  BodyScaleEffect baby(*body_scale_params(EffectId::Babybody2));
  MultiBodyEffect reflect(*multibody_params(EffectId::Reflectbody), std::nullopt);
  QuakeBodyEffect quake(*quake_body_params(EffectId::Quakebody));
  QuakeBodyEffect quake2(*quake_body_params(EffectId::Quakebody2));
  TaeReadyEffect ready;
  std::vector<Effect*> held{&giant, &reflect, &quake, &baby, &ready, &quake2};
  for (int k = 0; k < 5; ++k) {
    for (Effect* effect : held) effect->update(harness::frame_context(kOneFrame));
  }
  const harness::FoldedBody folded =
      harness::fold_body_answers({&giant, &reflect, &quake, &baby, &ready, &quake2});
  EXPECT_NEAR(folded.scale, 1.5F * 0.5F, 1e-6F);

  std::vector<BodyCopy> expected_copies = *reflect.body_copies();
  const auto ready_copies = *ready.body_copies();
  expected_copies.insert(expected_copies.end(), ready_copies.begin(), ready_copies.end());
  EXPECT_EQ(folded.copies, expected_copies);

  ASSERT_TRUE(folded.edge_jitter.has_value());
  const auto one = *quake.body_edge_jitter();
  const auto two = *quake2.body_edge_jitter();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*folded.edge_jitter)[i], one[i] + two[i]);
  EXPECT_EQ(folded.vertical, (BodyVertical{0.0F, 150.0F / 255.0F, 1.0F}));
  EXPECT_FALSE(folded.tint.has_value());
}

}  // namespace
}  // namespace kelvanor::effects::body_kinds_test
