#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_box.hpp"
#include "kinds/bottom_hermode.hpp"
#include "kinds/bottom_landprotector.hpp"
#include "kinds/bottom_light.hpp"
#include "kinds/bottom_out.hpp"
#include "kinds/bottom_song.hpp"
#include "kinds/bottom_vertical.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects::ground_circles_test {
namespace {

using harness::draws_of;
using harness::frame_context;
using models::enums::EffectId;

constexpr Float3 kGroundSpot{30.0F, -2.0F, 50.0F};
constexpr float kFrameDt = 1.0F / 60.0F;
constexpr float kGroundDeg = 0.017453292F;

float ground_sin_deg(float degrees) { return std::sin(degrees * kGroundDeg); }

// Brings a kind that draws from its age to whole frame `frame` in one
// update (half a frame past it, clear of rounding).
void ground_to_frame(Effect& effect, std::uint32_t frame) {
  effect.update(frame_context((static_cast<float>(frame) + 0.5F) / 60.0F));
}

const RadialEmitterSlot& volcano_ring(const BottomVolcanoEffect& volcano) {
  return volcano.emitter().slots[0];
}

// A spot whose hash gives the ring a first alpha of 0.
std::optional<Float3> volcano_spot_without_alpha() {
  for (int i = 0; i < 10000; ++i) {
    const Float3 spot{static_cast<float>(i), -1.0F, 7.0F};
    if ((position_hash(spot) / 360U) % 100U == 0) return spot;
  }
  return std::nullopt;
}

TEST(BottomVolcanoEffect, StartsFromThePositionHash) {
  const BottomVolcanoEffect a(kGroundSpot, "ring_red.tga");
  const BottomVolcanoEffect b(kGroundSpot, "ring_blue.tga");
  const std::uint64_t hash = position_hash(kGroundSpot);
  EXPECT_EQ(volcano_ring(a).start_angle, static_cast<float>(hash % 360U));
  EXPECT_EQ(volcano_ring(a).alpha, static_cast<float>((hash / 360U) % 100U) / 255.0F);
  EXPECT_EQ(volcano_ring(a).start_angle, volcano_ring(b).start_angle);
  EXPECT_EQ(volcano_ring(a).alpha, volcano_ring(b).alpha);
  // Elsewhere the ring starts elsewhere.
  const BottomVolcanoEffect other({31.0F, -2.0F, 50.0F}, "ring_red.tga");
  EXPECT_NE(volcano_ring(other).start_angle, volcano_ring(a).start_angle);

  EXPECT_EQ(volcano_ring(a).radius, 2.6F);
  EXPECT_EQ(volcano_ring(a).param_a, 80.0F);
  for (const float h : volcano_ring(a).height_profile) EXPECT_EQ(h, 15.0F);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(a.emitter().slots[i].active) << i;

  EXPECT_EQ(bottom_volcano::texture(EffectId::BottomVo), "ring_red.tga");
  EXPECT_EQ(bottom_volcano::texture(EffectId::BottomSuiton), "ring_blue.tga");
  EXPECT_EQ(bottom_volcano::texture(EffectId::BottomVi), "magic_green.tga");
  EXPECT_EQ(bottom_volcano::texture(EffectId::BottomLa), std::nullopt);
}

TEST(BottomVolcanoEffect, DrawsOneRingOfItsSlot) {
  BottomVolcanoEffect volcano(kGroundSpot, "ring_red.tga");
  // Age 90: the profile arches to 1.3 times the base height at its middle.
  while (volcano_ring(volcano).age < 90) volcano.update(frame_context(kFrameDt));
  const auto& slot = volcano_ring(volcano);
  const auto rings = draws_of<RadialRing>(volcano);
  ASSERT_EQ(rings.size(), 1U);
  const RadialRing& ring = rings[0];
  EXPECT_EQ(ring.color, (Float4{1.0F, 1.0F, 1.0F, slot.alpha}));
  EXPECT_EQ(ring.texture, "ring_red.tga");
  EXPECT_EQ(ring.center, kGroundSpot);
  EXPECT_EQ(ring.radius, slot.radius);
  EXPECT_EQ(ring.tilt, slot.param_a * kGroundDeg);
  EXPECT_EQ(ring.start_angle, slot.start_angle * kGroundDeg);
  EXPECT_FLOAT_EQ(ring.sweep, 2.0F * std::numbers::pi_v<float>);
  EXPECT_EQ(ring.segments, 10U);
  EXPECT_EQ(ring.height, 1.0F);
  EXPECT_EQ(ring.blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_FLOAT_EQ(ring.height_profile[10], 19.5F);
  EXPECT_FLOAT_EQ(ring.height_profile[5], 15.0F * (1.0F + 0.3F * ground_sin_deg(45.0F)));
  EXPECT_NEAR(ring.height_profile[0], 15.0F, 1e-6F);
  EXPECT_NEAR(ring.height_profile[20], 15.0F, 1e-5F);
}

TEST(BottomVolcanoEffect, RingWithoutAlphaDrawsNothingUntilItRestarts) {
  const auto spot = volcano_spot_without_alpha();
  ASSERT_TRUE(spot.has_value());
  BottomVolcanoEffect volcano(*spot, "ring_red.tga");
  EXPECT_TRUE(draws_of<RadialRing>(volcano).empty());
  // The first tick restarts it, still without alpha; the next fades it in.
  volcano.update(frame_context(kFrameDt));
  EXPECT_EQ(volcano_ring(volcano).radius, 2.14F);
  EXPECT_EQ(volcano_ring(volcano).param_a, 74.0F);
  EXPECT_TRUE(draws_of<RadialRing>(volcano).empty());
  volcano.update(frame_context(kFrameDt));
  EXPECT_EQ(draws_of<RadialRing>(volcano).size(), 1U);
}

TEST(BottomVolcanoEffect, OneLongUpdateEqualsSixtyFrames) {
  for (const Float3 spot : {kGroundSpot, Float3{-4.5F, 3.0F, 1000.25F}}) {
    BottomVolcanoEffect once(spot, "ring_red.tga");
    BottomVolcanoEffect stepped(spot, "ring_red.tga");
    once.update(frame_context(1.0F));
    for (int i = 0; i < 60; ++i) stepped.update(frame_context(kFrameDt));
    EXPECT_EQ(once.ticks(), 60U);
    EXPECT_EQ(stepped.ticks(), 60U);
    const auto& a = volcano_ring(once);
    const auto& b = volcano_ring(stepped);
    EXPECT_EQ(a.age, 60U);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.param_a, b.param_a);
    EXPECT_EQ(a.alpha, b.alpha);
    // The profile is that of the last tick's age, not of the first.
    EXPECT_EQ(a.height_profile, b.height_profile);
    EXPECT_FLOAT_EQ(a.height_profile[10], 15.0F * (1.0F + 0.3F * ground_sin_deg(60.0F)));
    EXPECT_EQ(draws_of<RadialRing>(once), draws_of<RadialRing>(stepped));
  }
  // Backwards or NaN time steps nothing.
  BottomVolcanoEffect still(kGroundSpot, "ring_red.tga");
  still.update(frame_context(-1.0F));
  still.update(frame_context(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(still.ticks(), 0U);
}

TEST(BottomVolcanoEffect, FadesInNineTicksAfterEveryRestartAndRestartsSixtyFiveLater) {
  for (const Float3 spot : {kGroundSpot, Float3{1.0F, 2.0F, 3.0F}, Float3{-77.0F, 0.0F, 12.5F}}) {
    BottomVolcanoEffect volcano(spot, "ring_red.tga");
    std::vector<std::uint32_t> restarts;
    float before = volcano_ring(volcano).alpha;
    for (std::uint32_t tick = 1; tick <= 400; ++tick) {
      volcano.update(frame_context(kFrameDt));
      ASSERT_EQ(volcano.ticks(), tick);
      const auto& ring = volcano_ring(volcano);
      const bool restarted = ring.radius == 2.14F && ring.param_a == 74.0F;
      if (restarted) {
        EXPECT_EQ(ring.alpha, 0.0F);
        restarts.push_back(tick);
      } else if (restarts.empty()) {
        EXPECT_LT(ring.alpha, before) << "the first ring only fades out, tick " << tick;
      } else {
        const std::uint32_t since = tick - restarts.back();
        if (since <= 9) {
          EXPECT_NEAR(ring.alpha, static_cast<float>(since) * 20.0F / 255.0F, 1e-6F) << tick;
        } else {
          EXPECT_NEAR(ring.alpha, (180.0F - 2.0F * static_cast<float>(since - 9)) / 255.0F, 1e-5F)
              << tick;
        }
      }
      before = ring.alpha;
    }
    ASSERT_GE(restarts.size(), 5U);
    EXPECT_LE(restarts[0], 50U);
    for (std::size_t i = 1; i < restarts.size(); ++i) {
      EXPECT_EQ(restarts[i] - restarts[i - 1], 65U) << "restart " << i;
    }
  }
}

// ---- BottomBoxEffect

TEST(BottomBoxEffect, TurnsEveryFiftyFramesAndFinishesAt210) {
  struct Row {
    EffectId id;
    float rate;
    float height;
  };
  for (const Row& row :
       {Row{EffectId::Bottom, 0.25F, 15.0F}, Row{EffectId::Bottom2, -0.25F, 13.0F}}) {
    const auto style = bottom_box::style(row.id);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->rate, row.rate);
    EXPECT_EQ(style->height, row.height);
    BottomBoxEffect box(kGroundSpot, *style);
    std::vector<int> turns;
    float rate = box.rate();
    for (int frame = 1; frame <= 230; ++frame) {
      const bool finished = box.update(frame_context(kFrameDt));
      EXPECT_EQ(finished, frame >= 210) << frame;
      EXPECT_GE(box.height(), 0.0F);
      if (box.rate() != rate) turns.push_back(frame);
      rate = box.rate();
      // Frame 50 already moves the other way: 49 frames one way, 1 back.
      if (frame == 50) {
        EXPECT_NEAR(box.height(), row.height + 48.0F * row.rate, 1e-3F);
      }
    }
    EXPECT_EQ(turns, (std::vector<int>{50, 100, 150, 200})) << int(row.id);
  }
  EXPECT_EQ(bottom_box::style(EffectId::BottomVo), std::nullopt);
}

TEST(BottomBoxEffect, HeightStopsAtTheGround) {
  BottomBoxEffect box(kGroundSpot, BottomBoxStyle{"box.tga", 2.0F, 1.0F, -0.25F, true});
  for (int frame = 1; frame <= 49; ++frame) box.update(frame_context(kFrameDt));
  EXPECT_EQ(box.height(), 0.0F);
  // Turned at 50, it rises again from the ground, not from below it.
  for (int frame = 50; frame <= 53; ++frame) box.update(frame_context(kFrameDt));
  EXPECT_NEAR(box.height(), 1.0F, 1e-4F);
}

TEST(BottomBoxEffect, OpacityFadesInOrStartsFullAndFadesOutFrom175) {
  constexpr float kFull = 180.0F / 255.0F;
  struct Row {
    EffectId id;
    int frames;
    float alpha;
  };
  const Row rows[] = {
      {EffectId::Bottom2, 1, kFull},         {EffectId::Bottom2, 174, kFull},
      {EffectId::Bottom, 1, kFull / 6.0F},   {EffectId::Bottom, 3, kFull / 2.0F},
      {EffectId::Bottom, 6, kFull},          {EffectId::Bottom, 100, kFull},
      {EffectId::Bottom, 189, kFull * 0.6F}, {EffectId::Bottom2, 189, kFull * 0.6F},
      {EffectId::Bottom2, 210, 0.0F},
  };
  for (const Row& row : rows) {
    BottomBoxEffect box(kGroundSpot, *bottom_box::style(row.id));
    for (int frame = 0; frame < row.frames; ++frame) box.update(frame_context(kFrameDt));
    EXPECT_NEAR(box.alpha(), row.alpha, 1e-5F) << int(row.id) << " at " << row.frames;
    const auto sides = draws_of<Texture3D>(box);
    EXPECT_EQ(sides.size(), row.alpha > 0.0F ? 4U : 0U) << int(row.id) << " at " << row.frames;
  }
}

TEST(BottomBoxEffect, SidesStandAroundTheSpot) {
  BottomBoxEffect box(kGroundSpot, *bottom_box::style(EffectId::Bottom2));
  box.update(frame_context(kFrameDt));
  const float h = box.height();
  const auto sides = draws_of<Texture3D>(box);
  ASSERT_EQ(sides.size(), 4U);
  const std::array<Float3, 4> offsets{{{2.5F, 0, 0}, {0, 0, 2.5F}, {-2.5F, 0, 0}, {0, 0, -2.5F}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Texture3D& side = sides[i];
    EXPECT_EQ(side.orientation, 2U);
    EXPECT_FLOAT_EQ(side.angle, static_cast<float>(i + 1) * std::numbers::pi_v<float> / 2.0F);
    EXPECT_EQ(side.texture, "magic_green.tga");
    EXPECT_EQ(side.half_width, 2.5F);
    EXPECT_EQ(side.half_height, h * 0.5F);
    EXPECT_EQ(side.blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_NEAR(side.center[0], kGroundSpot[0] + offsets[i][0], 1e-5F) << i;
    EXPECT_FLOAT_EQ(side.center[1], kGroundSpot[1] - h * 0.5F) << i;
    EXPECT_NEAR(side.center[2], kGroundSpot[2] + offsets[i][2], 1e-5F) << i;
  }
}

// ---- BottomSongEffect

TEST(BottomSongEffect, GemstoneSongDrawsOneSpriteAndNoBillboard) {
  const auto* style = bottom_song::style(EffectId::BottomIntoabyss);
  ASSERT_NE(style, nullptr);
  const std::array<std::string_view, 3> gems{"data/sprite/아이템/옐로우젬스톤",
                                             "data/sprite/아이템/레드젬스톤",
                                             "data/sprite/아이템/블루젬스톤"};
  for (const Float3 spot : {kGroundSpot, Float3{1.0F, 0.0F, 1.0F}, Float3{2.0F, 0.0F, 1.0F}}) {
    BottomSongEffect song(spot, *style);
    song.update(frame_context(0.25F));  // half faded in
    EffectDrawList list;
    song.collect_draws(list, {});
    ASSERT_EQ(list.front.size(), 1U);
    const auto& sprite = std::get<SpriteParticle>(list.front[0]);
    EXPECT_EQ(sprite.sprite, gems[position_hash(spot) % 3U]);
    EXPECT_EQ(sprite.aim, 0U);
    EXPECT_EQ(sprite.action, 0U);
    EXPECT_EQ(sprite.frame, 0U);
    EXPECT_FLOAT_EQ(sprite.color[3], 0.5F * 200.0F / 255.0F);
    EXPECT_EQ(sprite.blend, DrawBlend{DrawBlend::Alpha{}});
    const float f = 15.0F;
    EXPECT_FLOAT_EQ(sprite.position[1],
                    spot[1] - 6.0F + 3.0F * ground_sin_deg(static_cast<float>(song.phase()) + f));
    EXPECT_FLOAT_EQ(sprite.scale, 1.0F + 0.05F * ground_sin_deg(75.0F));
  }
}

TEST(BottomSongEffect, DrumNotesGrowFainterByFiftyAStep) {
  const auto* style = bottom_song::style(EffectId::BottomDrumbattlefield);
  ASSERT_NE(style, nullptr);
  BottomSongEffect song(kGroundSpot, *style);
  const std::array<std::string_view, 2> melodies{"melody_a.bmp", "melody_b.bmp"};
  EXPECT_EQ(song.texture(), melodies[position_hash(kGroundSpot) % 2U]);
  song.update(frame_context(1.0F));  // fully faded in, f = 60
  const auto notes = draws_of<Billboard>(song);
  ASSERT_EQ(notes.size(), 4U);
  const float pulse = 1.0F + 0.05F * ground_sin_deg(300.0F);
  // Drawn largest first: n = 3, 2, 1, 0.
  for (std::size_t i = 0; i < 4; ++i) {
    const float n = static_cast<float>(3 - i);
    EXPECT_FLOAT_EQ(notes[i].color[3], (200.0F - 50.0F * n) / 255.0F) << i;
    EXPECT_FLOAT_EQ(notes[i].width, (0.5F * n + 3.0F) * pulse * 1.4142135F) << i;
    EXPECT_EQ(notes[i].height, notes[i].width);
    EXPECT_FLOAT_EQ(notes[i].color[2], 250.0F / 255.0F);
    EXPECT_EQ(notes[i].rotation, 0.0F);
    EXPECT_EQ(notes[i].texture, song.texture());
    EXPECT_EQ(notes[i].blend, DrawBlend{DrawBlend::Additive{}});
  }
}

TEST(BottomSongEffect, StylesOffsetsSpinAndTheFallbackTexture) {
  // The kiss hangs 4 to the side; the ring spins 10 degrees a frame.
  BottomSongEffect kiss(kGroundSpot, *bottom_song::style(EffectId::BottomFortunekiss));
  kiss.update(frame_context(0.5F));
  const auto kiss_notes = draws_of<Billboard>(kiss);
  ASSERT_EQ(kiss_notes.size(), 1U);
  EXPECT_EQ(kiss_notes[0].position[0], kGroundSpot[0] + 4.0F);
  EXPECT_EQ(kiss_notes[0].position[2], kGroundSpot[2]);
  EXPECT_EQ(kiss_notes[0].texture, "kiss.bmp");
  EXPECT_FLOAT_EQ(kiss_notes[0].color[3], 200.0F / 255.0F);

  BottomSongEffect ring(kGroundSpot, *bottom_song::style(EffectId::BottomRingnibelungen));
  ring.update(frame_context(0.5F));
  EXPECT_FLOAT_EQ(draws_of<Billboard>(ring).at(0).rotation, 300.0F * kGroundDeg);

  // No textures, no sprites and a count of 0: one note of the fallback.
  BottomSongEffect bare(kGroundSpot, BottomSongStyle{{}, {}, 2.0F, {1, 1, 1}, 0.0F, {}, 0, false});
  EXPECT_EQ(bare.texture(), "alpha_center.tga");
  EXPECT_EQ(bare.sprite(), std::nullopt);
  const auto notes = draws_of<Billboard>(bare);
  ASSERT_EQ(notes.size(), 1U);
  EXPECT_EQ(notes[0].color[3], 0.0F);  // not yet faded in

  // Moved with its owner.
  kiss.set_position({0.0F, 0.0F, 0.0F});
  EXPECT_EQ(draws_of<Billboard>(kiss).at(0).position[0], 4.0F);

  const EffectId songs[] = {
      EffectId::BottomLullaby,        EffectId::BottomRichmankim, EffectId::BottomDrumbattlefield,
      EffectId::BottomRingnibelungen, EffectId::BottomIntoabyss,  EffectId::BottomWhistle,
      EffectId::BottomPoembragi,      EffectId::BottomAppleidun,  EffectId::BottomHumming,
      EffectId::BottomFortunekiss,    EffectId::BottomGospel,     EffectId::BottomEvilland};
  for (const EffectId id : songs) EXPECT_NE(bottom_song::style(id), nullptr) << int(id);
  EXPECT_EQ(bottom_song::style(EffectId::BottomDissonance), nullptr);
  EXPECT_EQ(bottom_song::style(EffectId::BottomPoembragi)->textures.size(), 8U);
  EXPECT_EQ(bottom_song::style(EffectId::BottomGospel)->size, 1.5F);
  EXPECT_EQ(bottom_song::style(EffectId::BottomEvilland)->blend, DrawBlend{DrawBlend::Alpha{}});
}

// ---- BottomVerticalEffect

TEST(BottomVerticalEffect, LayoutsPlaceTheirWalls) {
  const auto* cross = bottom_vertical::style(EffectId::BottomServiceforyou);
  const auto* crossing = bottom_vertical::style(EffectId::BottomAssassincross);
  const auto* spokes = bottom_vertical::style(EffectId::BottomDissonance);
  ASSERT_NE(cross, nullptr);
  ASSERT_NE(crossing, nullptr);
  ASSERT_NE(spokes, nullptr);
  EXPECT_EQ(cross->layout, 2U);
  EXPECT_EQ(crossing->layout, 1U);
  EXPECT_EQ(spokes->layout, 0U);
  EXPECT_EQ(bottom_vertical::style(EffectId::BottomLullaby), nullptr);

  for (const Float3 spot : {kGroundSpot, Float3{0, 0, 0}, Float3{-123.5F, 9.0F, 77.25F}}) {
    const std::uint64_t h = position_hash(spot);
    BottomVerticalEffect two(spot, *cross);
    ASSERT_EQ(two.walls().size(), 2U);
    EXPECT_EQ(two.walls()[0].x1, 6.0F);
    EXPECT_EQ(two.walls()[0].x2, -6.0F);
    EXPECT_EQ(two.walls()[1].z1, -6.0F);
    EXPECT_EQ(two.walls()[1].z2, 6.0F);
    EXPECT_EQ(draws_of<WorldQuad>(two).size(), 2U);

    BottomVerticalEffect four(spot, *crossing);
    ASSERT_EQ(four.walls().size(), 4U);
    const float r0 = hash_unit(h, 0) * 7.0F - 3.0F;
    const float r8 = hash_unit(h, 8) * 7.0F - 3.0F;
    EXPECT_EQ(four.walls()[0].x1, r0);
    EXPECT_EQ(four.walls()[0].x2, -r0);
    EXPECT_EQ(four.walls()[0].z1, -3.0F);
    EXPECT_EQ(four.walls()[2].z1, r8);
    EXPECT_EQ(four.walls()[2].z2, -r8);
    EXPECT_EQ(four.walls()[2].x1, -3.0F);

    BottomVerticalEffect star(spot, *spokes);
    ASSERT_EQ(star.walls().size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(star.walls()[i].x1, hash_unit(h, 4 * i) * 40.0F - 20.0F) << i;
      EXPECT_EQ(star.walls()[i].z1, hash_unit(h, 4 * i + 1) * 40.0F - 20.0F) << i;
      EXPECT_EQ(star.walls()[i].x2, 0.0F);
      EXPECT_EQ(star.walls()[i].z2, 0.0F);
      EXPECT_EQ(star.walls()[i].phase, hash_unit(h, 4 * i + 2) * 360.0F) << i;
      EXPECT_EQ(four.walls()[i].phase, star.walls()[i].phase) << i;
    }
    EXPECT_EQ(two.walls()[1].phase, hash_unit(h, 6) * 360.0F);
  }
}

TEST(BottomVerticalEffect, WallsStandOnTheGroundAndFadeIn) {
  const auto* style = bottom_vertical::style(EffectId::BottomAssassincross);
  BottomVerticalEffect walls(kGroundSpot, *style);
  walls.update(frame_context(0.125F));  // half faded in, 7.5 frames at 4 degrees
  const auto quads = draws_of<WorldQuad>(walls);
  ASSERT_EQ(quads.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& wall = walls.walls()[i];
    const WorldQuad& q = quads[i];
    const float t = 20.0F + 10.0F * ground_sin_deg(wall.phase + 0.125F * 60.0F * 4.0F);
    const Float3 p1{kGroundSpot[0] + wall.x1, kGroundSpot[1], kGroundSpot[2] + wall.z1};
    const Float3 p2{kGroundSpot[0] + wall.x2, kGroundSpot[1], kGroundSpot[2] + wall.z2};
    EXPECT_EQ(q.corners[0], p2);
    EXPECT_EQ(q.corners[1], p1);
    EXPECT_FLOAT_EQ(q.corners[2][1], kGroundSpot[1] - t);
    EXPECT_EQ(q.corners[2][0], p1[0]);
    EXPECT_EQ(q.corners[3][2], p2[2]);
    EXPECT_EQ(q.uv, (CornerUvs{Float2{1, 1}, Float2{0, 1}, Float2{0, 0}, Float2{1, 0}}));
    EXPECT_FLOAT_EQ(q.color[3], 0.5F * 50.0F / 255.0F);
    EXPECT_FLOAT_EQ(q.color[1], 155.0F / 255.0F);
    EXPECT_EQ(q.texture, "ring_red.tga");
    EXPECT_EQ(q.blend, DrawBlend{DrawBlend::Alpha{}});
  }
}

// ---- BottomOutEffect

TEST(BottomOutEffect, GlowsRepeatEverySixtyOneFramesAndVanishAtTheEnd) {
  const auto style = bottom_out::style(EffectId::BottomRokisweil);
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(bottom_out::style(EffectId::BottomLa), std::nullopt);
  const BottomOutEffect fresh(kGroundSpot, *style);
  const std::uint64_t h = position_hash(kGroundSpot);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fresh.glows()[i].size, hash_unit(h, 1 + i) * 6.0F + 5.0F);
    EXPECT_EQ(fresh.glows()[i].phase, static_cast<std::uint32_t>(hash_unit(h, 3 + i) * 11.0F));
    EXPECT_LE(fresh.glows()[i].phase, 10U);
  }
  for (std::uint32_t frame = 0; frame < 61; ++frame) {
    BottomOutEffect now(kGroundSpot, *style);
    BottomOutEffect later(kGroundSpot, *style);
    ground_to_frame(now, frame);
    ground_to_frame(later, frame + 61);
    const auto glows = draws_of<Billboard>(now);
    EXPECT_EQ(glows, draws_of<Billboard>(later)) << frame;
    std::size_t expected = 0;
    for (const auto& glow : fresh.glows()) expected += (frame + glow.phase) % 61 != 60 ? 1U : 0U;
    EXPECT_EQ(glows.size(), expected) << frame;
  }
}

TEST(BottomOutEffect, GlowSwellsThenSinksWhileFading) {
  const auto style = bottom_out::style(EffectId::BottomRokisweil);
  const BottomOutEffect fresh(kGroundSpot, *style);
  const auto& glow = fresh.glows()[0];
  struct Row {
    std::uint32_t c;
    float alpha;  // in 255ths
    float sink;
  };
  const Row rows[] = {{0, 25, 0}, {9, 250, 0}, {10, 250, 0}, {59, 5, 9.8F}};
  for (const Row& row : rows) {
    BottomOutEffect out(kGroundSpot, *style);
    ground_to_frame(out, 61 + row.c - glow.phase);
    const auto glows = draws_of<Billboard>(out);
    ASSERT_FALSE(glows.empty());
    const Billboard& b = glows[0];
    EXPECT_FLOAT_EQ(b.color[3], row.alpha / 255.0F) << row.c;
    EXPECT_FLOAT_EQ(b.position[1], kGroundSpot[1] + row.sink) << row.c;
    EXPECT_FLOAT_EQ(b.width, glow.size * 1.4142135F);
    EXPECT_EQ(b.texture, "safeline.bmp");
    EXPECT_EQ(b.uv, (CornerUvs{Float2{0, 0}, Float2{1, 0}, Float2{1, 1}, Float2{0, 1}}));
    EXPECT_EQ(b.blend, DrawBlend{DrawBlend::Additive{}});
  }
}

// ---- BottomLightEffect, BottomHermodeEffect, BottomLandProtectorEffect

TEST(BottomLightEffect, RibbonOfTwentyQuadsArchesOverItsCircle) {
  const auto style = bottom_light::style(EffectId::BottomSiegfried);
  ASSERT_TRUE(style.has_value());
  EXPECT_TRUE(bottom_light::style(EffectId::BottomEternalchaos).has_value());
  EXPECT_EQ(bottom_light::style(EffectId::BottomHermode), std::nullopt);
  BottomLightEffect light(kGroundSpot, *style);
  const std::uint64_t h = position_hash(kGroundSpot);
  EXPECT_EQ(light.height(), hash_unit(h, 1) * 10.0F + 25.0F);
  EXPECT_EQ(light.alpha_level(), 50.0F - hash_unit(h, 4) * 10.0F);
  ground_to_frame(light, 30);
  const float pulse = 1.0F + 0.3F * ground_sin_deg(30.0F);
  const float radius = 3.0F + ground_sin_deg(std::fmod(hash_unit(h, 3) * 360.0F + 30.0F, 360.0F));
  const auto quads = draws_of<WorldQuad>(light);
  ASSERT_EQ(quads.size(), 20U);
  for (std::size_t k = 1; k <= 20; ++k) {
    const WorldQuad& q = quads[k - 1];
    // Ground corners on the circle, at the origin's height.
    for (const std::size_t c : {0U, 1U}) {
      EXPECT_EQ(q.corners[c][1], kGroundSpot[1]);
      EXPECT_NEAR(std::hypot(q.corners[c][0] - kGroundSpot[0], q.corners[c][2] - kGroundSpot[2]),
                  radius, 1e-4F);
    }
    EXPECT_NEAR(kGroundSpot[1] - q.corners[3][1],
                light.height() * pulse * ground_sin_deg(9.0F * static_cast<float>(k)), 1e-4F);
    if (k > 1) {
      EXPECT_EQ(q.corners[1], quads[k - 2].corners[0]) << k;
    }
    EXPECT_FLOAT_EQ(q.uv[0][0], static_cast<float>(k) / 21.0F);
    EXPECT_EQ(q.color,
              (Float4{100.0F / 255.0F, 100.0F / 255.0F, 1.0F, light.alpha_level() / 255.0F}));
    EXPECT_EQ(q.blend, DrawBlend{DrawBlend::Additive{}});
  }
  // The first point stands at height 0.
  EXPECT_EQ(quads[0].corners[2][1], kGroundSpot[1]);
}

TEST(BottomHermodeEffect, BoxOfSixFacesFadesInTo140) {
  BottomHermodeEffect box(kGroundSpot, bottom_hermode::kTexture);
  EXPECT_EQ(box.shade(), hash_unit(position_hash(kGroundSpot), 3) * 31.0F / 255.0F);
  const std::array<float, 6> blue{250, 220, 190, 130, 160, 250};
  for (const auto& [frame, alpha] :
       {std::pair{0U, 0.0F}, std::pair{20U, 40.0F}, std::pair{100U, 140.0F}}) {
    BottomHermodeEffect at(kGroundSpot, bottom_hermode::kTexture);
    ground_to_frame(at, frame);
    const auto faces = draws_of<WorldQuad>(at);
    ASSERT_EQ(faces.size(), 6U);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(faces[i].color[3], alpha / 255.0F) << frame;
      EXPECT_EQ(faces[i].color[2], blue[i] / 255.0F) << i;
      EXPECT_EQ(faces[i].color[0], at.shade());
      EXPECT_EQ(faces[i].texture, "white02.bmp");
    }
    // The top lies 1.6 above the bottom, both about 12 above the origin.
    const float bottom_y = faces[0].corners[0][1];
    EXPECT_NEAR(faces[5].corners[0][1], bottom_y - 1.6F, 1e-5F);
    EXPECT_NEAR(bottom_y, kGroundSpot[1] - 12.0F, 2.0F + 1e-5F);
    // Side 0 joins bottom corners 0 and 1 to the top corners above them.
    EXPECT_EQ(faces[1].corners[0], faces[0].corners[0]);
    EXPECT_EQ(faces[1].corners[1], faces[0].corners[1]);
    EXPECT_EQ(faces[1].corners[2], faces[5].corners[1]);
    EXPECT_EQ(faces[4].corners[1], faces[0].corners[0]);  // side 3 closes on corner 0
  }
}

TEST(BottomLandProtectorEffect, SquarePulsesAboveTheGround) {
  const auto* runner = bottom_landprotector::style(EffectId::BottomRunner);
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->angle_offset, 225.0F);
  EXPECT_EQ(bottom_landprotector::style(EffectId::BottomSpider)->size, 12.0F);
  EXPECT_EQ(bottom_landprotector::style(EffectId::BottomVo), nullptr);
  BottomLandProtectorEffect square(kGroundSpot, *runner);
  EXPECT_EQ(square.start(), hash_unit(position_hash(kGroundSpot), 1) * 360.0F);
  ground_to_frame(square, 10);
  const float a = std::fmod(10.0F * 3.0F + square.start(), 360.0F);
  const float r = 8.0F + (ground_sin_deg(a) + 1.0F);
  const auto quads = draws_of<WorldQuad>(square);
  ASSERT_EQ(quads.size(), 1U);
  const float angles[] = {225.0F, 315.0F, 45.0F, 135.0F};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(quads[0].corners[i][0], kGroundSpot[0] + r * std::cos(angles[i] * kGroundDeg),
                1e-4F);
    EXPECT_EQ(quads[0].corners[i][1], kGroundSpot[1] - 2.0F);
    EXPECT_NEAR(quads[0].corners[i][2], kGroundSpot[2] + r * std::sin(angles[i] * kGroundDeg),
                1e-4F);
  }
  EXPECT_EQ(quads[0].color, (Float4{55.0F / 255.0F, 55.0F / 255.0F, 1.0F, 250.0F / 255.0F}));
  EXPECT_EQ(quads[0].texture, "hanmoon1.tga");
}

