#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/m_ef02.hpp"
#include "kinds/saintwing.hpp"
#include "kinds/sparkle_column.hpp"
#include "kinds/super_angel.hpp"
#include "kinds/toprank.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::effects::angel_kinds_test {
namespace {

using models::enums::EffectId;

constexpr Float3 kAngelSpot{3.0F, -10.0F, -7.5F};
constexpr float kAngelFrame = 1.0F / 60.0F;

std::vector<SpriteParticle> angel_sprites_of(const Effect& effect, std::string_view sprite) {
  std::vector<SpriteParticle> out;
  for (const auto& s : harness::draws_of<SpriteParticle>(effect)) {
    if (s.sprite == sprite) out.push_back(s);
  }
  return out;
}

TEST(SuperAngelEffect, EchoesTrailTheWingAndStayDim) {
  SuperAngelEffect effect(kAngelSpot, angel_keys(EffectId::Angel2));
  ASSERT_EQ(effect.parts().size(), 10U);
  EXPECT_EQ(effect.parts()[7].delay, 18.0F);
  EXPECT_TRUE(angel_keys(EffectId::Angel).empty());
  constexpr std::string_view kWing = "data/sprite/이팩트/천사날개";
  float brightest_last_echo = 0.0F;
  for (int frame = 1; frame <= 90; ++frame) {
    effect.update(harness::frame_context(kAngelFrame));
    const auto wings = angel_sprites_of(effect, kWing);
    if (frame <= 18) {
      EXPECT_LE(wings.size(), 6U) << frame;
      continue;
    }
    ASSERT_EQ(wings.size(), 7U) << frame;
    brightest_last_echo = std::max(brightest_last_echo, wings[6].color[3]);
  }
  EXPECT_NEAR(brightest_last_echo, 22.0F / 255.0F, 1e-5F);
}

TEST(SuperAngelEffect, HanbokWingLeadIsNeverShown) {
  SuperAngelEffect effect(kAngelSpot, angel_keys(EffectId::Angel3));
  ASSERT_EQ(effect.parts().size(), 8U);
  effect.update(harness::frame_context(40.0F / 60.0F));
  const auto wings = angel_sprites_of(effect, "data/sprite/이팩트/한복천사(날개)");
  EXPECT_EQ(wings.size(), 6U);  // the six echoes; the lead has cap 0
  const auto body = angel_sprites_of(effect, "data/sprite/이팩트/한복천사(본체)");
  ASSERT_EQ(body.size(), 1U);
  EXPECT_EQ(body[0].color[3], 1.0F);  // style 10 reaches 255
  EXPECT_EQ(body[0].blend, DrawBlend{DrawBlend::Alpha{}});
  EXPECT_EQ(body[0].frame, 2U);  // (40 - 30) × 0.25
  EXPECT_NEAR(body[0].position[1], kAngelSpot[1] + (-30.0F - 4.0F) * 0.25F, 1e-4F);
}

TEST(SuperAngelEffect, SlashRingsOutFromFrame65) {
  SuperAngelEffect stepped(kAngelSpot, angel_keys(EffectId::Angel2));
  bool drawn = false;
  for (int frame = 1; frame <= 100; ++frame) {
    stepped.update(harness::frame_context(kAngelFrame));
    EXPECT_EQ(stepped.slash().has_value(), frame >= 65 && frame < 65 + 26) << frame;
    if (frame == 75) drawn = !harness::draws_of<WorldQuad>(stepped).empty();
  }
  EXPECT_TRUE(drawn);

  // A long frame creates the slash and advances it past its end at once.
  SuperAngelEffect jumped(kAngelSpot, angel_keys(EffectId::Angel2));
  jumped.update(harness::frame_context(60.0F / 60.0F));
  EXPECT_FALSE(jumped.slash_started());
  jumped.update(harness::frame_context(40.0F / 60.0F));
  EXPECT_TRUE(jumped.slash_started());
  EXPECT_FALSE(jumped.slash().has_value());
  EXPECT_TRUE(harness::draws_of<WorldQuad>(jumped).empty());
  EXPECT_FALSE(jumped.update(harness::frame_context(61.0F / 60.0F)));
  EXPECT_TRUE(jumped.update(harness::frame_context(1.0F / 60.0F)));
}

TEST(SaintwingEffect, KeepsItsLastFacingWhenTheUnitsIsUnknown) {
  SaintwingEffect effect(kAngelSpot);
  effect.update(harness::frame_context(kAngelFrame));
  EXPECT_EQ(effect.facing(), 0.0F);
  const auto quads = harness::draws_of<WorldQuad>(effect);
  ASSERT_EQ(quads.size(), 20U);
  EXPECT_EQ(quads[0].texture, "wing003.bmp");
  EXPECT_NEAR(quads[4].color[3], 200.0F / 255.0F, 1e-6F);  // the top feather
  EXPECT_NEAR(quads[0].color[3], 200.0F / 255.0F * 0.7F * 0.7F * 0.7F * 0.7F, 1e-6F);
  EXPECT_NEAR(quads[4].color[0], 205.0F / 255.0F, 1e-6F);

  harness::EffectRunOptions facing;
  facing.owner_facing = 0.5F;
  harness::run_effect_frames(effect, {kAngelFrame}, facing);
  EXPECT_NEAR(effect.facing(), 0.5F * 57.29578F, 1e-4F);
  harness::run_effect_frames(effect, {kAngelFrame});
  EXPECT_NEAR(effect.facing(), 0.5F * 57.29578F, 1e-4F);
  EXPECT_FALSE(effect.update(harness::frame_context(1000.0F)));
}

TEST(SparkleColumnEffect, SparklesFadeRestartAndStayOnTheAxis) {
  const SparkleParams& params = *sparkle_params(EffectId::Level993);
  SparkleColumnEffect effect(kAngelSpot, params);
  ASSERT_EQ(effect.sparkles().size(), 16U);
  int restarts = 0;
  std::vector<float> before(16);
  for (int frame = 0; frame < 1200; ++frame) {
    for (std::size_t i = 0; i < 16; ++i) before[i] = effect.sparkles()[i].height;
    EXPECT_FALSE(effect.update(harness::frame_context(kAngelFrame)));
    for (std::size_t i = 0; i < 16; ++i) {
      const auto& s = effect.sparkles()[i];
      // Spread 0: no sideways offset until the sparkle shows.
      if (s.height > 0.0F) {
        EXPECT_EQ(s.dx, 0.0F);
        EXPECT_EQ(s.dz, 0.0F);
      }
      EXPECT_GE(s.angle1, 0.0F);
      EXPECT_LE(s.angle1, 359.0F);
      if (before[i] < -30.0F) {
        ++restarts;
        EXPECT_GE(s.height, -0.15F - 1e-4F);
        EXPECT_LT(s.height, 100.0F);
      } else {
        EXPECT_NEAR(s.height, before[i] - 0.15F, 1e-4F);
      }
    }
  }
  EXPECT_GE(restarts, 16);
}

TEST(SparkleColumnEffect, BrightnessFadesBetweenTheFadeAndRestartLevels) {
  const SparkleParams& params = *sparkle_params(EffectId::Level994);
  SparkleColumnEffect effect(kAngelSpot, params);
  int checked = 0;
  for (int frame = 0; frame < 900; ++frame) {
    effect.update(harness::frame_context(kAngelFrame));
    const auto boards = harness::draws_of<Billboard>(effect);
    std::size_t at = 0;
    for (const auto& s : effect.sparkles()) {
      if (s.height > 0.0F) continue;
      const float v =
          s.height > -20.0F ? 250.0F : std::max((s.height + 20.0F) * 25.0F + 250.0F, 0.0F);
      if (!(v > 0.0F)) continue;
      ASSERT_LT(at + 1, boards.size());
      EXPECT_NEAR(boards[at].color[3], v / 255.0F, 1e-4F);
      EXPECT_EQ(boards[at], boards[at + 1]);  // two layers
      EXPECT_NEAR(boards[at].position[1], kAngelSpot[1] + s.height, 1e-4F);
      if (s.height < -20.0F) ++checked;
      at += 2;
    }
    EXPECT_EQ(at, boards.size());
  }
  EXPECT_GT(checked, 0);
  // The value a sparkle at -25 is drawn with, and none at -30.
  EXPECT_FLOAT_EQ((-25.0F + 20.0F) * 25.0F + 250.0F, 125.0F);
}

TEST(SparkleColumnEffect, GhostsStartWithinTheirSpread) {
  SparkleColumnEffect effect(kAngelSpot, *sparkle_params(EffectId::MapGhost));
  ASSERT_EQ(effect.sparkles().size(), 4U);
  for (const auto& s : effect.sparkles()) {
    EXPECT_GE(s.dx, -8.0F);
    EXPECT_LE(s.dx, 6.0F);
    EXPECT_GE(s.dz, -8.0F);
    EXPECT_LE(s.dz, 6.0F);
    EXPECT_EQ(s.height, std::floor(s.height));
  }
  EXPECT_EQ(effect.sparkles()[1].sign_x, -1.0F);
  EXPECT_EQ(effect.sparkles()[2].sign_z, -1.0F);
}

TEST(ToprankEffect, ColourFollowsTheRank) {
  struct Case {
    std::optional<std::uint32_t> count;
    Float4 color;
  };
  for (const Case& c :
       {Case{std::nullopt, {250.0F / 255.0F, 225.0F / 255.0F, 225.0F / 255.0F, 1.0F}},
        Case{1U, {250.0F / 255.0F, 225.0F / 255.0F, 225.0F / 255.0F, 1.0F}},
        Case{3U, {250.0F / 255.0F, 175.0F / 255.0F, 175.0F / 255.0F, 1.0F}},
        Case{10U, {250.0F / 255.0F, 0.0F, 0.0F, 1.0F}},
        Case{11U, {0.0F, 250.0F / 255.0F, 0.0F, 1.0F}},
        Case{12U, {250.0F / 255.0F, 0.0F, 0.0F, 1.0F}},
        Case{200U, {250.0F / 255.0F, 0.0F, 0.0F, 1.0F}}}) {
    ToprankEffect effect(kAngelSpot, c.count);
    EXPECT_EQ(effect.color(), c.color);
  }
  ToprankEffect effect(kAngelSpot, std::nullopt);
  EXPECT_FALSE(effect.update(harness::frame_context(1.0F)));
  const auto marks = harness::draws_of<Texture3D>(effect);
  ASSERT_EQ(marks.size(), 1U);
  EXPECT_NEAR(marks[0].angle, 270.0F * 0.017453292F, 1e-4F);
  EXPECT_EQ(marks[0].orientation, 1U);
  EXPECT_EQ(marks[0].center[1], kAngelSpot[1] - 2.0F);
}

TEST(MEf02Effect, ActionFollowsTheCamerasQuarter) {
  struct Case {
    Float3 eye;
    std::uint64_t action;
  };
  MEf02Effect effect(kAngelSpot);
  for (const Case& c : {Case{{3.0F, -90.0F, -7.5F}, 0U},  // straight above: atan2(0, 0)
                        Case{{3.0F, -50.0F, 40.0F}, 0U}, Case{{60.0F, -50.0F, -7.5F}, 3U},
                        Case{{3.0F, -50.0F, -60.0F}, 2U}, Case{{-60.0F, -50.0F, -7.5F}, 1U}}) {
    EffectView view;
    view.eye = c.eye;
    view.target = kAngelSpot;
    const auto sprites = harness::draws_of<SpriteParticle>(effect, view);
    ASSERT_EQ(sprites.size(), 1U);
    EXPECT_EQ(sprites[0].action, c.action);
  }
  EXPECT_FALSE(effect.update(harness::frame_context(1.0F)));
  EXPECT_EQ(harness::draws_of<SpriteParticle>(effect)[0].frame, 7U);
  EXPECT_TRUE(effect.update(harness::frame_context(0.7F)));
}

}  // namespace
}  // namespace kelvanor::effects::angel_kinds_test
