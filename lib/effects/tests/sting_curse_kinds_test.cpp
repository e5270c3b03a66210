#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/curseattack.hpp"
#include "kinds/stin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::effects::sting_curse_kinds_test {
namespace {

using models::enums::EffectId;

constexpr float kFrame = 1.0F / 60.0F;
constexpr float kDegree = 0.017453292F;

const stin::StinStyle& style_of(EffectId id) {
  const stin::StinStyle* style = stin::stin_style(id);
  EXPECT_NE(style, nullptr);
  return *style;
}

float distance_xz(const Float3& a, const Float3& b) { return std::hypot(b[0] - a[0], b[2] - a[2]); }

// The turn from `from` to `to`, in (-π, π].
float turn_between(float from, float to) {
  float d = std::remainder(to - from, 6.2831855F);
  if (d <= -3.1415927F) d += 6.2831855F;
  return d;
}

TEST(StinEffect, EachIdentifierLaysOutItsSwirls) {
  EXPECT_EQ(stin::stin_style(EffectId::Stin3), nullptr);
  struct Row {
    EffectId id;
    std::size_t swirls;  // at construction
    float half_min;
    float half_max;
  };
  const Row rows[] = {{EffectId::Stin, 1, 14.0F, 14.0F},
                      {EffectId::Stin2, 2, 7.0F, 7.0F},
                      {EffectId::Stin4, 8, 4.0F, 6.0F},
                      {EffectId::Stin5, 0, 14.0F, 14.0F}};
  const Float3 origin{10.0F, -4.0F, 10.0F};
  const Float3 target{10.0F, -4.0F, 60.0F};  // straight down +z: heading π/2
  for (const Row& row : rows) {
    SCOPED_TRACE(EffectId(row.id).as_str());
    StinEffect effect(origin, target, style_of(row.id));
    EXPECT_TRUE(effect.moving());
    ASSERT_EQ(effect.swirls().size(), row.swirls);
    for (std::size_t i = 0; i < row.swirls; ++i) {
      const stin::Swirl& s = effect.swirls()[i];
      const float off_line = turn_between(1.5707964F, s.heading);
      switch (row.id) {
        case EffectId::Stin:
          EXPECT_FLOAT_EQ(s.heading, 1.5707964F);
          break;
        case EffectId::Stin2:  // one each way, square to the line
          EXPECT_NEAR(off_line, i == 0 ? 1.5707964F : -1.5707964F, 1e-5F);
          break;
        default:  // 25 to 45 degrees, alternating sides
          EXPECT_GE(std::fabs(off_line), 25.0F * kDegree - 1e-5F);
          EXPECT_LE(std::fabs(off_line), 45.0F * kDegree + 1e-5F);
          EXPECT_EQ(off_line > 0.0F, i % 2 == 0);
          break;
      }
      EXPECT_GE(s.half_size, row.half_min);
      EXPECT_LE(s.half_size, row.half_max);
      // From the origin, 6 to 10 above it, unseen until it fades in.
      for (const stin::SwirlSample& sample : s.samples) {
        EXPECT_EQ(sample.point[0], origin[0]);
        EXPECT_EQ(sample.point[2], origin[2]);
        EXPECT_GE(sample.point[1], origin[1] - 10.0F);
        EXPECT_LE(sample.point[1], origin[1] - 6.0F);
        EXPECT_EQ(sample.alpha, 0.0F);
        EXPECT_EQ(sample.rotation, s.spin);
      }
    }
    EXPECT_TRUE(harness::draws_of<Billboard>(effect).empty());
  }
}

TEST(StinEffect, TheCrossGrowsOverTheFirstFiveTicks) {
  const Float3 origin{0.0F, 0.0F, 0.0F};
  StinEffect effect(origin, {30.0F, 0.0F, 0.0F}, style_of(EffectId::Stin5));
  // No tick has run and no swirl exists, yet the effect is not over.
  EXPECT_FALSE(effect.update(harness::frame_context(0.0F)));
  EXPECT_TRUE(effect.swirls().empty());
  const float offsets[5][2] = {{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
  for (std::size_t tick = 0; tick < 5; ++tick) {
    EXPECT_FALSE(effect.update(harness::frame_context(kFrame)));
    ASSERT_EQ(effect.swirls().size(), tick + 1);
    const stin::Swirl& s = effect.swirls().back();
    EXPECT_EQ(s.age, 1U);
    // Placed before its first step of 1.5 along +x.
    EXPECT_FLOAT_EQ(s.samples[0].point[0], offsets[tick][0] + 1.5F * 1.02F);
    EXPECT_FLOAT_EQ(s.samples[0].point[2], offsets[tick][1]);
  }
  EXPECT_EQ(effect.ticks(), 5U);
}

TEST(StinEffect, StraightSwirlFadesInSpeedsUpAndFadesOut) {
  const Float3 origin{0.0F, 0.0F, 0.0F};
  const Float3 target{0.0F, 0.0F, -100.0F};
  StinEffect effect(origin, target, style_of(EffectId::Stin));
  float speed = 0.8F;
  float z = 0.0F;
  std::optional<std::size_t> finished;
  for (std::size_t tick = 1; tick <= 200 && !finished; ++tick) {
    if (effect.update(harness::frame_context(kFrame))) {
      finished = tick;
      break;
    }
    ASSERT_EQ(effect.swirls().size(), 1U);
    const stin::Swirl& s = effect.swirls()[0];
    // Faster by 2% a tick while fading in, by 4% once fading out.
    speed *= tick > 10 ? 1.04F : 1.02F;
    z -= speed;
    EXPECT_NEAR(s.samples[0].point[2], z, 1e-3F * std::fabs(z) + 1e-4F);
    EXPECT_NEAR(s.samples[0].point[0], 0.0F, 1e-4F);
    const float alpha =
        tick <= 10 ? std::fmin(25.0F * tick, 250.0F) : std::fmax(250.0F - 5.0F * (tick - 10), 0.0F);
    EXPECT_FLOAT_EQ(s.samples[0].alpha, alpha);
    EXPECT_NEAR(s.spin - s.samples[1].rotation, 0.5235988F * static_cast<float>(tick % 3), 1e-4F);
    // Every image with some alpha is drawn, up to four.
    const auto drawn = harness::draws_of<Billboard>(effect);
    const auto visible = static_cast<std::size_t>(
        std::count_if(s.samples.begin(), s.samples.end(),
                      [](const stin::SwirlSample& x) { return x.alpha > 0.0F; }));
    ASSERT_EQ(drawn.size(), visible);
    if (s.samples[0].alpha > 0.0F) {
      EXPECT_EQ(drawn[0].texture, "wind.tga|270바람.tga");
      EXPECT_EQ(drawn[0].width, 28.0F);
      EXPECT_EQ(drawn[0].position, s.samples[0].point);
      EXPECT_EQ(drawn[0].rotation, s.spin);
      EXPECT_FLOAT_EQ(drawn[0].color[3], alpha / 255.0F);
      EXPECT_EQ(drawn[0].blend, DrawBlend{DrawBlend::Alpha{}});
    }
    if (tick == 9) {
      EXPECT_EQ(drawn.size(), 4U);
    }
  }
  // Fades out over 50 ticks from tick 11, then the after-images follow.
  ASSERT_TRUE(finished.has_value());
  EXPECT_GT(*finished, 60U);
  EXPECT_LT(*finished, 75U);
}

TEST(StinEffect, WithOriginOnTargetSwirlsStayFadeAndShowOneImage) {
  const EffectId ids[] = {EffectId::Stin, EffectId::Stin2, EffectId::Stin4, EffectId::Stin5};
  const Float3 spot{7.0F, -2.0F, -3.0F};
  for (const EffectId id : ids) {
    SCOPED_TRACE(EffectId(id).as_str());
    const stin::StinStyle& style = style_of(id);
    StinEffect effect(spot, spot, style);
    EXPECT_FALSE(effect.moving());
    for (const stin::Swirl& s : effect.swirls()) {
      const float turn = s.heading;  // from heading 0
      if (style.mode == 0) {
        EXPECT_EQ(turn, 0.0F);
      }
      if (style.mode == 1) {
        EXPECT_NEAR(std::fabs(turn), 1.5707964F, 1e-6F);
      }
      if (style.mode == 2) {
        EXPECT_GE(std::fabs(turn), 25.0F * kDegree - 1e-6F);
      }
    }
    float peak = 0.0F;
    std::optional<std::size_t> finished;
    for (std::size_t frame = 0; frame < 600 && !finished; ++frame) {
      if (effect.update(harness::frame_context(kFrame))) finished = frame;
      const auto drawn = harness::draws_of<Billboard>(effect);
      std::size_t with_alpha = 0;
      for (const stin::Swirl& s : effect.swirls()) {
        if (s.samples[0].alpha > 0.0F) ++with_alpha;
        peak = std::max(peak, s.samples[0].alpha);
        // Never moves off its spawn point.
        for (const stin::SwirlSample& sample : s.samples) {
          EXPECT_EQ(sample.point[0], s.samples[0].point[0]);
          EXPECT_EQ(sample.point[2], s.samples[0].point[2]);
        }
      }
      ASSERT_EQ(drawn.size(), with_alpha) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(peak, style.alpha_max);
    ASSERT_TRUE(finished.has_value());
    EXPECT_GT(*finished, style.hold);
  }
}

TEST(StinEffect, HomingSwirlsTurnAtMostEightDegreesAndArrive) {
  const Float3 origin{0.0F, 0.0F, 0.0F};
  const Float3 target{60.0F, 0.0F, 20.0F};
  for (const EffectId id : {EffectId::Stin2, EffectId::Stin4}) {
    SCOPED_TRACE(EffectId(id).as_str());
    const stin::StinStyle& style = style_of(id);
    StinEffect effect(origin, target, style);
    const std::size_t count = effect.swirls().size();
    std::vector<float> headings;
    for (const stin::Swirl& s : effect.swirls()) headings.push_back(s.heading);
    std::size_t arrived = 0;
    std::optional<std::size_t> finished;
    for (std::size_t tick = 1; tick <= 600 && !finished; ++tick) {
      if (effect.update(harness::frame_context(kFrame))) finished = tick;
      if (effect.swirls().size() != count) continue;
      arrived = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const stin::Swirl& s = effect.swirls()[i];
        EXPECT_LE(std::fabs(s.heading - headings[i]), 0.13962634F + 1e-6F);
        if (tick < 6) {
          EXPECT_EQ(s.heading, headings[i]);
        }
        headings[i] = s.heading;
        if (s.arrived) {
          ++arrived;
          EXPECT_LE(distance_xz(s.samples[0].point, target), 2.0F * style.speed * 2.0F);
        }
      }
    }
    // Every swirl reached the target and faded, and the effect ended once
    // each had also outlived its hold.
    EXPECT_EQ(arrived, count);
    ASSERT_TRUE(finished.has_value());
    EXPECT_GT(*finished, style.hold);
  }
}

TEST(StinEffect, ASwirlCirclingTheTargetKeepsTheEffectAlive) {
  // The target sits inside the 8-degree turning circle of a swirl that set
  // off square to it: it orbits and never comes within twice its speed.
  const Float3 target{10.0F, 0.0F, 0.0F};
  StinEffect effect({0.0F, 0.0F, 0.0F}, target, style_of(EffectId::Stin2));
  for (std::size_t tick = 1; tick <= 1200; ++tick) {
    ASSERT_FALSE(effect.update(harness::frame_context(kFrame))) << "tick " << tick;
  }
  ASSERT_EQ(effect.swirls().size(), 2U);
  for (const stin::Swirl& s : effect.swirls()) {
    EXPECT_FALSE(s.arrived);
    EXPECT_GT(distance_xz(s.samples[0].point, target), 4.0F);
    EXPECT_EQ(s.samples[0].alpha, 250.0F);
  }
  EXPECT_EQ(harness::draws_of<Billboard>(effect).size(), 8U);
}

TEST(StinEffect, SameEndpointsDrawTheSameFrames) {
  for (const EffectId id : {EffectId::Stin, EffectId::Stin2, EffectId::Stin4, EffectId::Stin5}) {
    SCOPED_TRACE(EffectId(id).as_str());
    const Float3 from{3.25F, -1.0F, -8.5F};
    const Float3 to{40.0F, 0.0F, 12.0F};
    StinEffect a(from, to, style_of(id));
    StinEffect b(from, to, style_of(id));
    EXPECT_EQ(a.seed(), b.seed());
    const auto first = harness::run_effect_frames(a, harness::repeated_dt(120));
    const auto second = harness::run_effect_frames(b, harness::repeated_dt(120));
    for (std::size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(first[i].finished, second[i].finished);
      ASSERT_EQ(first[i].draws.front, second[i].draws.front) << "frame " << i;
    }
    // Another attacker's spot lays the swirls out differently.
    StinEffect moved({3.5F, -1.0F, -8.5F}, to, style_of(id));
    EXPECT_NE(moved.seed(), a.seed());
  }
}

TEST(CurseattackEffect, SignTurnsAboveTheVictimForOneAndAHalfSeconds) {
  CurseattackEffect effect({4.0F, -1.0F, 9.0F});
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(8, 0.25F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{5});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].draws.front.size(), 1U);
    const auto& sign = std::get<Texture3D>(frames[i].draws.front[0]);
    const float elapsed = 0.25F * static_cast<float>(i + 1);
    EXPECT_EQ(sign.orientation, 2U);
    // 4.5 degrees a frame.
    EXPECT_NEAR(sign.angle, elapsed * 270.0F * kDegree, 1e-4F);
    EXPECT_EQ(sign.texture, "curse.bmp");
    EXPECT_EQ(sign.half_width, 4.0F);
    EXPECT_EQ(sign.half_height, 4.0F);
    EXPECT_EQ(sign.uv, (CornerUvs{Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F},
                                  Float2{0.0F, 0.0F}}));
    EXPECT_EQ(sign.color, (Float4{1.0F, 1.0F, 1.0F, 1.0F}));
    EXPECT_EQ(sign.blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_EQ(sign.center, (Float3{4.0F, -26.0F, 9.0F}));
  }
}

}  // namespace
}  // namespace kelvanor::effects::sting_curse_kinds_test
