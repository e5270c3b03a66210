#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/callzone.hpp"
#include "kinds/casting_ring.hpp"
#include "kinds/floor_aura.hpp"
#include "kinds/ground_sample.hpp"
#include "kinds/mapzone.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::effects::ground_zone_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr Float3 kZoneSpot{10.0F, -2.0F, 20.0F};
constexpr float kZoneFrameDt = 1.0F / 60.0F;

void expect_point_near(const Float3& actual, const Float3& expected, float tolerance,
                       const char* what) {
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " coordinate " << c;
  }
}

template <class T>
std::size_t count_of(const EffectDrawList& list) {
  std::size_t n = 0;
  for (const auto& draw : list.front) n += std::holds_alternative<T>(draw) ? 1U : 0U;
  return n;
}

// --- MapZoneEffect ---

TEST(MapZoneEffect, MagicZoneDrawsRingsThenAuraThenCastingRing) {
  const MapZoneStyle* style = mapzone::style(EffectId::MapMagiczone);
  ASSERT_NE(style, nullptr);
  MapZoneEffect zone(kZoneSpot, *style);
  ASSERT_TRUE(zone.aura().has_value());
  // The embedded effects, stepped on their own as the zone steps them.
  ASSERT_NE(style->casting_ring, nullptr);
  const CastingRingParams& walls = *style->casting_ring;
  EXPECT_EQ(walls.texture, "ring_blue.tga");
  EXPECT_EQ(walls.color, (Float3{0.55F, 0.55F, 1.0F}));
  EXPECT_EQ(walls.walls[0].bottom_radius, 12.9F);
  EXPECT_EQ(walls.walls[2].top_radius, 18.6F);
  EXPECT_EQ(walls.walls[1].height, 11.5F);
  EXPECT_EQ(walls.arc_degrees, 360.0F);
  EXPECT_EQ(walls.alpha_base, 50.0F / 255.0F);
  EXPECT_EQ(walls.alpha_max, 50.0F / 255.0F);
  EXPECT_EQ(walls.fade_scale, 1.0F);
  EXPECT_EQ(style->aura->size, 46.0F);
  EXPECT_EQ(style->aura->alpha, 25.0F / 255.0F);
  CastingRingEffect ring(kZoneSpot, *style->casting_ring);
  FloorAuraEffect aura(kZoneSpot, *style->aura);
  for (int i = 0; i < 12; ++i) {
    zone.update(frame_context(kZoneFrameDt));
    ring.update(frame_context(kZoneFrameDt));
    aura.update(frame_context(kZoneFrameDt));
  }
  EXPECT_EQ(zone.casting_ring_elapsed(), ring.elapsed());
  EXPECT_EQ(zone.aura()->elapsed(), aura.elapsed());

  EffectDrawList list;
  zone.collect_draws(list, {});
  EffectDrawList expected_tail;
  aura.collect_draws(expected_tail, {});
  ring.collect_draws(expected_tail, {});
  ASSERT_EQ(list.front.size(), 2U + expected_tail.front.size());
  EXPECT_EQ(expected_tail.front.size(), 5U);  // two aura squares, three walls
  EXPECT_TRUE(list.behind.empty());
  const auto* first = std::get_if<WorldQuad>(&list.front[0]);
  const auto* second = std::get_if<WorldQuad>(&list.front[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->texture, "mjin2.tga");
  EXPECT_EQ(second->texture, "mjin.tga");
  for (std::size_t i = 0; i < expected_tail.front.size(); ++i) {
    EXPECT_EQ(list.front[2 + i], expected_tail.front[i]) << "draw " << 2 + i;
  }
}

TEST(MapZoneEffect, RingQuadsFadeInOverTwentyFramesAndTurn) {
  MapZoneEffect zone(kZoneSpot, *mapzone::style(EffectId::MapMagiczone));
  const auto frames = run_effect_frames(zone, repeated_dt(40, kZoneFrameDt));
  for (std::size_t n = 0; n < frames.size(); ++n) {
    EXPECT_FALSE(frames[n].finished);
    const float f = static_cast<float>(n + 1);
    const float e = std::min(f / 20.0F, 1.0F);
    const auto* top = std::get_if<WorldQuad>(&frames[n].draws.front[0]);
    const auto* under = std::get_if<WorldQuad>(&frames[n].draws.front[1]);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(under, nullptr);
    EXPECT_NEAR(top->color[3], 200.0F / 255.0F * e, 1e-5F) << "frame " << f;
    EXPECT_NEAR(under->color[3], 50.0F / 255.0F * e, 1e-5F) << "frame " << f;
  }
  // Frame 30: the symbol has turned 30 degrees; its corners lie 18.9 out.
  const auto& quad = std::get<WorldQuad>(frames[29].draws.front[0]);
  const float r = 30.0F * 0.9F * 0.7F;
  for (std::size_t i = 0; i < 4; ++i) {
    const float a = (30.0F + 90.0F * static_cast<float>(i)) * 0.017453292F;
    expect_point_near(
        quad.corners[i],
        {kZoneSpot[0] + r * std::cos(a), kZoneSpot[1] - 0.5F, kZoneSpot[2] + r * std::sin(a)},
        1e-3F, "corner");
  }
  EXPECT_EQ(quad.uv, (CornerUvs{Float2{0, 0}, Float2{1, 0}, Float2{1, 1}, Float2{0, 1}}));
  EXPECT_EQ(quad.color[0], 1.0F);
  EXPECT_EQ(quad.blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_EQ(quad.bucket_flag, 0);
}

TEST(MapZoneEffect, SparkleZonesDrawSixtySparklesEveryFrameButTheFirst) {
  struct Case {
    EffectId id;
    Float3 sparkle_color;
    std::string_view ring_texture;
    DrawBlend ring_blend;
  };
  const Case cases[] = {
      {EffectId::MapMagiczone2, {1.0F, 1.0F, 1.0F}, "mjin2.tga", DrawBlend::Alpha{}},
      {EffectId::Glow4,
       {155.0F / 255.0F, 1.0F, 155.0F / 255.0F},
       "glow04.bmp",
       DrawBlend::Additive{}},
  };
  for (const Case& c : cases) {
    const MapZoneStyle* style = mapzone::style(c.id);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->casting_ring, nullptr);
    EXPECT_FALSE(style->aura.has_value());
    MapZoneEffect zone(kZoneSpot, *style);
    std::vector<float> dts{0.0F};
    const auto more = repeated_dt(400, kZoneFrameDt);
    dts.insert(dts.end(), more.begin(), more.end());
    const auto frames = run_effect_frames(zone, dts);
    EXPECT_TRUE(frames[0].draws.front.empty()) << "nothing at frame 0";
    for (std::size_t n = 1; n < frames.size(); ++n) {
      ASSERT_EQ(count_of<Billboard>(frames[n].draws), 60U) << "frame " << n;
      for (const auto& draw : frames[n].draws.front) {
        const auto* sparkle = std::get_if<Billboard>(&draw);
        if (sparkle == nullptr) continue;
        EXPECT_EQ(sparkle->texture, "mpa3.tga");
        EXPECT_EQ((Float3{sparkle->color[0], sparkle->color[1], sparkle->color[2]}),
                  c.sparkle_color);
        const float out =
            std::hypot(sparkle->position[0] - kZoneSpot[0], sparkle->position[2] - kZoneSpot[2]);
        EXPECT_GE(out, 5.0F - 1e-3F);
        EXPECT_LT(out, 28.0F + 1e-3F);
        const float up = kZoneSpot[1] - sparkle->position[1];
        EXPECT_GE(up, -2.0F - 1e-3F);
        EXPECT_LT(up, 19.0F + 1e-3F);
      }
    }
    const auto& ring = std::get<WorldQuad>(frames[30].draws.front[0]);
    EXPECT_EQ(ring.texture, c.ring_texture);
    EXPECT_EQ(ring.blend, c.ring_blend);
  }
}

TEST(MapZoneEffect, SparklesFollowTheirGenerator) {
  EXPECT_EQ(mapzone::sparkle_generator(0), 0x9E3817F0U);
  EXPECT_EQ(mapzone::sparkle_generator(1), 0x3C6F91A1U);
  MapZoneEffect zone(kZoneSpot, *mapzone::style(EffectId::MapMagiczone2));
  zone.update(frame_context(0.5F));  // frame 30
  const auto sparkles = draws_of<Billboard>(zone);
  ASSERT_EQ(sparkles.size(), 60U);
  // Sparkle 1 at frame 30, worked out from its generator 0x3C6F91A1.
  const Billboard& one = sparkles[1];
  EXPECT_NEAR(one.color[3], 0.12746838F, 1e-4F);
  expect_point_near(one.position, {2.5914986F, -4.1377579F, -5.8842490F}, 1e-3F, "sparkle 1");
  EXPECT_EQ(one.width, 1.1F);
  EXPECT_EQ(one.height, 1.1F);
  EXPECT_EQ(one.uv, (CornerUvs{Float2{0, 0}, Float2{1, 0}, Float2{1, 1}, Float2{0, 1}}));
  EXPECT_EQ(one.blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(MapZoneEffect, OnlyTheThreeZonesHaveStyles) {
  EXPECT_NE(mapzone::style(EffectId::MapMagiczone), nullptr);
  EXPECT_EQ(mapzone::style(EffectId::MapMagiczone3), nullptr);
  EXPECT_EQ(mapzone::style(EffectId::Glow1), nullptr);
}

// --- FloorAuraEffect ---

TEST(FloorAuraEffect, TwoSquaresPulseInOppositePhase) {
  const auto style = floor_aura::style(EffectId::Level992);
  ASSERT_TRUE(style.has_value());
  FloorAuraEffect aura(kZoneSpot, *style);
  EXPECT_FALSE(aura.update(frame_context(0.5F)));
  const auto squares = draws_of<WorldQuad>(aura);
  ASSERT_EQ(squares.size(), 2U);
  const auto [x, y, z] = kZoneSpot;
  // Half a second in: the first at 15 × (0.1 + 0.9), the second at
  // 15 × (0.9 − 0.1).
  const std::array<Float3, 4> first{{{x + 15.0F, y - 1.0F, z},
                                     {x, y - 1.0F, z + 15.0F},
                                     {x - 15.0F, y - 1.0F, z},
                                     {x, y - 1.0F, z - 15.0F}}};
  const float c = 12.0F * 0.92050487F;
  const float s = 12.0F * 0.39073113F;
  const std::array<Float3, 4> second{{{x + c, y - 1.0F, z + s},
                                      {x - s, y - 1.0F, z + c},
                                      {x - c, y - 1.0F, z - s},
                                      {x + s, y - 1.0F, z - c}}};
  for (std::size_t i = 0; i < 4; ++i) {
    expect_point_near(squares[0].corners[i], first[i], 1e-4F, "first square");
    expect_point_near(squares[1].corners[i], second[i], 1e-4F, "second square");
  }
  for (const WorldQuad& square : squares) {
    EXPECT_EQ(square.texture, "pikapika2.bmp");
    EXPECT_EQ(square.color, (Float4{1.0F, 1.0F, 1.0F, 200.0F / 255.0F}));
    EXPECT_EQ(square.blend, DrawBlend{DrawBlend::Additive{}});
    EXPECT_EQ(square.uv, (CornerUvs{Float2{0, 0}, Float2{1, 0}, Float2{1, 1}, Float2{0, 1}}));
  }

  // It follows its owner.
  aura.set_position({0.0F, 0.0F, 0.0F});
  EXPECT_NEAR(draws_of<WorldQuad>(aura)[0].corners[0][0], 15.0F, 1e-4F);
}

TEST(FloorAuraEffect, StylesOfTheLevelAuras) {
  EXPECT_EQ(floor_aura::style(EffectId::Level996)->color, (Float3{1.0F, 1.0F, 1.0F}));
  EXPECT_EQ(floor_aura::style(EffectId::Green996)->color, (Float3{0.14F, 1.0F, 0.14F}));
  EXPECT_EQ(floor_aura::style(EffectId::Green996)->size, 15.0F);
  EXPECT_FALSE(floor_aura::style(EffectId::Level993).has_value());
  FloorAuraEffect aura(kZoneSpot, *floor_aura::style(EffectId::Green996));
  const auto frames = run_effect_frames(aura, repeated_dt(600, 0.1F));
  EXPECT_FALSE(harness::first_finished_frame(frames).has_value());
}

// --- AnimatedTextureBillboardEffect ---

// The image shown at whole frame `frame` (half a frame in, clear of the
// boundary's rounding).
std::size_t billboard_image_at(EffectId id, int frame) {
  AnimatedTextureBillboardEffect effect(kZoneSpot, *animated_texture_billboard::style(id));
  effect.update(frame_context((static_cast<float>(frame) + 0.5F) / 60.0F));
  return effect.image_index();
}

TEST(AnimatedTextureBillboardEffect, TorchHoldsEachImageSixFramesAndWraps) {
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(billboard_image_at(EffectId::TorchRed, 6 * k), static_cast<std::size_t>(k));
    EXPECT_EQ(billboard_image_at(EffectId::TorchRed, 6 * k + 5), static_cast<std::size_t>(k));
  }
  EXPECT_EQ(billboard_image_at(EffectId::TorchRed, 78), 0U);
  EXPECT_EQ(billboard_image_at(EffectId::TorchGreen, 84), 1U);

  // Frame by frame as the runtime steps it.
  AnimatedTextureBillboardEffect torch(kZoneSpot,
                                       *animated_texture_billboard::style(EffectId::TorchRed));
  const auto frames = run_effect_frames(torch, repeated_dt(100, kZoneFrameDt));
  std::vector<std::string_view> shown;
  for (const auto& frame : frames) {
    ASSERT_EQ(frame.draws.front.size(), 1U);
    shown.push_back(std::get<Billboard>(frame.draws.front[0]).texture);
    EXPECT_FALSE(frame.finished);
  }
  EXPECT_EQ(shown[2], "torch_red01.bmp");
  EXPECT_EQ(shown[8], "torch_red02.bmp");
  EXPECT_EQ(shown[76], "torch_red13.bmp");
  EXPECT_EQ(shown[80], "torch_red01.bmp");
}

TEST(AnimatedTextureBillboardEffect, DustRunsNineImagesOfEightFrames) {
  for (int frame = 0; frame <= 7; ++frame) {
    EXPECT_EQ(billboard_image_at(EffectId::Dust, frame), 0U) << frame;
  }
  for (int frame = 64; frame <= 71; ++frame) {
    EXPECT_EQ(billboard_image_at(EffectId::Dust, frame), 8U) << frame;
  }
  EXPECT_EQ(billboard_image_at(EffectId::Dust, 72), 0U);
  EXPECT_EQ(billboard_image_at(EffectId::Dust, 8), 1U);
}

TEST(AnimatedTextureBillboardEffect, DrawsOneSquareOfItsVariant) {
  struct Case {
    EffectId id;
    std::string_view first_image;
    std::size_t images;
    float size;
    float y_offset;
    float alpha;
    bool on_top;
  };
  const Case cases[] = {
      {EffectId::Dust, "dust01.bmp", 9, 20.0F, -10.0F, 100.0F / 255.0F, false},
      {EffectId::TorchRed, "torch_red01.bmp", 13, 20.0F, -10.0F, 130.0F / 255.0F, false},
      {EffectId::TorchGreen, "torch_green01.bmp", 13, 20.0F, -10.0F, 130.0F / 255.0F, false},
      {EffectId::TorchPurple, "torch_violet01.bmp", 13, 20.0F, -10.0F, 130.0F / 255.0F, false},
      {EffectId::Glow1, "glow01.bmp", 1, 30.0F, 0.0F, 50.0F / 255.0F, true},
      {EffectId::Glow2, "glow02.bmp", 1, 30.0F, 0.0F, 50.0F / 255.0F, true},
      {EffectId::Glow11, "glow11.bmp", 1, 30.0F, 0.0F, 50.0F / 255.0F, true},
      {EffectId::Glow12, "glow12.bmp", 1, 30.0F, 0.0F, 50.0F / 255.0F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_image);
    const auto style = animated_texture_billboard::style(c.id);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->images.size(), c.images);
    // Never finished by itself: the identifier lives until despawned.
    EXPECT_EQ(table::custom_duration_ms(c.id), table::kUntilDespawned);
    AnimatedTextureBillboardEffect aged(kZoneSpot, *style);
    EXPECT_FALSE(aged.update(frame_context(1000.0F)));
    const AnimatedTextureBillboardEffect effect(kZoneSpot, *style);
    EffectDrawList list;
    effect.collect_draws(list, {});
    ASSERT_EQ(list.front.size(), 1U);
    const Billboard expected{{Float2{0, 0}, Float2{1, 0}, Float2{0, 1}, Float2{1, 1}},
                             {1.0F, 1.0F, 1.0F, c.alpha},
                             c.first_image,
                             c.size * 1.4142135F,
                             c.size * 1.4142135F,
                             {kZoneSpot[0], kZoneSpot[1] + c.y_offset, kZoneSpot[2]},
                             0.0F,
                             DrawBlend::Additive{}};
    if (c.on_top) {
      const auto* draw = std::get_if<BillboardOnTop>(&list.front[0]);
      ASSERT_NE(draw, nullptr);
      EXPECT_EQ(*draw, (BillboardOnTop{expected.uv, expected.color, expected.texture,
                                       expected.width, expected.height, expected.position,
                                       expected.rotation, expected.blend}));
    } else {
      EXPECT_EQ(list.front[0], EffectPrimitiveDraw{expected});
    }
  }
  // A one-image glow shows its image at any time.
  EXPECT_EQ(billboard_image_at(EffectId::Glow12, 12345), 0U);
  EXPECT_FALSE(animated_texture_billboard::style(EffectId::Torch).has_value());
}

TEST(AnimatedTextureBillboardEffect, EmptyImageListDrawsNothing) {
  AnimatedTextureBillboardStyle style;
  style.size = 10.0F;
  AnimatedTextureBillboardEffect effect(kZoneSpot, style);
  effect.update(frame_context(1.0F));
  EXPECT_EQ(effect.image_index(), 0U);
  EXPECT_TRUE(draws_of<Billboard>(effect).empty());
}

// --- CallzoneEffect and GroundSampleEffect ---

TEST(CallzoneEffect, WaitsFadesInHoldsAndFadesOut) {
  struct Case {
    float frame;
    float alpha;  // 0: nothing drawn
  };
  const Case cases[] = {
      {0.0F, 0.0F},   {99.5F, 0.0F},   {107.5F, 0.5F},  {115.5F, 1.0F},
      {900.0F, 1.0F}, {1769.5F, 1.0F}, {1785.0F, 0.5F}, {1799.5F, 1.0F / 60.0F},
  };
  for (const Case& c : cases) {
    CallzoneEffect zone(kZoneSpot);
    EXPECT_FALSE(zone.update(frame_context(c.frame / 60.0F)));
    const auto discs = draws_of<GroundDisc>(zone);
    if (c.alpha == 0.0F) {
      EXPECT_TRUE(discs.empty()) << "frame " << c.frame;
      continue;
    }
    ASSERT_EQ(discs.size(), 1U) << "frame " << c.frame;
    EXPECT_NEAR(discs[0].color[3], c.alpha, 1e-3F) << "frame " << c.frame;
  }

  CallzoneEffect zone(kZoneSpot);
  zone.update(frame_context(10.0F));
  const GroundDisc disc = draws_of<GroundDisc>(zone).at(0);
  EXPECT_EQ(disc.texture, "white02.bmp");
  EXPECT_EQ(disc.center, (Float3{kZoneSpot[0], kZoneSpot[1] - 1.0F, kZoneSpot[2]}));
  EXPECT_EQ(disc.radius, 8.0F);
  EXPECT_EQ(disc.width, 8.0F);
  EXPECT_EQ(disc.arc_degrees, 360.0F);
  EXPECT_EQ(disc.u_repeat, 1.0F);
  EXPECT_EQ(disc.blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_EQ(disc.bucket_flag, 0);
}

TEST(CallzoneEffect, BothTimedKindsFinishAtThirtySeconds) {
  CallzoneEffect zone(kZoneSpot);
  GroundSampleEffect sample(kZoneSpot);
  EXPECT_FALSE(zone.update(frame_context(29.5F)));
  EXPECT_FALSE(sample.update(frame_context(29.5F)));
  EXPECT_TRUE(zone.update(frame_context(0.5F)));
  EXPECT_TRUE(sample.update(frame_context(0.5F)));
}

TEST(GroundSampleEffect, SquareTurnsOneDegreePerFrame) {
  GroundSampleEffect sample(kZoneSpot);
  sample.update(frame_context(1.5F));  // 90 degrees
  const auto quads = draws_of<WorldQuad>(sample);
  ASSERT_EQ(quads.size(), 1U);
  const auto [x, y, z] = kZoneSpot;
  const std::array<Float3, 4> turned{{{x + 17.5F, y, z - 17.5F},
                                      {x + 17.5F, y, z + 17.5F},
                                      {x - 17.5F, y, z + 17.5F},
                                      {x - 17.5F, y, z - 17.5F}}};
  for (std::size_t i = 0; i < 4; ++i) {
    expect_point_near(quads[0].corners[i], turned[i], 1e-4F, "corner");
  }
  EXPECT_EQ(quads[0].texture, "magic_target.tga");
  EXPECT_EQ(quads[0].color, (Float4{1.0F, 1.0F, 1.0F, 128.0F / 255.0F}));
  EXPECT_EQ(quads[0].blend, DrawBlend{DrawBlend::Alpha{}});
}

}  // namespace
}  // namespace kelvanor::effects::ground_zone_kinds_test
