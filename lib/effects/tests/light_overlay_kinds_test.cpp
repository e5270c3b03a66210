#include "effect_harness.hpp"

#include <kelvanor/effects/kinds/fullscreen_overlay.hpp>
#include "kinds/banjjakii.hpp"
#include "kinds/bubble_drop.hpp"
#include "kinds/flasher.hpp"
#include "kinds/forest_light.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace kelvanor::effects::light_overlay_kinds_test {
namespace {

using harness::draws_of;
using harness::frame_context;

constexpr std::size_t kForestLight = 0;
constexpr std::size_t kItemLight = 4;

EffectView looking_down() {
  EffectView view;
  view.eye = {0.0F, -100.0F, -100.0F};
  view.target = {0.0F, 0.0F, 0.0F};
  view.up = {0.0F, -1.0F, 0.0F};
  view.viewport_width = 800.0F;
  view.viewport_height = 600.0F;
  return view;
}

void step_frames(Effect& effect, int frames) {
  for (int i = 0; i < frames; ++i) effect.update(frame_context(1.0F / 60.0F));
}

float distance(Float3 a, Float3 b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST(FullscreenOverlayEffect, VignettesDarkenStepByStepAroundTheirHole) {
  const struct {
    const FullscreenOverlayParams* params;
    float radius;
  } cases[] = {{&kBlindOverlay, 50.0F}, {&kDevilOverlays[9], 40.0F}, {&kDevilOverlays[0], 130.0F}};
  for (const auto& c : cases) {
    FullscreenOverlayEffect effect({1.0F, 2.0F, 3.0F}, *c.params);
    EXPECT_EQ(effect.position(), (Float3{1.0F, -7.0F, 3.0F}));
    EXPECT_TRUE(draws_of<WorldQuad>(effect, looking_down()).empty());
    step_frames(effect, 254);
    EXPECT_LT(effect.alpha(), 1.0F - 0.5F / 255.0F);
    step_frames(effect, 1);
    EXPECT_NEAR(effect.alpha(), 1.0F, 1e-4F);
    const auto quads = draws_of<WorldQuad>(effect, looking_down());
    ASSERT_EQ(quads.size(), 8U);
    for (std::size_t q = 0; q < 4; ++q) {
      EXPECT_EQ(quads[q].texture, "fullb.tga");
      EXPECT_EQ(quads[q].corners[0], effect.position());
      EXPECT_NEAR(distance(quads[q].corners[2], effect.position()), c.radius * std::sqrt(2.0F),
                  1e-3F);
      EXPECT_EQ(quads[q].bucket_flag, 1);
    }
    EXPECT_EQ(quads[4].texture, "white02.bmp");
    EXPECT_TRUE(draws_of<ScreenQuad>(effect, looking_down()).empty());
  }
  // A camera whose target is its eye still gives a flat set of quads.
  FullscreenOverlayEffect blind({0.0F, 0.0F, 0.0F}, kBlindOverlay);
  step_frames(blind, 3);
  EXPECT_EQ(draws_of<WorldQuad>(blind, EffectView{}).size(), 8U);
}

TEST(FullscreenOverlayEffect, StepsOnlyAtWholeFrameBoundaries) {
  const struct {
    float first;
    float second;
    float ticks;
  } cases[] = {
      {9.9F, 0.2F, 10.0F}, {9.1F, 0.8F, 9.0F}, {0.5F, 0.4F, 0.0F}, {0.0F, 1000.5F, 1000.0F}};
  for (const auto& c : cases) {
    FullscreenOverlayEffect effect({0.0F, 0.0F, 0.0F}, kPoisonOverlay);
    effect.update(frame_context(c.first / 60.0F));
    effect.update(frame_context(c.second / 60.0F));
    EXPECT_FLOAT_EQ(effect.ticks(), c.ticks) << c.first << " + " << c.second;
  }
}

TEST(FullscreenOverlayEffect, BleedingTintsFadesAndSlashes) {
  FullscreenOverlayEffect effect({0.0F, 0.0F, 0.0F}, kBleedingOverlay);
  const EffectView view = looking_down();
  // step -> tint alpha (none: no fill), slashes shown, opacity of the first.
  const struct {
    int step;
    std::optional<float> tint;
    std::size_t slashes;
    float first_slash;
  } cases[] = {
      {1, 10.0F / 255.0F, 1, 1.0F / 6.0F},  {4, 40.0F / 255.0F, 1, 4.0F / 6.0F},
      {5, 45.0F / 255.0F, 2, 5.0F / 6.0F},  {9, 45.0F / 255.0F, 3, 1.0F},
      {65, 45.0F / 255.0F, 3, 1.0F},        {66, 35.0F / 255.0F, 3, 14.0F / 15.0F},
      {70, std::nullopt, 3, 10.0F / 15.0F}, {80, std::nullopt, 0, 0.0F},
  };
  int at = 0;
  for (const auto& c : cases) {
    while (at < c.step) {
      EXPECT_FALSE(effect.update(frame_context(1.0F / 60.0F)));
      ++at;
    }
    const auto screen = draws_of<ScreenQuad>(effect, view);
    const std::size_t fills = c.tint ? 1 : 0;
    ASSERT_EQ(screen.size(), fills + c.slashes) << c.step;
    if (c.tint) {
      EXPECT_EQ(screen[0].texture, "white02.bmp");
      EXPECT_NEAR(screen[0].color[3], *c.tint, 1e-5F) << c.step;
    }
    if (c.slashes > 0) {
      EXPECT_NEAR(screen[fills].color[3], c.first_slash, 1e-5F) << c.step;
    }
  }
  while (at < 89) {
    EXPECT_FALSE(effect.update(frame_context(1.0F / 60.0F)));
    ++at;
  }
  EXPECT_TRUE(effect.update(frame_context(1.0F / 60.0F)));
}

TEST(FullscreenOverlayEffect, SlashesAreSizedFromTheViewport) {
  FullscreenOverlayEffect effect({0.0F, 0.0F, 0.0F}, kBleedingOverlay);
  step_frames(effect, 20);
  const auto screen = draws_of<ScreenQuad>(effect, looking_down());
  ASSERT_EQ(screen.size(), 4U);
  const ScreenQuad& middle = screen[2];
  const auto pixels = [](Float2 clip) { return Float2{clip[0] * 400.0F, clip[1] * 300.0F}; };
  const Float2 a = pixels(middle.corners[0]);
  const Float2 b = pixels(middle.corners[1]);
  const Float2 c = pixels(middle.corners[2]);
  // The end midpoint lies a half length from the centre, and the slash is
  // two half widths across.
  EXPECT_NEAR(std::hypot((a[0] + b[0]) / 2.0F, (a[1] + b[1]) / 2.0F), 180.0F, 1e-2F);
  EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), 36.0F, 1e-2F);
  EXPECT_NEAR(std::hypot(b[0] - c[0], b[1] - c[1]), 360.0F, 1e-2F);

