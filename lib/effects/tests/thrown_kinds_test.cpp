#include "effect_harness.hpp"

#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/blitzbeat.hpp"
#include "kinds/kouenka.hpp"
#include "kinds/rg_coin.hpp"
#include "kinds/throw_item.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::effects::thrown_kinds_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr float kTick = 1.0F / 60.0F;

const ThrowItemParams& thrown_record(EffectId id, std::uint8_t image = 1) {
  const ThrowItemParams* params = throw_item_params(id, image);
  EXPECT_NE(params, nullptr);
  return *params;
}

ThrowItemEffect thrown(EffectId id, Float3 origin, Float3 target) {
  return ThrowItemEffect(origin, target, std::span<const ThrowItemParams>(&thrown_record(id), 1));
}

TEST(ThrowItemParams, PotionsByCountAndEveryPictureIsPreloaded) {
  const struct {
    std::optional<std::uint8_t> count;
    const char* texture;
  } potions[] = {{std::nullopt, "유저인터페이스/item/빨간포션.bmp"},
                 {1, "유저인터페이스/item/빨간포션.bmp"},
                 {5, "유저인터페이스/item/파란포션.bmp"},
                 {8, "유저인터페이스/item/화이트슬림포션.bmp"},
                 {0, "유저인터페이스/item/버서크포션.bmp"},
                 {9, "유저인터페이스/item/버서크포션.bmp"}};
  for (const auto& row : potions) {
    const auto& params =
        thrown_record(EffectId::Throwitem2, factory::thrown_potion_image(row.count));
    EXPECT_EQ(params.texture, row.texture);
    EXPECT_EQ(params.fixed_step, 0U);
  }
  EXPECT_EQ(throw_item_params(EffectId::Hit1), nullptr);

  // Item pictures live in their own folder, the coin among the effect
  // textures; all of them are loaded with the effect textures.
  const auto preloaded = effect_texture_paths();
  const std::set<std::string> paths(preloaded.begin(), preloaded.end());
  for (const EffectId id : {EffectId::Throwitem, EffectId::Throwitem3, EffectId::Throwitem4,
                            EffectId::Throwitem5, EffectId::Throwitem6, EffectId::Throwitem7,
                            EffectId::Throwitem8, EffectId::Throwitem9, EffectId::Throwitem10}) {
    std::string_view rest = thrown_record(id).texture;
    while (true) {
      const auto bar = rest.find('|');
      EXPECT_TRUE(paths.contains(effect_texture_path(rest.substr(0, bar)))) << rest;
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  EXPECT_EQ(effect_texture_path(thrown_record(EffectId::Throwitem).texture),
            "data/texture/유저인터페이스/item/염산병.bmp");
  EXPECT_EQ(effect_texture_path(thrown_record(EffectId::Throwitem10).texture),
            "data/texture/effect/coin_a.bmp");
}

TEST(ThrowItemEffect, StepComesFromTheDistanceWithAFloorOrFromTheRecord) {
  const struct {
    EffectId id;
    float distance;
    float step;
  } rows[] = {{EffectId::Throwitem, 0.0F, 0.001F},   {EffectId::Throwitem, 0.02F, 0.001F},
              {EffectId::Throwitem, 0.024F, 0.001F}, {EffectId::Throwitem, 0.5F, 0.02F},
              {EffectId::Throwitem, 50.0F, 2.0F},    {EffectId::Throwitem3, 0.0F, 2.0F},
              {EffectId::Throwitem6, 50.0F, 3.0F}};
  for (const auto& row : rows) {
    const auto effect = thrown(row.id, {1.0F, -2.0F, 1.0F}, {1.0F + row.distance, 0.0F, 1.0F});
    const auto& cursor = effect.projectiles().front().cursor;
    EXPECT_FLOAT_EQ(cursor.speed, row.step) << row.distance;
    // Thrown from 8 above the thrower to the target itself.
    EXPECT_EQ(cursor.from, (Float3{1.0F, -10.0F, 1.0F}));
    EXPECT_EQ(effect.projectiles().front().current, cursor.from);
  }
}

TEST(ThrowItemEffect, AtTheSamePlaceLandsInTheFirstTickAndFadesOutThere) {
  auto effect = thrown(EffectId::Throwitem, {4.0F, 0.0F, 4.0F}, {4.0F, -3.0F, 4.0F});
  ASSERT_FALSE(effect.update(frame_context(kTick)));
  const auto& p = effect.projectiles().front();
  EXPECT_TRUE(p.landed);
  EXPECT_NEAR(p.current[0], 4.0F, 1e-6F);
  EXPECT_NEAR(p.current[1], -3.0F, 1e-5F);  // the arc's sin(pi) is a hair off 0
  EXPECT_NEAR(p.current[2], 4.0F, 1e-6F);
  const auto frames = run_effect_frames(effect, repeated_dt(20));
  // 13 ticks of 20/255 take the alpha from 1 to 0.
  EXPECT_EQ(first_finished_frame(frames), 12U);
  const auto last = std::get<Billboard>(frames[11].draws.front.back());
  EXPECT_NEAR(last.color[3], 1.0F - 12.0F * 20.0F / 255.0F, 1e-5F);
  EXPECT_EQ(last.position, p.current);
  EXPECT_TRUE(frames[12].draws.front.empty());
}

TEST(ThrowItemEffect, ALongFrameRunsSeveralTicksAndLandsOnTime) {
  const struct {
    EffectId id;
    float distance;
    std::size_t ticks_to_land;
  } rows[] = {{EffectId::Throwitem, 50.0F, 25},
              {EffectId::Throwitem3, 7.0F, 4},
              {EffectId::Throwitem7, 9.0F, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.distance);
    auto before = thrown(row.id, {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, row.distance});
    before.update(frame_context((static_cast<float>(row.ticks_to_land) - 0.5F) * kTick));
    EXPECT_FALSE(before.projectiles().front().landed);
    EXPECT_EQ(before.ticks(), row.ticks_to_land - 1);
    auto effect = thrown(row.id, {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, row.distance});
    effect.update(frame_context((static_cast<float>(row.ticks_to_land) + 0.5F) * kTick));
    const auto& p = effect.projectiles().front();
    EXPECT_TRUE(p.landed);
    EXPECT_NEAR(p.current[2], row.distance, 1e-4F);
    // The trail keeps the last eight places only.
    EXPECT_EQ(p.trail.size(), std::min<std::size_t>(row.ticks_to_land, 8));
  }
}

TEST(ThrowItemEffect, MidFlightTheItemArcsAndSpins) {
  auto effect = thrown(EffectId::Throwitem, {0.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F});
  for (int i = 0; i < 12; ++i) effect.update(frame_context(kTick));
  const auto& p = effect.projectiles().front();
  const float progress = 12.0F / 25.0F;
  EXPECT_NEAR(p.current[0], 10.0F * progress, 1e-4F);
  // From 8 up to the ground, lifted by the arc of height 30.
  EXPECT_NEAR(p.current[1], -8.0F + 8.0F * progress - 30.0F * std::sin(progress * 3.1415927F),
              1e-3F);
  EXPECT_FLOAT_EQ(p.rotation, 120.0F);
  const auto item = draws_of<Billboard>(effect).back();
  EXPECT_NEAR(item.rotation, 120.0F * 0.017453292F, 1e-6F);
  EXPECT_FLOAT_EQ(item.width, 3.0F * 1.4142135F);
  EXPECT_EQ(item.blend, DrawBlend(DrawBlend::Alpha{}));
}

TEST(ThrowItemEffect, AfterimagesFollowTheTrailFromTheThirdTick) {
  auto effect = thrown(EffectId::Throwitem, {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 30.0F});
  const auto frames = run_effect_frames(effect, repeated_dt(8));
  const std::size_t expected_counts[] = {1, 1, 2, 2, 3, 3, 4, 4};
  for (std::size_t i = 0; i < 8; ++i) {
    ASSERT_EQ(frames[i].draws.front.size(), expected_counts[i]) << i;
  }
  // Tick 7: after-images at trail[len - 3], [len - 5], [len - 7], then the item.
  const auto& draws = frames[6].draws.front;
  const float alphas[] = {0.4F, 0.25F, 0.1F, 1.0F};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(std::get<Billboard>(draws[k]).color[3], alphas[k]);
  }
  const auto& trail = effect.projectiles().front().trail;
  ASSERT_EQ(trail.size(), 8U);  // one more tick has run since
  // After 7 ticks the trail held ticks 1 to 7: len - 3 is tick 5.
  EXPECT_EQ(std::get<Billboard>(draws[0]).position, trail[trail.size() - 4]);
  EXPECT_EQ(std::get<Billboard>(draws[1]).position, trail[trail.size() - 6]);
}

TEST(ThrowItemEffect, FireBottleWaitsFourTicksThenFliesLikeTheAcidBottle) {
  auto bottle = thrown(EffectId::Throwitem4, {0.0F, 0.0F, 0.0F}, {5.0F, 0.0F, 5.0F});
  auto acid = thrown(EffectId::Throwitem, {0.0F, 0.0F, 0.0F}, {5.0F, 0.0F, 5.0F});
  const auto waiting = run_effect_frames(bottle, repeated_dt(4));
  for (const auto& frame : waiting) EXPECT_TRUE(frame.draws.front.empty());
  EXPECT_FALSE(bottle.projectiles().front().started);
  const auto late = run_effect_frames(bottle, repeated_dt(45));
  const auto early = run_effect_frames(acid, repeated_dt(45));
  for (std::size_t i = 0; i < 45; ++i) {
    ASSERT_EQ(late[i].finished, early[i].finished) << i;
    ASSERT_EQ(late[i].draws.front.size(), early[i].draws.front.size()) << i;
    for (std::size_t k = 0; k < late[i].draws.front.size(); ++k) {
      auto b = std::get<Billboard>(late[i].draws.front[k]);
      b.texture = std::get<Billboard>(early[i].draws.front[k]).texture;
      EXPECT_EQ(b, std::get<Billboard>(early[i].draws.front[k])) << i;
    }
  }
  EXPECT_TRUE(late.back().finished);
}

TEST(ThrowItemEffect, EqualEndpointsThrowAlikeAndNoRecordsFinishAtOnce) {
  auto a = thrown(EffectId::Throwitem6, {3.0F, -1.0F, 2.0F}, {40.0F, 0.0F, -12.0F});
  auto b = thrown(EffectId::Throwitem6, {3.0F, -1.0F, 2.0F}, {40.0F, 0.0F, -12.0F});
  const auto dts = repeated_dt(120, 1.0F / 45.0F);
  const auto first = run_effect_frames(a, dts);
  const auto second = run_effect_frames(b, dts);
  for (std::size_t i = 0; i < dts.size(); ++i) {
    EXPECT_EQ(first[i].finished, second[i].finished);
    EXPECT_EQ(first[i].draws.front, second[i].draws.front) << i;
  }
  EXPECT_TRUE(first.back().finished);

  ThrowItemEffect none({0.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 1.0F}, {});
  EXPECT_TRUE(none.update(frame_context(0.0F)));
  EXPECT_TRUE(none.update(frame_context(kTick)));
}

TEST(RgCoinEffect, CoinsStartBetweenFramesEighteenAndFortySeven) {
  RgCoinEffect coins({0.0F, 0.0F, 0.0F}, *rg_coin_style(EffectId::RgCoin));
  ASSERT_EQ(coins.coins().size(), 120U);
  float first = 1000.0F;
  float last = 0.0F;
  for (const auto& coin : coins.coins()) {
    first = std::min(first, coin.start_frame);
    last = std::max(last, coin.start_frame);
    EXPECT_EQ(coin.start_frame, std::floor(coin.start_frame));
  }
  EXPECT_GE(first, 18.0F);
  EXPECT_LE(last, 47.0F);
  EXPECT_LT(first, 22.0F);  // 120 draws of 30 values spread over the range
  EXPECT_GT(last, 43.0F);
  EXPECT_EQ(coins.str_overlay(), "steal_coin");
  const auto frames = run_effect_frames(coins, repeated_dt(19));
  for (std::size_t i = 0; i < 17; ++i) EXPECT_TRUE(frames[i].draws.front.empty()) << i;
  // Flat coins are world quads; the same place always scatters them alike.
  const RgCoinEffect again({5.0F, 1.0F, 5.0F}, *rg_coin_style(EffectId::RgCoin));
  EXPECT_EQ(again.coins().front().azimuth, coins.coins().front().azimuth);
}

TEST(RgCoinEffect, StylesEndByTheirPeakAndDrawTheirShape) {
  const struct {
    EffectId id;
    std::size_t coins;
    std::size_t end_frame;  // 1811 ms (2440 ms for the blue one) in exact 1/64 s frames
    bool billboards;
  } rows[] = {{EffectId::RgCoin, 120, 115, false},
              {EffectId::RgCoin2, 32, 115, true},
              {EffectId::RgCoin3, 16, 115, true},
              {EffectId::Intimidate, 80, 156, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.coins);
    RgCoinEffect effect({0.0F, 0.0F, 0.0F}, *rg_coin_style(row.id));
    EXPECT_EQ(effect.coins().size(), row.coins);
    const auto frames = run_effect_frames(effect, repeated_dt(200, 1.0F / 64.0F));
    EXPECT_EQ(first_finished_frame(frames), row.end_frame);
    const auto& middle = frames[100].draws.front;
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(std::holds_alternative<Billboard>(middle.front()), row.billboards);
    EXPECT_EQ(std::holds_alternative<WorldQuad>(middle.front()), !row.billboards);
    EXPECT_EQ(effect.str_overlay(),
              row.id == EffectId::RgCoin ? std::optional<std::string>("steal_coin") : std::nullopt);
  }
}

TEST(KouenkaEffect, SlowFramesAddSeveralPetalsButNeverMoreThanTwenty) {
  KouenkaEffect petals({10.0F, 0.0F, -4.0F});
  petals.update(frame_context(3.0F / 60.0F));
  ASSERT_EQ(petals.petals().size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& petal = petals.petals()[i];
    EXPECT_EQ(petal.born, static_cast<float>(i));
    EXPECT_LT(petal.action, 3U);
    EXPECT_NEAR(std::hypot(petal.point[0] - 10.0F, petal.point[2] + 4.0F), 8.0F, 1e-4F);
    EXPECT_GE(petal.rise, 0.3F);
    EXPECT_LE(petal.rise, 0.75F);
  }
  const auto frames = run_effect_frames(petals, repeated_dt(60, 1.0F / 20.0F));
  EXPECT_EQ(petals.petals().size(), 20U);
  // 3 frames, then 3 more per update: frame 180 after 59 more updates.
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<double>(*finished), 58.0, 1.0);
  EXPECT_EQ(frames.front().str_overlay, "firehit");
}

