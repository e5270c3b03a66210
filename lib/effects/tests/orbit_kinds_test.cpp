#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/barrier.hpp"
#include "kinds/detecting.hpp"
#include "kinds/orbit_burst.hpp"
#include "kinds/summon_slave.hpp"
#include "kinds/turnundead.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::effects::orbit_kinds_test {
namespace {

constexpr Float3 kOrbitSpot{17.0F, -6.0F, 91.5F};
constexpr float kOrbitFrame = 1.0F / 60.0F;

// Builds the effect and brings it to `frames` in one update.
template <class Kind>
bool orbit_at(Kind& effect, float frames) {
  return effect.update(harness::frame_context(frames / 60.0F));
}

TEST(SphereEffect, LongUpdateSpawnsEveryMissedSparkWhichMovesAtOnce) {
  SphereEffect effect(kOrbitSpot);
  ASSERT_EQ(effect.particles().size(), 1U);
  orbit_at(effect, 35.0F);
  ASSERT_EQ(effect.particles().size(), 4U);
  EXPECT_EQ(effect.next_spawn(), 40.0F);
  for (const auto& p : effect.particles()) {
    EXPECT_EQ(p.age, 35.0F);
    EXPECT_NEAR(p.height, -30.0F + 0.15F * 35.0F, 1e-4F);
  }
  const auto sprites = harness::draws_of<SpriteParticle>(effect);
  ASSERT_EQ(sprites.size(), 4U);
  EXPECT_EQ(sprites[0].frame, 8U);
  EXPECT_EQ(sprites[0].scale, 1.2F);
}

TEST(SphereEffect, SparkTurnsInwardOnceAt95Frames) {
  SphereEffect jumped(kOrbitSpot);
  orbit_at(jumped, 100.0F);
  EXPECT_FALSE(jumped.particles()[0].reversed);  // it was 0 frames old when the update began
  orbit_at(jumped, 1.0F);
  EXPECT_TRUE(jumped.particles()[0].reversed);
  EXPECT_FLOAT_EQ(jumped.particles()[0].radius_speed, -0.15F);

  SphereEffect stepped(kOrbitSpot);
  for (int frame = 1; frame <= 250; ++frame) {
    stepped.update(harness::frame_context(kOrbitFrame));
    const auto& first = stepped.particles()[0];
    EXPECT_EQ(first.reversed, frame >= 96) << frame;
    EXPECT_FLOAT_EQ(first.radius_speed, frame >= 96 ? -0.15F : 0.15F) << frame;
  }
}

TEST(SphereEffect, EndsWhenTheLastSparkHasAgedOut) {
  SphereEffect effect(kOrbitSpot);
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(600, kOrbitFrame));
  const auto finished = harness::first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  // The last spark is born at 250 and removed 300 frames old.
  EXPECT_NEAR(static_cast<double>(*finished) + 1.0, 550.0, 1.0);
  EXPECT_TRUE(frames[*finished].draws.front.empty());
}

TEST(RemoveTrapEffect, SecondWaveJoinsBeforeTheSparksMove) {
  RemoveTrapEffect effect(kOrbitSpot);
  EXPECT_EQ(effect.particles().size(), 12U);
  EXPECT_EQ(effect.waves_done(), 1U);
  orbit_at(effect, 8.0F);
  ASSERT_EQ(effect.particles().size(), 24U);
  EXPECT_EQ(effect.waves_done(), 2U);
  for (const auto& p : effect.particles()) {
    EXPECT_EQ(p.age, 8.0F);
    EXPECT_NEAR(p.radius, 0.1F + 0.35F * 8.0F, 1e-5F);
    EXPECT_NEAR(p.height_speed, -2.0F + 0.64F, 1e-5F);
    EXPECT_NEAR(p.height, -1.36F * 8.0F, 1e-4F);
    EXPECT_LT(p.angle_deg, 360.0F);
  }
  EXPECT_EQ(harness::draws_of<SpriteParticle>(effect)[0].scale, 0.8F);
  EXPECT_FALSE(orbit_at(effect, 41.0F));
  EXPECT_TRUE(orbit_at(effect, 1.0F));
}

TEST(RemoveTrapEffect, AnglesDependOnlyOnTheGroundSpot) {
  RemoveTrapEffect low(kOrbitSpot);
  RemoveTrapEffect high(Float3{kOrbitSpot[0], kOrbitSpot[1] - 40.0F, kOrbitSpot[2]});
  RemoveTrapEffect aside(Float3{kOrbitSpot[0] + 1.0F, kOrbitSpot[1], kOrbitSpot[2]});
  bool any_differs = false;
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(low.particles()[i].angle_deg, high.particles()[i].angle_deg);
    any_differs = any_differs || low.particles()[i].angle_deg != aside.particles()[i].angle_deg;
  }
  EXPECT_TRUE(any_differs);
}