// Apart from the box, the circles never end by themselves, and none keeps
// the ground sampler.
TEST(GroundCircles, NeverFinishByThemselves) {
  std::vector<std::unique_ptr<Effect>> circles;
  circles.push_back(std::make_unique<BottomVolcanoEffect>(kGroundSpot, "ring_red.tga"));
  circles.push_back(std::make_unique<BottomSongEffect>(
      kGroundSpot, *bottom_song::style(EffectId::BottomLullaby)));
  circles.push_back(std::make_unique<BottomVerticalEffect>(
      kGroundSpot, *bottom_vertical::style(EffectId::BottomUglydance)));
  circles.push_back(std::make_unique<BottomLightEffect>(
      kGroundSpot, *bottom_light::style(EffectId::BottomEternalchaos)));
  circles.push_back(std::make_unique<BottomHermodeEffect>(kGroundSpot, bottom_hermode::kTexture));
  circles.push_back(std::make_unique<BottomOutEffect>(
      kGroundSpot, *bottom_out::style(EffectId::BottomRokisweil)));
  circles.push_back(std::make_unique<BottomLandProtectorEffect>(
      kGroundSpot, *bottom_landprotector::style(EffectId::BottomLa)));
  for (auto& circle : circles) {
    auto sampler = std::make_shared<const GroundSampler>([](float, float) { return 0.0F; });
    circle->set_ground_sampler(sampler);
    EXPECT_EQ(sampler.use_count(), 1);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(circle->update(frame_context(30.0F)));
    EXPECT_FALSE(circle->update(frame_context(kFrameDt)));
  }
}

}  // namespace
}  // namespace kelvanor::effects::ground_circles_test
