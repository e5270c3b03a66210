#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/big_portal.hpp"
#include "kinds/entry.hpp"
#include "kinds/exit.hpp"
#include "kinds/portal.hpp"
#include "kinds/portal2.hpp"
#include "kinds/portal_wind.hpp"
#include "kinds/ready_portal.hpp"
#include "kinds/teleportation.hpp"
#include "kinds/warp.hpp"
#include "kinds/warp_zone.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects::portal_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kSpot{30.0F, -2.0F, 50.0F};
// One frame of the clock exactly: (1/60 in single precision) × 60 rounds to 1.
constexpr float kFrame = 1.0F / 60.0F;

float portal_sin_deg(float degrees) { return std::sin(degrees * 0.017453292F); }

void run_frames(Effect& effect, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) effect.update(frame_context(dt));
}

std::size_t visible_slot_draws(const PortalSlot& slot) {
  EffectDrawList list;
  push_portal_slot_draw(list, kSpot, slot, "ring_blue.tga", {1.0F, 1.0F, 1.0F});
  return list.front.size();
}

// --- Portal walls and ripples ---

TEST(Portal2Effect, RingsBrightenForFifteenStepsAndRiseAlongASine) {
  Portal2Effect portal(kSpot, *portal2_params(EffectId::Portal2));
  run_frames(portal, 15);
  EXPECT_FLOAT_EQ(portal.rings()[0].alpha, 75.0F);
  EXPECT_FLOAT_EQ(portal.rings()[1].angle, 137.0F + 15.0F * 9.0F);
  run_frames(portal, 1);
  EXPECT_FLOAT_EQ(portal.rings()[0].alpha, 75.0F);  // brightening stops at tick 16
  run_frames(portal, 29);                           // step 45

  const auto walls = draws_of<Frustum>(portal);
  ASSERT_GE(walls.size(), 3u);
  const Frustum& ring0 = walls[0];
  EXPECT_NEAR(ring0.height, 35.355339F, 1e-4F);
  EXPECT_EQ(ring0.texture, "ring_blue.tga");
  EXPECT_EQ(ring0.position, kSpot);
  EXPECT_FLOAT_EQ(ring0.bottom_radius, 4.0F);
  EXPECT_FLOAT_EQ(ring0.top_radius, 4.0F);
  EXPECT_EQ(ring0.segments, 48u);
  EXPECT_FLOAT_EQ(ring0.arc_degrees, 360.0F);
  EXPECT_FLOAT_EQ(ring0.start_angle, std::fmod(45.0F * 8.0F, 360.0F) * 0.017453292F);
  EXPECT_FLOAT_EQ(ring0.color[0], 0.55F);
  EXPECT_FLOAT_EQ(ring0.color[3], 75.0F / 255.0F);
  EXPECT_FLOAT_EQ(ring0.top_alpha, 1.0F);
  EXPECT_EQ(ring0.blend, DrawBlend{DrawBlend::Additive{}});
  EXPECT_FLOAT_EQ(walls[2].bottom_radius, 2.0F);

  // Past tick 90 the wall stands at its full height.
  run_frames(portal, 50);
  EXPECT_FLOAT_EQ(draws_of<Frustum>(portal)[0].height, 50.0F);
}

TEST(Portal2Effect, RipplesShowAfterTheirDelay) {
  struct Case {
    EffectId id;
    std::size_t slot;
    int first_visible_step;
  };
  const Case cases[] = {{EffectId::Portal2, 0, 1},  {EffectId::Portal2, 1, 11},
                        {EffectId::Portal2, 2, 21}, {EffectId::Portal3, 0, 1},
                        {EffectId::Portal3, 1, 21}, {EffectId::Portal3, 2, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.slot) + 10 * static_cast<int>(c.id == EffectId::Portal3));
    Portal2Effect portal(kSpot, *portal2_params(c.id));
    run_frames(portal, c.first_visible_step - 1);
    EXPECT_EQ(visible_slot_draws(portal.slots()[c.slot]), 0u);
    run_frames(portal, 1);
    EXPECT_EQ(visible_slot_draws(portal.slots()[c.slot]), 1u);
  }
  EXPECT_EQ(portal2_params(EffectId::Portal3)->slot_texture, "ring_purple.tga");
  EXPECT_TRUE(portal2_params(EffectId::Portal3)->inward);
  EXPECT_EQ(portal2_params(EffectId::Heal), nullptr);
}

TEST(Portal2Effect, AnOutwardRippleGrowsFadesAndRestarts) {
  Portal2Effect portal(kSpot, *portal2_params(EffectId::Portal2));
  std::vector<PortalSlot> slot0;
  for (int step = 1; step <= 30; ++step) {
    run_frames(portal, 1);
    slot0.push_back(portal.slots()[0]);
  }
  EXPECT_FLOAT_EQ(slot0[8].alpha, 216.0F);  // 24 a step through tick 9
  EXPECT_FLOAT_EQ(slot0[13].radius, 7.0F);
  EXPECT_FLOAT_EQ(slot0[13].alpha, 216.0F);
  EXPECT_FLOAT_EQ(slot0[14].radius, 7.5F);
  EXPECT_FLOAT_EQ(slot0[14].alpha, 201.0F);
  EXPECT_FLOAT_EQ(slot0[27].alpha, 6.0F);
  // Step 29: the opacity would go below 0, so the ripple starts again.
  EXPECT_FLOAT_EQ(slot0[28].radius, 0.0F);
  EXPECT_FLOAT_EQ(slot0[28].alpha, 24.0F);
  EXPECT_FLOAT_EQ(slot0[28].tick, 0.0F);
  EXPECT_FLOAT_EQ(slot0[29].radius, 0.5F);
  EXPECT_FLOAT_EQ(slot0[29].alpha, 48.0F);
}