TEST(TurnUndeadEffect, FlashThenBurstThenGroundRing) {
  struct Case {
    float frame;
    bool flash;
    bool ring;
    bool finished;
  };
  for (const Case& c : {Case{0.5F, true, false, false}, Case{19.5F, true, false, false},
                        Case{20.0F, false, false, false}, Case{50.0F, false, false, false},
                        Case{50.5F, false, true, false}, Case{79.5F, false, true, false},
                        Case{80.0F, false, false, true}}) {
    TurnUndeadEffect effect(kOrbitSpot);
    EXPECT_EQ(orbit_at(effect, c.frame), c.finished) << c.frame;
    EXPECT_EQ(harness::draws_of<BillboardFan>(effect).size(), c.flash ? 1U : 0U) << c.frame;
    std::optional<WorldQuad> ring;
    for (const auto& q : harness::draws_of<WorldQuad>(effect)) {
      if (q.texture == "ring_liner.tga") ring = q;
    }
    EXPECT_EQ(ring.has_value(), c.ring) << c.frame;
    if (ring) {
      EXPECT_EQ(ring->bucket_flag, 1U);
      EXPECT_EQ(ring->corners[0][1], kOrbitSpot[1] - 2.0F);
    }
  }
  // The ring's half size at a = 15 and the start of its fade.
  TurnUndeadEffect wide(kOrbitSpot);
  orbit_at(wide, 65.0F);
  for (const auto& q : harness::draws_of<WorldQuad>(wide)) {
    if (q.texture != "ring_liner.tga") continue;
    EXPECT_NEAR(q.corners[1][0] - kOrbitSpot[0], 0.8F * (22.5F + 0.075F * 15.0F * 16.0F * 0.5F),
                1e-4F);
    EXPECT_EQ(q.color[3], 1.0F);
  }
}

TEST(SummonSlaveEffect, SmokeRisesAfterTheBurst) {
  struct Case {
    float frame;
    std::optional<float> alpha;
    std::uint64_t sprite_frame;
  };
  for (const Case& c : {Case{34.5F, std::nullopt, 0}, Case{36.0F, 1.0F, 0},
                        Case{75.0F, (0.8F - 0.66F) / -0.34F + 1.0F, 20},
                        Case{84.5F, (49.5F / 50.0F - 0.66F) / -0.34F + 1.0F, 24}}) {
    SummonSlaveEffect effect(kOrbitSpot);
    EXPECT_FALSE(orbit_at(effect, c.frame));
    std::optional<SpriteParticle> smoke;
    for (const auto& s : harness::draws_of<SpriteParticle>(effect)) {
      if (s.sprite == "data/sprite/이팩트/smoke") smoke = s;
    }
    ASSERT_EQ(smoke.has_value(), c.alpha.has_value()) << c.frame;
    if (!smoke) continue;
    EXPECT_NEAR(smoke->color[3], *c.alpha, 1e-5F);
    EXPECT_EQ(smoke->frame, c.sprite_frame);
    EXPECT_EQ(smoke->bucket_flag, 1U);
  }
  SummonSlaveEffect ending(kOrbitSpot);
  EXPECT_TRUE(orbit_at(ending, 85.0F));
}

TEST(BarrierEffect, DomeFadesInAndIsGoneAtFrame15) {
  struct Case {
    float frame;
    float alpha;
  };
  for (const Case& c : {Case{1.5F, 0.5F * 100.0F / 255.0F}, Case{10.0F, 100.0F / 255.0F},
                        Case{12.5F, 0.5F * 100.0F / 255.0F}, Case{15.0F, 0.0F}}) {
    BarrierEffect effect(kOrbitSpot);
    EXPECT_EQ(orbit_at(effect, c.frame), c.frame >= 15.0F);
    const auto domes = harness::draws_of<Sphere>(effect);
    if (c.alpha == 0.0F) {
      EXPECT_TRUE(domes.empty());
      continue;
    }
    ASSERT_EQ(domes.size(), 1U);
    EXPECT_NEAR(domes[0].color[3], c.alpha, 1e-6F) << c.frame;
    EXPECT_EQ(domes[0].radius, 6.75F);
    EXPECT_EQ(domes[0].center[1], kOrbitSpot[1] - 5.0F);
  }
}

TEST(DetectingEffect, MarkWidensAndFades) {
  struct Case {
    float frame;
    float half;
    float alpha;
  };
  for (const Case& c : {Case{0.0F, 3.0F, 1.0F}, Case{28.5F, 9.0F, 1.0F},
                        Case{48.5F, 3.0F + 12.0F * 48.5F / 57.0F, 0.5F}}) {
    DetectingEffect effect(kOrbitSpot);
    EXPECT_FALSE(orbit_at(effect, c.frame));
    const auto marks = harness::draws_of<Texture3D>(effect);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_NEAR(marks[0].half_width, c.half, 1e-4F) << c.frame;
    EXPECT_NEAR(marks[0].color[3], c.alpha, 1e-5F) << c.frame;
  }
  DetectingEffect ending(kOrbitSpot);
  EXPECT_TRUE(orbit_at(ending, 57.0F));
}

}  // namespace
}  // namespace kelvanor::effects::orbit_kinds_test