  for (const Float2 size : {Float2{0.0F, 600.0F}, Float2{800.0F, 0.0F}}) {
    EffectView empty = looking_down();
    empty.viewport_width = size[0];
    empty.viewport_height = size[1];
    const auto only_fill = draws_of<ScreenQuad>(effect, empty);
    ASSERT_EQ(only_fill.size(), 1U);
    EXPECT_EQ(only_fill[0].texture, "white02.bmp");
  }
}

TEST(FlasherEffect, DiscsGrowAndFadeAroundTheBurstUntilFrame70) {
  FlasherEffect effect({0.0F, 0.0F, 0.0F});
  EXPECT_TRUE(draws_of<BillboardFan>(effect).empty());
  effect.update(frame_context(3.0F / 60.0F));
  auto fans = draws_of<BillboardFan>(effect);
  ASSERT_EQ(fans.size(), 2U);
  EXPECT_NEAR(fans[0].color[3], 150.0F / 255.0F * 0.5F, 1e-5F);
  EXPECT_FLOAT_EQ(fans[1].radius, 4.5F);
  EXPECT_FLOAT_EQ(fans[0].position[1], -5.0F);
  EXPECT_FLOAT_EQ(effect.burst().elapsed(), 3.0F);
  EXPECT_FALSE(effect.update(frame_context(66.5F / 60.0F)));
  fans = draws_of<BillboardFan>(effect);
  ASSERT_EQ(fans.size(), 2U);
  EXPECT_NEAR(fans[1].color[3], 230.0F / 255.0F * 0.05F, 1e-4F);
  EXPECT_TRUE(effect.update(frame_context(0.5F / 60.0F)));
  EXPECT_TRUE(draws_of<BillboardFan>(effect).empty());
}