TEST(KouenkaEffect, PetalsRiseAndFadeOverTheirLastFortyFrames) {
  KouenkaEffect petals({0.0F, 0.0F, 0.0F});
  const auto frames = run_effect_frames(petals, repeated_dt(170, 1.0F / 60.0F));
  const auto& petal = petals.petals().front();
  // Frame 170: petal 0 is 170 frames old of 180; it faded from frame 140.
  const auto sprites = draws_of<SpriteParticle>(petals);
  ASSERT_FALSE(sprites.empty());
  const auto& first = sprites.front();
  EXPECT_EQ(first.sprite, "data/sprite/이팩트/sakura01");
  EXPECT_NEAR(first.color[3], (180.0F - 170.0F) / 40.0F * 250.0F / 255.0F, 1e-3F);
  EXPECT_NEAR(first.position[1], petal.point[1] - 170.0F / 180.0F * petal.rise, 1e-3F);
  EXPECT_EQ(first.blend, DrawBlend(DrawBlend::Alpha{}));
  EXPECT_FALSE(frames.back().finished);
}

TEST(BlitzbeatEffect, StreaksAndStrikePointComeFromThePositionHash) {
  for (const Float3 position : {Float3{0.0F, 0.0F, 0.0F}, Float3{10.0F, -2.0F, 3.5F}}) {
    const BlitzbeatEffect effect(position);
    const std::uint64_t h = position_hash(position);
    for (std::size_t j = 0; j < 10; ++j) {
      const float theta = 2.0F * 3.1415927F * hash_unit(h, 4 * j + 1);
      const auto& streak = effect.streaks()[j];
      EXPECT_NEAR(streak.offset[0], 3.5F * std::sin(theta), 1e-5F);
      EXPECT_EQ(streak.offset[1], -7.0F);
      EXPECT_NEAR(streak.offset[2], -3.5F * std::cos(theta), 1e-5F);
      EXPECT_FLOAT_EQ(streak.size, 2.0F + 3.9F * hash_unit(h, 4 * j + 2));
    }
  }
  // At the origin u(41) = 0.5220 and u(42) = 0.1609: trunc(6.22) / 5 = 1 and
  // trunc(4.22) / 2 - 12 = -10. At (10, -2, 3.5), u(41) = 0.2227 and u(42) =
  // 0.5884: trunc(3.23) / 5 = 0 and trunc(12.77) / 2 - 12 = -6.
  EXPECT_EQ(BlitzbeatEffect({0.0F, 0.0F, 0.0F}).impact_offset(),
            (std::array<float, 2>{1.0F, -10.0F}));
  EXPECT_EQ(BlitzbeatEffect({10.0F, -2.0F, 3.5F}).impact_offset(),
            (std::array<float, 2>{0.0F, -6.0F}));
}

