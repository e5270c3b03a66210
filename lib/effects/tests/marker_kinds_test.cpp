#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/factory.hpp>
#include "kinds/foot.hpp"
#include "kinds/ghost.hpp"
#include "kinds/placeholder.hpp"
#include "kinds/tarot_card.hpp"
#include "kinds/temp_result.hpp"
#include "kinds/wink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

namespace marker_kinds_test {
namespace {

using kelvanor::effects::Billboard;
using kelvanor::effects::EffectView;
using kelvanor::effects::Float3;
using kelvanor::effects::SpriteParticle;
using kelvanor::effects::Texture3D;
using kelvanor::effects::factory::make_effect;
using kelvanor::effects::harness::EffectRunOptions;
using kelvanor::effects::harness::first_finished_frame;
using kelvanor::effects::harness::repeated_dt;
using kelvanor::effects::harness::run_effect_frames;
using kelvanor::models::enums::EffectId;
namespace marker_endpoints = kelvanor::effects::endpoints;

constexpr Float3 kMarkerOrigin{10.0F, -2.0F, 20.0F};

// A camera whose eye lies in the direction `yaw_degrees` from its target.
EffectView marker_view_at_yaw(float yaw_degrees) {
  const float yaw = yaw_degrees * std::numbers::pi_v<float> / 180.0F;
  EffectView view;
  view.target = {0.0F, 0.0F, 0.0F};
  view.eye = {100.0F * std::sin(yaw), -50.0F, 100.0F * std::cos(yaw)};
  return view;
}

template <class T>
const T& marker_only_draw(const kelvanor::effects::harness::EffectFrameRecord& frame) {
  EXPECT_EQ(frame.draws.front.size(), 1u);
  EXPECT_TRUE(frame.draws.behind.empty());
  return std::get<T>(frame.draws.front.at(0));
}

TEST(PlaceholderEffect, DrawsThePinkMarkerEveryFrameAndNeverFinishes) {
  struct Row {
    EffectId id;
    std::optional<std::string> str_name;
  };
  const Row rows[] = {{EffectId::Steal, std::nullopt},
                      {EffectId::Decagilitybuf, std::nullopt},
                      {EffectId::Thunderstorm, "thunderstorm"}};
  for (const auto& row : rows) {
    auto effect =
        make_effect(row.id, marker_endpoints::At{kMarkerOrigin}, std::nullopt, std::nullopt, 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->is_placeholder());
    const auto frames = run_effect_frames(*effect, repeated_dt(600));
    EXPECT_FALSE(first_finished_frame(frames)) << row.id.as_str();
    for (const auto& frame : {frames.front(), frames.back()}) {
      EXPECT_EQ(frame.str_overlay, row.str_name);
      const auto& marker = marker_only_draw<Billboard>(frame);
      EXPECT_EQ(marker.texture, "alpha_down.tga");
      EXPECT_EQ(marker.color, (kelvanor::effects::Float4{1.0F, 0.2F, 0.8F, 1.0F}));
      EXPECT_EQ(marker.position, kMarkerOrigin);
      EXPECT_EQ(marker.width, 6.0F);
      EXPECT_EQ(marker.blend, kelvanor::effects::DrawBlend{kelvanor::effects::DrawBlend::Alpha{}});
    }
  }
}

TEST(FootEffect, TurnsAlongTheWalkFadesAndEnds) {
  const auto print = *kelvanor::effects::foot_print(EffectId::Foot3);
  EXPECT_EQ(print.texture, "foot_l2.tga");

  // Coinciding points lie unturned; a target straight ahead on +z turns by π.
  kelvanor::effects::FootEffect still(kMarkerOrigin, kMarkerOrigin, print);
  auto frames = run_effect_frames(still, {1.0F / 24.0F});
  const auto& half = marker_only_draw<Texture3D>(frames[0]);
  EXPECT_EQ(half.angle, 0.0F);
  EXPECT_FLOAT_EQ(half.color[3], 75.0F / 255.0F);  // half faded in
  EXPECT_EQ(half.center, (Float3{10.0F, -2.2F, 20.0F}));
  EXPECT_EQ(half.half_width, 3.0F);

  const Float3 ahead{kMarkerOrigin[0], kMarkerOrigin[1], kMarkerOrigin[2] + 5.0F};
  kelvanor::effects::FootEffect walking(kMarkerOrigin, ahead, print);
  frames = run_effect_frames(walking, {1.0F, 1.7F, 0.7F});
  EXPECT_FLOAT_EQ(marker_only_draw<Texture3D>(frames[0]).angle, std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(marker_only_draw<Texture3D>(frames[0]).color[3], 150.0F / 255.0F);
  EXPECT_FALSE(frames[1].finished);  // 2.7 s
  EXPECT_TRUE(frames[2].finished);   // 3.4 s
  EXPECT_NEAR(marker_only_draw<Texture3D>(frames[2]).color[3], 0.0F, 1e-6F);
}

TEST(TarotCardEffect, FadesInHoldsFadesOutAndFollowsItsUnit) {
  kelvanor::effects::TarotCardEffect card(
      *kelvanor::effects::tarot_card_params(EffectId::Tarotcard7), kMarkerOrigin);
  const auto frames = run_effect_frames(card, repeated_dt(250));
  const auto alpha_after = [&](std::size_t updates) {
    return marker_only_draw<Billboard>(frames[updates - 1]).color[3];
  };
  EXPECT_FLOAT_EQ(alpha_after(11), 110.0F / 255.0F);
  EXPECT_FLOAT_EQ(alpha_after(22), 220.0F / 255.0F);
  EXPECT_FLOAT_EQ(alpha_after(199), 220.0F / 255.0F);
  EXPECT_FLOAT_EQ(alpha_after(222), 110.0F / 255.0F);                        // half way out
  EXPECT_EQ(first_finished_frame(frames), std::optional<std::size_t>{243});  // the 244th update

  // At frame 45 the pulse's sine peaks: 5 % larger.
  const auto& peak = marker_only_draw<Billboard>(frames[44]);
  EXPECT_EQ(peak.texture, "tarot07.tga");
  EXPECT_FLOAT_EQ(peak.width, 8.4F);
  EXPECT_FLOAT_EQ(peak.height, 16.8F);
  EXPECT_EQ(peak.position, (Float3{10.0F, -20.0F, 20.0F}));

  // The card follows its unit; a result picture stays where it appeared.
  const Float3 moved{1.0F, 2.0F, 3.0F};
  auto tarot = make_effect(EffectId::Tarotcard1, marker_endpoints::At{kMarkerOrigin}, {}, {}, {});
  auto result = make_effect(EffectId::TempOk, marker_endpoints::At{kMarkerOrigin}, {}, {}, {});
  tarot->set_position(moved);
  result->set_position(moved);
  const auto tarot_frames = run_effect_frames(*tarot, repeated_dt(30));
  const auto result_frames = run_effect_frames(*result, repeated_dt(101));
  EXPECT_EQ(marker_only_draw<Billboard>(tarot_frames.back()).position,
            (Float3{1.0F, -16.0F, 3.0F}));
  EXPECT_EQ(marker_only_draw<Billboard>(result_frames[29]).position,
            (Float3{10.0F, -20.0F, 20.0F}));
  EXPECT_EQ(first_finished_frame(result_frames), std::optional<std::size_t>{99});
}

TEST(WinkEffect, PicksItsRowFromTheDirectionAsTheCameraSeesIt) {
  // Coinciding points: the camera's yaw alone.
  kelvanor::effects::WinkEffect still("wink", kMarkerOrigin, kMarkerOrigin);
  const std::pair<float, std::uint64_t> yaw_rows[] = {
      {200.0F, 0}, {120.0F, 1}, {30.0F, 2}, {300.0F, 3}};
  for (const auto& [yaw, row] : yaw_rows) {
    EXPECT_EQ(still.row(marker_view_at_yaw(yaw)), row) << "yaw " << yaw;
  }

  // A camera behind the target looking along +z, up being -y: right is +x,
  // up on screen is -y.
  EffectView view;
  view.eye = {0.0F, 0.0F, -100.0F};
  view.target = {0.0F, 0.0F, 0.0F};
  view.up = {0.0F, -1.0F, 0.0F};
  const std::pair<Float3, std::uint64_t> offset_rows[] = {{{5.0F, 0.0F, 0.0F}, 2},
                                                          {{5.0F, 3.0F, 0.0F}, 3},
                                                          {{-5.0F, -3.0F, 0.0F}, 1},
                                                          {{-5.0F, 3.0F, 0.0F}, 0}};
  for (const auto& [offset, row] : offset_rows) {
    const Float3 from{kMarkerOrigin[0] + offset[0], kMarkerOrigin[1] + offset[1],
                      kMarkerOrigin[2] + offset[2]};
    EXPECT_EQ(kelvanor::effects::WinkEffect("wink", from, kMarkerOrigin).row(view), row)
        << offset[0] << ", " << offset[1];
  }

  auto wink =
      make_effect(EffectId::Wink, marker_endpoints::Between{{0, 0, 0}, kMarkerOrigin}, {}, {}, {});
  EffectRunOptions options;
  options.view = view;
  const auto frames = run_effect_frames(*wink, {0.05F, 0.95F, 0.666F, 0.002F}, options);
  const auto& first = marker_only_draw<SpriteParticle>(frames[0]);
  EXPECT_EQ(first.sprite, "data/sprite/이팩트/wink");
  EXPECT_EQ(first.frame, 0u);
  EXPECT_EQ(first.position, kMarkerOrigin);
  EXPECT_EQ(first.bucket_flag, 1);
  EXPECT_EQ(marker_only_draw<SpriteParticle>(frames[1]).frame, 5u);  // held from the sixth
  EXPECT_FALSE(frames[2].finished);
  EXPECT_TRUE(frames[3].finished);
}

TEST(GhostEffect, TrailsNineCopiesAndFadesOutBeforeFortySeconds) {
  const auto ghost = *kelvanor::effects::ghost_params(EffectId::Ghost);
  {
    // g = 5: copies 6 to 9 would start before the effect did.
    kelvanor::effects::GhostEffect effect(ghost, kMarkerOrigin);
    const auto frames = run_effect_frames(effect, {5.0F / 60.0F});
    EXPECT_EQ(frames[0].draws.front.size(), 6u);
  }
  {
    kelvanor::effects::GhostEffect effect(ghost, kMarkerOrigin);
    const auto frames = run_effect_frames(effect, {39.5F, 0.5F});
    ASSERT_EQ(frames[0].draws.front.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      const auto& copy = std::get<SpriteParticle>(frames[0].draws.front[i]);
      EXPECT_FLOAT_EQ(copy.color[3], (1.0F - 0.07F * static_cast<float>(i)) * 0.5F) << i;
    }
    EXPECT_FALSE(frames[0].finished);
    EXPECT_TRUE(frames[1].finished);
    EXPECT_TRUE(frames[1].draws.front.empty());
  }
  {
    // At g = 90 a plain orbit is a quarter turn on; the figure eight at
    // twice the speed is half a turn on, back on the centre line in depth.
    auto bat = make_effect(EffectId::Bat2, marker_endpoints::At{kMarkerOrigin}, {}, {}, {});
    const auto frames = run_effect_frames(*bat, {1.5F});
    const auto& head = std::get<SpriteParticle>(frames[0].draws.front.at(0));
    EXPECT_NEAR(head.position[0], kMarkerOrigin[0] - 5.6F, 1e-4F);
    EXPECT_NEAR(head.position[2], kMarkerOrigin[2], 1e-4F);
    EXPECT_EQ(head.frame, 45u % 5u);
    EXPECT_EQ(head.scale, 1.5F);

    // The ghost flips to its other row on the far side of the orbit.
    kelvanor::effects::GhostEffect effect(ghost, kMarkerOrigin);
    EffectRunOptions facing;
    facing.view = marker_view_at_yaw(0.0F);
    auto flipped = run_effect_frames(effect, {1.5F}, facing);
    EXPECT_EQ(std::get<SpriteParticle>(flipped[0].draws.front.at(0)).action, 6u);
    kelvanor::effects::GhostEffect other(ghost, kMarkerOrigin);
    facing.view = marker_view_at_yaw(180.0F);
    flipped = run_effect_frames(other, {1.5F}, facing);
    EXPECT_EQ(std::get<SpriteParticle>(flipped[0].draws.front.at(0)).action, 0u);
  }
}

}  // namespace
}  // namespace marker_kinds_test