TEST(ForestLightEffect, UntimedShaftsStayAndTheItemLightEndsAtFrame180) {
  ForestLightEffect forest({0.0F, 0.0F, 0.0F}, kForestLightPresets[kForestLight]);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(forest.update(frame_context(100.0F)));
  auto quads = draws_of<WorldQuad>(forest);
  ASSERT_EQ(quads.size(), 20U);
  for (const WorldQuad& quad : quads) EXPECT_NEAR(quad.color[3], 40.0F / 255.0F, 1e-6F);
  // A layer-0 face runs from radius 2 at the foot to the offset top.
  EXPECT_NEAR(quads[0].corners[0][0], 2.0F, 1e-5F);
  EXPECT_NEAR(quads[0].corners[3][1], -300.0F, 1e-5F);

  ForestLightEffect item({0.0F, 0.0F, 0.0F}, kForestLightPresets[kItemLight]);
  std::size_t most = 0;
  bool finished = false;
  int frame = 0;
  while (!finished) {
    finished = item.update(frame_context(1.0F / 60.0F));
    ++frame;
    most = std::max(most, draws_of<WorldQuad>(item).size());
    if (item.frames() == 20U) {
      EXPECT_NEAR(draws_of<WorldQuad>(item)[0].color[3], 20.0F / 255.0F, 1e-6F);
    }
  }
  EXPECT_EQ(item.frames(), 180U);
  EXPECT_NEAR(frame, 180, 1);
  EXPECT_EQ(most, 15U);  // the fourth shaft starts at 180 and never shows
}

std::uint32_t spot_hash(float x, float z) {
  return std::rotl(std::bit_cast<std::uint32_t>(z), 13) ^ std::bit_cast<std::uint32_t>(x);
}

TEST(BanjjakiiEffect, SpotPicksActionAndScaleAndItEndsAtFrame125) {
  std::optional<float> tiny_x;
  std::optional<float> full_x;
  for (int i = 1; i < 100 && (!tiny_x || !full_x); ++i) {
    const auto x = static_cast<float>(i);
    ((spot_hash(x, 7.0F) / 5U) % 3U == 1U ? tiny_x : full_x) = x;
  }
  ASSERT_TRUE(tiny_x && full_x);
  BanjjakiiEffect tiny({*tiny_x, 0.0F, 7.0F});
  auto sprite = draws_of<SpriteParticle>(tiny);
  ASSERT_EQ(sprite.size(), 1U);
  EXPECT_EQ(sprite[0].scale, 0.01F);
  EXPECT_EQ(sprite[0].action, (spot_hash(*tiny_x, 7.0F) % 5U) >> 1U);
  EXPECT_EQ(sprite[0].sprite, "data/sprite/이팩트/크리스마스");
  EXPECT_EQ(draws_of<SpriteParticle>(BanjjakiiEffect({*full_x, 0.0F, 7.0F}))[0].scale, 1.0F);
  EXPECT_FALSE(tiny.update(frame_context(124.5F / 60.0F)));
  EXPECT_EQ(draws_of<SpriteParticle>(tiny)[0].frame, 62U);
  EXPECT_TRUE(tiny.update(frame_context(0.5F / 60.0F)));
}

TEST(BubbleDropEffect, TrailShowsEarlierUpdatesOnlyWhileBrightEnough) {
  BubbleDropEffect effect({0.0F, 0.0F, 0.0F});
  EXPECT_TRUE(draws_of<Billboard>(effect).empty());
  // Updates of 8 frames: alphas 160, 230, 230, 230, 230, 230, 170.
  const std::size_t expected[] = {1, 1, 2, 2, 3, 3, 4};
  for (std::size_t n = 0; n < 7; ++n) {
    EXPECT_FALSE(effect.update(frame_context(8.0F / 60.0F)));
    EXPECT_EQ(draws_of<Billboard>(effect).size(), expected[n]) << n + 1;
  }
  const auto draws = draws_of<Billboard>(effect);
  EXPECT_NEAR(draws[2].color[3], 10.0F / 255.0F, 1e-5F);  // 160 - 150
  EXPECT_NEAR(draws[3].color[3], 170.0F / 255.0F, 1e-5F);
  EXPECT_FLOAT_EQ(draws[3].position[1], 0.0F);
  // Two early updates: only the newest, the copies not yet bright enough.
  BubbleDropEffect early({0.0F, 0.0F, 0.0F});
  for (int i = 0; i < 3; ++i) early.update(frame_context(1.0F / 60.0F));
  EXPECT_EQ(draws_of<Billboard>(early).size(), 1U);
  EXPECT_FALSE(effect.update(frame_context(19.5F / 60.0F)));
  EXPECT_TRUE(effect.update(frame_context(0.5F / 60.0F)));
}

}  // namespace
}  // namespace kelvanor::effects::light_overlay_kinds_test