TEST(Portal2Effect, StepsOnlyOnWholeFramesRunsOutAndEnds) {
  Portal2Effect portal(kSpot, *portal2_params(EffectId::Portal3));
  portal.update(frame_context(0.5F / 60.0F));
  EXPECT_FLOAT_EQ(portal.rings()[0].tick, 0.0F);
  EXPECT_FALSE(portal.started());
  portal.update(frame_context(0.5F / 60.0F));
  EXPECT_FLOAT_EQ(portal.rings()[0].tick, 1.0F);
  EXPECT_TRUE(portal.started());
  EXPECT_FLOAT_EQ(portal.ticks(), 1.0F);

  // After 1400 steps the ripples stop restarting and the walls fade out.
  EXPECT_FALSE(portal.update(frame_context(1499.0F / 60.0F)));
  EXPECT_TRUE(draws_of<Frustum>(portal).empty());
  for (const PortalSlot& slot : portal.slots()) EXPECT_FALSE(slot.active);

  EXPECT_FALSE(portal.update(frame_context(4499.0F / 60.0F)));  // frame 5999
  EXPECT_TRUE(portal.update(frame_context(0.5F / 60.0F)));
}

TEST(PortalSlotDraw, WallOfOneRipple) {
  PortalSlot slot{25.0F, 5.0F, 120.0F, 10.0F, 3.0F, true};
  EffectDrawList list;
  push_portal_slot_draw(list, kSpot, slot, "ring_purple.tga", {1.0F, 0.55F, 0.85F});
  ASSERT_EQ(list.front.size(), 1u);
  const auto& wall = std::get<Frustum>(list.front[0]);
  const float c = 6.001F * portal_sin_deg(45.0F);
  const float top = 10.0F + c * std::cos(3.0F * 0.017453292F);
  EXPECT_EQ(wall.texture, "ring_purple.tga");
  EXPECT_EQ(wall.position, (Float3{30.0F, -4.0F, 50.0F}));
  EXPECT_FLOAT_EQ(wall.bottom_radius, 10.0F);
  EXPECT_FLOAT_EQ(wall.top_radius, top);
  EXPECT_FLOAT_EQ(wall.height, c * std::sin(3.0F * 0.017453292F));
  EXPECT_FLOAT_EQ(wall.u_scale, 5.0F);  // round(0.35 × 14.24)
  EXPECT_FLOAT_EQ(wall.start_angle, 25.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(wall.color[3], 120.0F / 255.0F);
  EXPECT_FLOAT_EQ(wall.color[1], 0.55F);

  // Past tick 10 the wall keeps its full slant; a small ripple's texture
  // repeats at least twice.
  slot.tick = 11.0F;
  slot.radius = 1.0F;
  list.front.clear();
  push_portal_slot_draw(list, kSpot, slot, "ring_blue.tga", {1.0F, 1.0F, 1.0F});
  EXPECT_FLOAT_EQ(std::get<Frustum>(list.front[0]).height, 6.001F * std::sin(3.0F * 0.017453292F));
  EXPECT_FLOAT_EQ(std::get<Frustum>(list.front[0]).u_scale, 2.0F);

  slot.active = false;
  EXPECT_EQ(visible_slot_draws(slot), 0u);
  slot.active = true;
  slot.alpha = 0.0F;
  EXPECT_EQ(visible_slot_draws(slot), 0u);
}

TEST(ReadyPortal2Effect, RipplesFromTheFirstUpdateAndEndsAtFrame120) {
  ReadyPortal2Effect portal(kSpot);
  const auto frames = run_effect_frames(portal, repeated_dt(121));
  EXPECT_FLOAT_EQ(draws_of<Frustum>(portal).empty() ? 0.0F : 1.0F, 1.0F);
  ASSERT_EQ(frames[0].draws.front.size(), 1u);  // slot 0 on the first step
  EXPECT_EQ(std::get<Frustum>(frames[0].draws.front[0]).texture, "ring_blue.tga");
  EXPECT_EQ(frames[10].draws.front.size(), 2u);  // slot 1 from step 11
  EXPECT_EQ(harness::first_finished_frame(frames), 119u);
}

// --- Opening and standing portals ---

TEST(ReadyPortalEffect, DiscsEveryFourteenFramesUntilFrame100) {
  ReadyPortalEffect portal(kSpot);
  std::vector<int> started_on;
  std::size_t discs = 0;
  std::optional<int> finished_on;
  for (int frame = 1; frame <= 140 && !finished_on; ++frame) {
    const bool finished = portal.update(frame_context(kFrame));
    if (portal.emitter().discs().size() > discs) started_on.push_back(frame);
    discs = portal.emitter().discs().size();
    if (finished) finished_on = frame;
  }
  // The update that reaches frame 14 starts the disc of frame 14 (frame 0's
  // comes with the first update).
  EXPECT_EQ(started_on, (std::vector<int>{1, 14, 28, 42, 56, 70, 84, 98}));
  EXPECT_EQ(finished_on, 130);
}

TEST(ReadyPortalDiscEmitter, CatchesUpMissedStartsAndDrawsGrowingDiscs) {
  // A disc starts aged from its start frame and then ages by the whole
  // advance with the others.
  ReadyPortalDiscEmitter emitter(kSpot);
  emitter.step(1.0F, 100.0F);
  emitter.step(14.5F, 100.0F);
  ASSERT_EQ(emitter.discs().size(), 2u);
  EXPECT_FLOAT_EQ(emitter.discs()[0].age, 16.5F);
  EXPECT_FLOAT_EQ(emitter.discs()[1].age, 1.5F + 14.5F);
  // Frame 28's disc starts; those of frames 0 and 14 reach 30 and go.
  emitter.step(14.0F, 100.0F);
  ASSERT_EQ(emitter.discs().size(), 1u);
  EXPECT_FLOAT_EQ(emitter.discs()[0].age, 1.5F + 14.0F);

  ReadyPortalDiscEmitter fresh(kSpot);
  fresh.step(1.0F, 100.0F);
  fresh.step(18.0F, 100.0F);  // frame 0's disc is 20 frames old, frame 14's 5 + 18
  EffectDrawList list;
  fresh.collect_draws(list);
  ASSERT_EQ(list.front.size(), 2u);
  const auto& disc = std::get<GroundDisc>(list.front[0]);
  EXPECT_FLOAT_EQ(fresh.discs()[0].age, 20.0F);
  EXPECT_FLOAT_EQ(disc.radius, 20.0F - 20.0F * 21.0F / 120.0F);
  EXPECT_FLOAT_EQ(disc.width, 8.0F);
  EXPECT_FLOAT_EQ(disc.color[3], (1.0F - 5.0F / 15.0F) * 200.0F / 255.0F);
  EXPECT_EQ(disc.center, (Float3{30.0F, -3.0F, 50.0F}));
  EXPECT_EQ(disc.texture, "ring_blue.tga");
  EXPECT_FLOAT_EQ(disc.u_repeat, 4.0F);
  EXPECT_FLOAT_EQ(disc.arc_degrees, 360.0F);
  EXPECT_EQ(disc.blend, DrawBlend{DrawBlend::Additive{}});
  EXPECT_FLOAT_EQ(std::get<GroundDisc>(list.front[1]).color[3],
                  (1.0F - 8.0F / 15.0F) * 200.0F / 255.0F);
  fresh.step(5.0F, 100.0F);
  list.front.clear();
  fresh.collect_draws(list);
  EXPECT_FLOAT_EQ(std::get<GroundDisc>(list.front[0]).radius, 25.0F - 25.0F * 26.0F / 120.0F);

  // Past the last start frame no disc starts, even on a multiple of 14.
  ReadyPortalDiscEmitter late(kSpot);
  late.step(100.5F, 100.0F);
  late.step(12.0F, 100.0F);
  EXPECT_TRUE(late.discs().empty());
}

TEST(PortalEffect, ColumnsOverDiscsThatNeverStop) {
  PortalEffect portal(kSpot);
  run_frames(portal, 3);
  const auto columns = draws_of<Cylinder>(portal);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_FLOAT_EQ(columns[0].color[3], 0.5F * 128.0F / 255.0F);
  EXPECT_FLOAT_EQ(columns[0].top_alpha, 0.5F * 128.0F / 255.0F);
  EXPECT_FLOAT_EQ(columns[0].bottom_radius, 3.5F);
  EXPECT_FLOAT_EQ(columns[0].height, 40.0F);
  EXPECT_FLOAT_EQ(columns[0].start_angle, 12.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(columns[1].top_radius, 4.0F);
  EXPECT_FLOAT_EQ(columns[1].height, 50.0F);
  EXPECT_FLOAT_EQ(columns[1].start_angle, 15.0F * 0.017453292F);
  EXPECT_EQ(columns[1].segments, 10u);
  EXPECT_EQ(draws_of<GroundDisc>(portal).size(), 1u);

  for (int frame = 4; frame <= 200; ++frame) {
    EXPECT_FALSE(portal.update(frame_context(kFrame)));
  }
  EXPECT_FLOAT_EQ(draws_of<Cylinder>(portal)[0].color[3], 128.0F / 255.0F);
  // Frames 182 and 196 started discs; the earlier ones have gone.
  EXPECT_EQ(portal.emitter().discs().size(), 2u);
}

// --- Big portal, teleport and arrival ---

TEST(BigPortalEffect, EndsWithItsRingsAndNeverLightsTheCarrier) {
  struct Case {
    BigPortalLife life;
    std::size_t finished_frame;
  };
  for (const Case c : {Case{BigPortalLife::Timed, 1200}, Case{BigPortalLife::Persistent, 5999}}) {
    BigPortalEffect portal(kSpot, c.life);
    const auto frames = run_effect_frames(portal, repeated_dt(c.finished_frame + 1));
    EXPECT_EQ(harness::first_finished_frame(frames), c.finished_frame - 1);
    for (const auto& frame : frames) {
      ASSERT_FALSE(frame.body_tint.has_value());
      ASSERT_FALSE(frame.body_additive);
    }
  }

  BigPortalEffect portal(kSpot, BigPortalLife::Timed);
  run_frames(portal, 12);
  portal.set_position({0.0F, 0.0F, 0.0F});
  EffectDrawList list;
  portal.collect_draws(list, {});
  // The whirl's four strands first, then the three violet rings.
  ASSERT_EQ(list.front.size(), 7u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& strand = std::get<Frustum>(list.front[i]);
    EXPECT_EQ(strand.texture, "cloud11.tga");
    EXPECT_FLOAT_EQ(strand.color[3], 110.0F / 255.0F);  // layer mode 3: +10 through tick 11
    EXPECT_EQ(strand.position[0], kSpot[0]);
  }
  EXPECT_FLOAT_EQ(std::get<Frustum>(list.front[3]).bottom_radius, 13.0F - 3.0F * 1.67F);
  EXPECT_FLOAT_EQ(std::get<Frustum>(list.front[1]).position[1], kSpot[1] - 5.0F);
  const auto& ring = std::get<RadialRing>(list.front[4]);
  EXPECT_EQ(ring.texture, "Magic_Violet.tga");
  EXPECT_EQ(ring.center, kSpot);
  EXPECT_FLOAT_EQ(ring.radius, 7.0F);
}

TEST(TeleportationEffect, ColumnShootsUpAndFadesInSixtyFrames) {
  TeleportationEffect column(kSpot);
  column.update(frame_context(0.5F));
  const auto walls = draws_of<Cylinder>(column);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_FLOAT_EQ(walls[0].color[3], 0.5F);
  EXPECT_FLOAT_EQ(walls[0].top_alpha, 0.5F);
  EXPECT_FLOAT_EQ(walls[0].height, 0.125F * 30.0F * 31.0F + 150.0F);
  EXPECT_FLOAT_EQ(walls[0].bottom_radius, 4.0F);
  EXPECT_FLOAT_EQ(walls[0].top_radius, 4.0F - 0.06557377F * 30.0F);
  EXPECT_FLOAT_EQ(walls[0].start_angle, 60.0F * 0.017453292F);
  EXPECT_EQ(walls[0].segments, 10u);
  EXPECT_EQ(walls[0].texture, "ring_blue.tga");
  EXPECT_EQ(walls[0].blend, DrawBlend{DrawBlend::Additive{}});

  TeleportationEffect fresh(kSpot);
  EXPECT_TRUE(draws_of<Cylinder>(fresh).empty());  // no height yet
  const auto frames = run_effect_frames(fresh, repeated_dt(61));
  EXPECT_EQ(harness::first_finished_frame(frames), 59u);
  EXPECT_TRUE(frames[59].draws.front.empty());
}

TEST(EntryEffect, WallAndColumnAtHalfASecondAndTheEnd) {
  EntryEffect entry(kSpot);
  entry.update(frame_context(0.5F));
  const auto walls = draws_of<Cylinder>(entry);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_FLOAT_EQ(walls[0].height, 3.5F);
  EXPECT_FLOAT_EQ(walls[0].bottom_radius, 5.0F);
  EXPECT_FLOAT_EQ(walls[0].top_radius, 8.4F);
  EXPECT_FLOAT_EQ(walls[0].color[3], 245.0F / 255.0F);
  EXPECT_FLOAT_EQ(walls[0].top_alpha, 245.0F / 255.0F);
  EXPECT_EQ(walls[0].segments, 24u);
  EXPECT_FLOAT_EQ(walls[0].start_angle, -300.0F * 0.017453292F);
  EXPECT_NEAR(walls[1].height, 32.727272F, 1e-4F);
  EXPECT_FLOAT_EQ(walls[1].bottom_radius, 4.5F);
  EXPECT_FLOAT_EQ(walls[1].top_radius, 4.5F);
  EXPECT_FLOAT_EQ(walls[1].color[3], 160.0F / 255.0F);
  EXPECT_EQ(walls[1].segments, 8u);
  EXPECT_FLOAT_EQ(walls[1].start_angle, 300.0F * 0.017453292F);

  // Frame 50: the wall fades over frames 44 to 55, the column from 36.67.
  entry.update(frame_context(20.0F / 60.0F));
  const auto late = draws_of<Cylinder>(entry);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_NEAR(late[0].color[3], 245.0F / 255.0F * (5.0F / 11.0F), 1e-5F);
  EXPECT_NEAR(late[1].color[3], (1.0F - 13.333336F / 18.333336F) * 160.0F / 255.0F, 1e-5F);

  EntryEffect timed(kSpot);
  EXPECT_FALSE(timed.update(frame_context(54.9F / 60.0F)));
  EXPECT_TRUE(timed.update(frame_context(0.1F / 60.0F)));
}

// --- Wind whirls ---

TEST(PortalWindEffect, RecordsOfTheWindIdentifiers) {
  struct Case {
    EffectId id;
    std::int32_t last_tinted;
    std::array<std::uint8_t, 3> tint;
    std::array<std::uint8_t, 3> color;
    float tilt_length;
    bool sound;
  };
  const Case cases[] = {
      {EffectId::Portal4, 25, {220, 250, 220}, {255, 255, 255}, 1.0F, true},
      {EffectId::Mgdef1, 25, {220, 250, 220}, {255, 255, 255}, 1.0F, true},
      {EffectId::Portal5, 65, {250, 250, 200}, {255, 255, 255}, 1.0F, false},
      {EffectId::Mgdef2, 25, {89, 197, 10}, {89, 197, 10}, 2.0F, true},
      {EffectId::Mgdef3, 25, {89, 197, 10}, {255, 255, 17}, 5.0F, true},
      {EffectId::Mgdef4, 25, {255, 255, 17}, {255, 255, 17}, 8.0F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const PortalWindParams* params = portal_wind_params(c.id);
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params->tilt_length, c.tilt_length);
    PortalWindEffect wind(kSpot, *params);
    const auto frames = run_effect_frames(wind, repeated_dt(121));
    // Frame n is the record after n updates.
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto n = static_cast<std::int32_t>(i) + 1;
      const bool inside = n >= 5 && n <= c.last_tinted;
      ASSERT_EQ(frames[i].body_additive, inside) << n;
      ASSERT_EQ(frames[i].body_tint, inside ? std::optional(c.tint) : std::nullopt) << n;
    }
    EXPECT_EQ(frames[0].sfx,
              c.sound ? std::optional<std::string>("effect\\윈드워크.wav") : std::nullopt);
    for (std::size_t i = 1; i < frames.size(); ++i) ASSERT_FALSE(frames[i].sfx.has_value());
    EXPECT_EQ(harness::first_finished_frame(frames), 119u);
    const auto strand = std::get<Frustum>(frames[0].draws.front[0]);
    EXPECT_FLOAT_EQ(strand.color[0], static_cast<float>(c.color[0]) / 255.0F);
    EXPECT_FLOAT_EQ(strand.color[2], static_cast<float>(c.color[2]) / 255.0F);
  }
  EXPECT_EQ(portal_wind_params(EffectId::Portal), nullptr);
}

// Every field of each identifier's record, as the whirl's own table gives
// them: tinted frames, life, heights, radii, cone size, strand mode,
// colours and sound (the unread byte is set only for the second portal).
TEST(PortalWindEffect, EveryFieldOfTheIdentifiersRecords) {
  struct Row {
    EffectId id;
    PortalWindParams expected;
  };
  const Row rows[] = {
      {EffectId::Portal4,
       {5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 1, 0, 1, {220, 250, 220}, {255, 255, 255}, true}},
      {EffectId::Mgdef1,
       {5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 1, 0, 1, {220, 250, 220}, {255, 255, 255}, true}},
      {EffectId::Portal5,
       {5, 65, 120, 3, 2, 2.5F, 0, 0.01F, 1, 1, 1, {250, 250, 200}, {255, 255, 255}, false}},
      {EffectId::Mgdef2,
       {5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 2, 0, 1, {89, 197, 10}, {89, 197, 10}, true}},
      {EffectId::Mgdef3,
       {5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 5, 0, 1, {89, 197, 10}, {255, 255, 17}, true}},
      {EffectId::Mgdef4,
       {5, 25, 120, 5, 2, 4.5F, 0, 0.03F, 8, 0, 1, {255, 255, 17}, {255, 255, 17}, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.id));
    const PortalWindParams* got = portal_wind_params(row.id);
    ASSERT_NE(got, nullptr);
    const PortalWindParams& want = row.expected;
    EXPECT_EQ(got->body_first, want.body_first);
    EXPECT_EQ(got->body_last, want.body_last);
    EXPECT_FLOAT_EQ(got->life, want.life);
    EXPECT_FLOAT_EQ(got->height_base, want.height_base);
    EXPECT_FLOAT_EQ(got->height_step, want.height_step);
    EXPECT_FLOAT_EQ(got->radius_base, want.radius_base);
    EXPECT_FLOAT_EQ(got->radius_step, want.radius_step);
    EXPECT_FLOAT_EQ(got->radius_extra, want.radius_extra);
    EXPECT_FLOAT_EQ(got->tilt_length, want.tilt_length);
    EXPECT_EQ(got->extra, want.extra);
    EXPECT_EQ(got->layer_mode, want.layer_mode);
    EXPECT_EQ(got->body_tint, want.body_tint);
    EXPECT_EQ(got->color, want.color);
    EXPECT_EQ(got->sound, want.sound);
  }
}

TEST(PortalWindEffect, AnEmptyWindowNeverAnswers) {
  PortalWindParams params = *portal_wind_params(EffectId::Portal4);
  params.body_first = 0;
  params.body_last = -1;
  PortalWindEffect wind(kSpot, params);
  EXPECT_FALSE(wind.body_tint().has_value());  // frame 0, before any update
  EXPECT_FALSE(wind.body_additive());
  for (const auto& frame : run_effect_frames(wind, repeated_dt(130))) {
    ASSERT_FALSE(frame.body_tint.has_value());
    ASSERT_FALSE(frame.body_additive);
  }
}

TEST(PortalWindEffect, StrandsStepOncePerCrossedFrame) {
  const PortalWindParams& params = *portal_wind_params(EffectId::Portal4);
  PortalWindEffect stepped(kSpot, params);
  PortalWindEffect jumped(kSpot, params);
  run_frames(stepped, 3);
  jumped.update(frame_context(3.0F / 60.0F));
  EXPECT_EQ(jumped.strands(), stepped.strands());
  EXPECT_FLOAT_EQ(jumped.strands()[2].tick, 3.0F);
  EXPECT_FLOAT_EQ(jumped.strands()[2].angle, 195.0F);
  EXPECT_FLOAT_EQ(jumped.strands()[2].sweep, 39.0F);
  EXPECT_FLOAT_EQ(jumped.strands()[2].alpha, 30.0F);

  const auto before = jumped.strands();
  jumped.update(frame_context(0.4F / 60.0F));
  EXPECT_EQ(jumped.strands(), before);

  // The draw of strand 2 after three frames.
  const auto strands = draws_of<Frustum>(jumped);
  ASSERT_EQ(strands.size(), 4u);
  const Frustum& s = strands[2];
  EXPECT_EQ(s.texture, "cloud11.tga");
  EXPECT_EQ(s.position, (Float3{30.0F, -2.0F - 9.0F, 50.0F}));  // height 5 + 2 × 2
  EXPECT_FLOAT_EQ(s.bottom_radius, 4.5F + 0.66F * 0.03F);
  EXPECT_FLOAT_EQ(s.top_radius, std::cos(95.0F * 0.017453292F) + 4.5F + 0.66F * 0.03F);
  EXPECT_FLOAT_EQ(s.height, std::sin(95.0F * 0.017453292F));
  EXPECT_FLOAT_EQ(s.arc_degrees, 39.0F);
  EXPECT_FLOAT_EQ(s.start_angle, 195.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(s.color[3], 30.0F / 255.0F);
  EXPECT_EQ(s.segments, 20u);
  EXPECT_FLOAT_EQ(s.u_scale, 1.0F);
  EXPECT_FLOAT_EQ(s.wave_frequency, 1.0F);
  EXPECT_EQ(s.blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(PortalWindEffect, LayerModesMoveTheStrandsTheirOwnWay) {
  struct Case {
    std::uint8_t mode;
    int frames;
    float alpha;
    float sweep;
    float radius_growth;
  };
  const Case cases[] = {
      {1, 11, 110.0F, 63.0F, 0.0F}, {1, 30, 90.0F, 120.0F, 1.0F}, {3, 30, 110.0F, 120.0F, 0.0F},
      {2, 11, 11.0F, 63.0F, 0.0F},  {2, 60, 1.0F, 180.0F, 4.8F},  {0, 1405, 0.0F, 120.0F, 138.5F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10000 + c.frames);
    PortalWindParams params = *portal_wind_params(EffectId::Portal4);
    params.layer_mode = c.mode;
    params.life = 2000.0F;
    PortalWindEffect wind(kSpot, params);
    run_frames(wind, c.frames);
    const WindStrand& s = wind.strands()[0];
    EXPECT_FLOAT_EQ(s.alpha, c.alpha);
    EXPECT_FLOAT_EQ(s.sweep, c.sweep);
    EXPECT_NEAR(s.radius - 4.5F, c.radius_growth, 1e-3F);
  }
}

TEST(PortalHolderLifetimes, MatchTheTables) {
  struct Case {
    EffectId id;
    std::uint32_t ms;
  };
  const Case cases[] = {{EffectId::Warp, 2666},     {EffectId::Entry, 916},
                        {EffectId::Exit, 2500},     {EffectId::Teleportation, 1000},
                        {EffectId::Warpzone, 2500}, {EffectId::Warpzone2, 4294967295u},
                        {EffectId::Portal, 99990},  {EffectId::Portal4, 2000},
                        {EffectId::Portal5, 2000},  {EffectId::Mgdef1, 2000},
                        {EffectId::Mgdef2, 2000},   {EffectId::Mgdef3, 2000},
                        {EffectId::Mgdef4, 2000}};
  for (const Case& c : cases) {
    EXPECT_EQ(table::custom_duration_ms(c.id), c.ms) << static_cast<int>(c.id);
  }
}

// --- Warps ---

TEST(WarpEffect, FiveRingsAThirdOfASecondApart) {
  WarpEffect warp(kSpot);
  warp.update(frame_context(1.34F));
  // Rings of 0, 1/3, 2/3, 1 and 4/3 s; the first has run its 4/3 s.
  ASSERT_EQ(warp.rings().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(warp.rings()[i].age, 1.34F - static_cast<float>(i + 1) / 3.0F, 1e-5F);
  }
  const auto frames = run_effect_frames(warp, repeated_dt(100));
  const auto finished = harness::first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  // The last ring goes at 8/3 s.
  EXPECT_NEAR(1.34F + static_cast<float>(*finished + 1) / 60.0F, 2.6666667F, 1.0F / 60.0F);
  EXPECT_TRUE(frames.back().draws.front.empty());

  WarpEffect one(kSpot);
  one.update(frame_context(0.5F));
  ASSERT_EQ(one.rings().size(), 2u);  // started at 0 and 1/3 s
  EXPECT_FLOAT_EQ(one.rings()[0].age, 0.5F);
  EXPECT_NEAR(one.rings()[1].age, 0.5F - 0.33333334F, 1e-6F);
  const auto discs = draws_of<GroundDisc>(one);
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_FLOAT_EQ(discs[0].radius, 30.0F * 1.25F + 2.0F - 30.0F * 31.0F / 256.0F);
  EXPECT_FLOAT_EQ(discs[0].width, 10.0F);
  EXPECT_FLOAT_EQ(discs[0].color[3], 0.78431374F);
  EXPECT_EQ(discs[0].texture, "ring_yellow.tga");
  EXPECT_EQ(discs[0].center, kSpot);
  EXPECT_FLOAT_EQ(discs[0].u_repeat, 4.0F);
  EXPECT_EQ(discs[0].blend, DrawBlend{DrawBlend::Additive{}});

  one.update(frame_context(0.5F));  // the first ring is 60 frames old
  EXPECT_FLOAT_EQ(draws_of<GroundDisc>(one)[0].color[3], 0.5F * 0.78431374F);
}

TEST(WarpZoneEffect, OneLongUpdateSpawnsEverythingDueWithItsAge) {
  WarpZoneEffect zone(kSpot, *warp_zone_params(EffectId::Warpzone));
  zone.update(frame_context(0.5F));
  ASSERT_EQ(zone.discs().size(), 1u);
  EXPECT_FLOAT_EQ(zone.discs()[0].age, 0.5F);
  ASSERT_EQ(zone.rings().size(), 2u);
  EXPECT_FLOAT_EQ(zone.rings()[0].age, 0.5F);
  EXPECT_NEAR(zone.rings()[1].age, 0.5F - 0.46666667F, 1e-6F);
  EXPECT_TRUE(zone.sparkles().empty());

  WarpZoneEffect lasting(kSpot, *warp_zone_params(EffectId::Warpzone2));
  lasting.update(frame_context(0.45F));
  EXPECT_TRUE(lasting.rings().empty());  // waves instead
  ASSERT_EQ(lasting.sparkles().size(), 3u);
  const float starts[] = {0.0F, 0.16666667F, 0.33333334F};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& s = lasting.sparkles()[k];
    EXPECT_NEAR(s.age, 0.45F - starts[k], 1e-6F);
    EXPECT_FLOAT_EQ(s.angle, static_cast<float>(47 * k));
    EXPECT_FLOAT_EQ(s.radius, static_cast<float>(k) * 0.375F + 4.5F);
    EXPECT_FLOAT_EQ(s.spin, k % 2 == 1 ? -2.5F : 2.5F);
    EXPECT_FLOAT_EQ(s.height, 0.0F);
    EXPECT_FLOAT_EQ(s.rise, -0.3F);
  }
  // The motes then rise, slower each frame.
  lasting.update(frame_context(kFrame));
  EXPECT_NEAR(lasting.sparkles()[0].rise, -0.3F + 0.002857143F, 1e-6F);
  EXPECT_NEAR(lasting.sparkles()[0].height, -0.3F + 0.002857143F, 1e-6F);
}

TEST(WarpZoneEffect, TheShortZoneStopsSpawningTheLastingOneNeverEnds) {
  WarpZoneEffect zone(kSpot, *warp_zone_params(EffectId::Warpzone));
  const auto frames = run_effect_frames(zone, repeated_dt(240));
  // Discs started at 0 and 1.3 s; the second lives until 3.93 s.
  const auto finished = harness::first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<float>(*finished + 1), 3.9333334F * 60.0F, 1.5F);
  std::size_t most_discs = 0;
  for (std::size_t i = 150; i < frames.size(); ++i) {
    // From 2.5 s on nothing new starts: the draws only thin out.
    ASSERT_LE(frames[i].draws.front.size(), frames[i - 1].draws.front.size());
  }
  for (const auto& frame : frames) most_discs = std::max(most_discs, frame.draws.front.size());
  EXPECT_GE(most_discs, 3u);

  WarpZoneEffect lasting(kSpot, *warp_zone_params(EffectId::Warpzone2));
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(lasting.update(frame_context(0.1F)));
  EXPECT_FALSE(lasting.discs().empty());
  EXPECT_FALSE(lasting.sparkles().empty());
}

TEST(WarpZoneEffect, DiscsRingsWavesAndMotes) {
  WarpZoneEffect zone(kSpot, *warp_zone_params(EffectId::Warpzone));
  zone.update(frame_context(0.1F));
  const auto discs = draws_of<GroundDisc>(zone);
  ASSERT_EQ(discs.size(), 2u);  // the base disc, then the ring
  EXPECT_EQ(discs[0].texture, "alpha_down.tga");
  EXPECT_NEAR(discs[0].color[3], 6.0F / 11.0F * 0.3137255F, 1e-6F);
  EXPECT_EQ(discs[0].center, (Float3{30.0F, -3.0F, 50.0F}));
  EXPECT_FLOAT_EQ(discs[0].radius, 15.0F);
  EXPECT_FLOAT_EQ(discs[0].width, 15.0F);
  EXPECT_FLOAT_EQ(discs[0].u_repeat, 1.0F);
  EXPECT_EQ(discs[0].blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_EQ(discs[1].texture, "ring_blue.tga");
  EXPECT_NEAR(discs[1].radius, 14.0F - 0.9F, 1e-5F);
  EXPECT_FLOAT_EQ(discs[1].width, 4.0F);
  EXPECT_NEAR(discs[1].color[3], 0.3F * 0.78431374F, 1e-6F);

  WarpZoneEffect lasting(kSpot, *warp_zone_params(EffectId::Warpzone2));
  lasting.update(frame_context(0.6F));  // frame 36
  const auto waves = draws_of<Frustum>(lasting);
  ASSERT_EQ(waves.size(), 8u);
  const Frustum& w = waves[0];  // phase 2.5: o = 0.7
  const float tilt = (90.0F - 6.3F) * 0.017453292F;
  EXPECT_NEAR(w.bottom_radius, 0.7F, 1e-5F);
  EXPECT_NEAR(w.top_radius, 0.7F * std::cos(tilt) + 0.7F, 1e-5F);
  EXPECT_NEAR(w.height, 0.7F * std::sin(tilt), 1e-5F);
  EXPECT_NEAR(w.color[3], 0.27450982F * 36.0F / 70.0F, 1e-6F);
  EXPECT_FLOAT_EQ(w.color[0], 0.8F);
  EXPECT_EQ(w.position, kSpot);  // waves are not lifted
  EXPECT_FLOAT_EQ(w.start_angle, 270.0F * 0.017453292F);
  EXPECT_EQ(w.segments, 20u);
  EXPECT_EQ(w.blend, DrawBlend{DrawBlend::Additive{}});
  // Phase 10: o = 8.2, faint while it is young.
  EXPECT_NEAR(waves[3].color[3], 1.8F / 0.05F / 70.0F * 0.27450982F * 36.0F / 70.0F, 1e-5F);

  const auto motes = draws_of<SpriteParticle>(lasting);
  ASSERT_EQ(motes.size(), 4u);
  const auto& youngest = motes[3];  // started at 0.5 s: 6 frames old
  const float phi = (-2.5F * 6.0F + 141.0F) * 0.017453292F;
  EXPECT_EQ(youngest.sprite, "data/sprite/이팩트/particle1");
  EXPECT_EQ(youngest.frame, 1u);
  EXPECT_NEAR(youngest.position[0], 30.0F + 5.625F * std::sin(phi), 1e-3F);
  EXPECT_NEAR(youngest.position[2], 50.0F + 5.625F * std::cos(phi), 1e-3F);
  EXPECT_FLOAT_EQ(youngest.position[1], -3.0F);
  EXPECT_FLOAT_EQ(youngest.scale, 0.7F);
  EXPECT_FLOAT_EQ(youngest.color[3], 1.0F);
  EXPECT_EQ(youngest.blend, DrawBlend{DrawBlend::Alpha{}});
}

// --- Departure ---

// The mote directions, drawn from the generator seeded by the position.
std::vector<float> exit_directions(Float3 p, int count) {
  std::uint32_t state = std::rotl(std::bit_cast<std::uint32_t>(p[2]), 13) ^
                        std::bit_cast<std::uint32_t>(p[0]) ^ 0x9E3779B9U;
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525U + 1013904223U;
    out.push_back(static_cast<float>(state >> 8U) / 16777216.0F * 360.0F * 0.017453292F);
  }
  return out;
}

TEST(ExitEffect, MotesEveryNineFramesInFrameOrder) {
  ExitEffect exit(kSpot);
  exit.update(frame_context(40.0F / 60.0F));  // frames 0, 9, 18, 27, 36
  const auto angles = exit_directions(kSpot, 12);
  ASSERT_EQ(exit.particles().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& p = exit.particles()[i];
    EXPECT_NEAR(p.offset[0], 3.0F * std::sin(angles[i]), 1e-5F);
    EXPECT_NEAR(p.offset[2], 3.0F * std::cos(angles[i]), 1e-5F);
    EXPECT_FLOAT_EQ(p.age, 40.0F);
    // All moved together by the one step.
    EXPECT_FLOAT_EQ(p.rise, -1.2F + 40.0F * 0.016F);
    EXPECT_FLOAT_EQ(p.offset[1], 40.0F * (-1.2F + 40.0F * 0.016F));
    EXPECT_EQ(p.origin, kSpot);
  }

  // Jumping past frame 99 still starts all twelve, in order.
  ExitEffect jump(kSpot);
  jump.update(frame_context(99.5F / 60.0F));
  std::uint32_t expected_seed = std::rotl(std::bit_cast<std::uint32_t>(kSpot[2]), 13) ^
                                std::bit_cast<std::uint32_t>(kSpot[0]) ^ 0x9E3779B9U;
  for (int i = 0; i < 12; ++i) expected_seed = expected_seed * 1664525U + 1013904223U;
  EXPECT_EQ(jump.seed(), expected_seed);
  EXPECT_TRUE(jump.particles().empty());  // all 99.5 frames old
  jump.update(frame_context(10.0F / 60.0F));
  EXPECT_EQ(jump.seed(), expected_seed);  // no thirteenth

  // A clock past the 32-bit frame range keeps its last frame there.
  ExitEffect stalled(kSpot);
  EXPECT_TRUE(stalled.update(frame_context(1.0e12F)));
  EXPECT_TRUE(stalled.update(frame_context(1.0e12F)));
  EXPECT_EQ(stalled.seed(), expected_seed);
}

TEST(ExitEffect, ColumnMotesAndTheEnd) {
  ExitEffect exit(kSpot);
  run_frames(exit, 10);
  const auto column = draws_of<Cylinder>(exit);
  ASSERT_EQ(column.size(), 1u);
  EXPECT_FLOAT_EQ(column[0].color[3], 10.0F * 0.011764706F);
  EXPECT_FLOAT_EQ(column[0].height, 35.0F);
  EXPECT_FLOAT_EQ(column[0].bottom_radius, 4.5F);
  EXPECT_EQ(column[0].segments, 24u);
  EXPECT_EQ(column[0].texture, "alpha_down.tga");
  EXPECT_EQ(column[0].blend, DrawBlend{DrawBlend::Alpha{}});
  const auto motes = draws_of<SpriteParticle>(exit);
  ASSERT_EQ(motes.size(), 2u);  // frames 0 and 9
  EXPECT_EQ(motes[0].frame, 2u);
  EXPECT_FLOAT_EQ(motes[0].scale, 0.55F);
  EXPECT_EQ(motes[0].blend, DrawBlend{DrawBlend::Additive{}});

  run_frames(exit, 80);  // frame 90: the column fades over frames 80 to 100
  EXPECT_NEAR(draws_of<Cylinder>(exit)[0].color[3], 0.3529412F * 0.5F, 1e-6F);
  run_frames(exit, 10);
  EXPECT_TRUE(draws_of<Cylinder>(exit).empty());

  ExitEffect timed(kSpot);
  const auto frames = run_effect_frames(timed, repeated_dt(151));
  EXPECT_EQ(harness::first_finished_frame(frames), 149u);
}

}  // namespace
}  // namespace kelvanor::effects::portal_kinds_test