TEST(BlitzbeatEffect, TakesTheFirstFacingThatArrivesAndOnlyThatOne) {
  BlitzbeatEffect alone({0.0F, 0.0F, 0.0F});
  run_effect_frames(alone, repeated_dt(50));
  EXPECT_FLOAT_EQ(alone.yaw(), 0.7853982F);

  auto effect = BlitzbeatEffect::with_yaw({0.0F, 0.0F, 0.0F}, 0.7853982F);
  run_effect_frames(*effect, repeated_dt(5));
  run_effect_frames(*effect, repeated_dt(1), {{}, 1.0F});
  run_effect_frames(*effect, repeated_dt(3), {{}, 2.0F});
  EXPECT_EQ(effect->yaw(), 1.0F);
}

TEST(BlitzbeatEffect, StreaksSweepThenTheStrikeFlashesUntilFrame48) {
  BlitzbeatEffect effect({0.0F, 0.0F, 0.0F});
  const auto frames = run_effect_frames(effect, repeated_dt(52, 1.0F / 64.0F), {{}, 0.0F});
  // Frame 48 is 51.2 frames of 1/64 s.
  EXPECT_EQ(first_finished_frame(frames), 51U);
  // At 10 frames: 20 flat and upright streaks, 15 - 12 - 5.5 = -2.5 along
  // the facing (+x), no strike yet.
  const auto at_ten = run_effect_frames(*BlitzbeatEffect::with_yaw({0.0F, 0.0F, 0.0F}, 0.0F),
                                        repeated_dt(1, 10.0F / 60.0F));
  const auto& draws = at_ten.front().draws.front;
  ASSERT_EQ(draws.size(), 20U);
  const auto first = std::get<Texture3D>(draws[0]);
  const auto second = std::get<Texture3D>(draws[1]);
  EXPECT_EQ(first.orientation, 1U);
  EXPECT_EQ(second.orientation, 2U);
  EXPECT_EQ(first.texture, "ac_center2.tga");
  EXPECT_NEAR(first.center[0], -2.5F + effect.streaks()[0].offset[0], 1e-4F);
  EXPECT_NEAR(first.half_width, effect.streaks()[0].size + 1.0F - 0.55F, 1e-4F);
  // From frame 20 to 36 nothing shows, then the strike.
  EXPECT_TRUE(frames[25].draws.front.empty());
  const auto& strike = frames[40].draws.front;
  ASSERT_EQ(strike.size(), 1U);
  const auto horn = std::get<Cylinder>(strike[0]);
  EXPECT_EQ(horn.texture, "magic_green.tga");
  EXPECT_NEAR(horn.position[1], -10.0F + 1.0F, 1e-5F);
  EXPECT_FLOAT_EQ(horn.tilt_z, 1.5707964F);
  EXPECT_FLOAT_EQ(horn.color[3], 254.0F / 255.0F);
  EXPECT_FLOAT_EQ(horn.top_alpha, 254.0F / 255.0F);
}

}  // namespace
}  // namespace kelvanor::effects::thrown_kinds_test
