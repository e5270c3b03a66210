#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include "kinds/attack_energy.hpp"
#include "kinds/black_devil.hpp"
#include "kinds/bowling_bash.hpp"
#include "kinds/cartrevolution.hpp"
#include "kinds/chookgi.hpp"
#include "kinds/hitdark.hpp"
#include "kinds/pierce.hpp"
#include "kinds/sma.hpp"
#include "kinds/sonicblowhit.hpp"
#include "kinds/soul_breaker.hpp"
#include "kinds/teihit.hpp"
#include "kinds/tripleattack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects::particle_bursts_test {
namespace {

using models::enums::EffectId;

// dt × 60 is exactly 1 in single precision: one step an update.
constexpr float kOneStep = 1.0F / 60.0F;

FrameContext step_of(float dt = kOneStep) { return harness::frame_context(dt); }

Float3 sub(const Float3& a, const Float3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Float3 unit(const Float3& v) {
  const float l = std::sqrt(dot(v, v));
  return {v[0] / l, v[1] / l, v[2] / l};
}
Float3 cross(const Float3& a, const Float3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float longest_petal_life(Float3 at) {
  Hit2Effect probe(at);
  probe.update(step_of(0.0F));
  float longest = 0.0F;
  for (const auto& petal : probe.petals()) longest = std::max(longest, petal.life);
  return longest;
}

TEST(Hit2Effect, MakesEightPetalsOnTheFirstUpdateSeededByXAndZ) {
  Hit2Effect burst(Float3{5.0F, 0.0F, 7.0F});
  EXPECT_TRUE(burst.petals().empty());
  EXPECT_TRUE(harness::draws_of<Billboard>(burst).empty());
  burst.update(step_of());
  ASSERT_EQ(burst.petals().size(), 8U);
  for (std::size_t j = 0; j < 8; ++j) {
    const auto& petal = burst.petals()[j];
    EXPECT_EQ(petal.texture, j % 2 == 0 ? "lens1.tga" : "lens2.tga");
    EXPECT_EQ(petal.direction, static_cast<float>(j) * 0.7853982F);
    EXPECT_LE(std::fabs(petal.rotation - petal.direction), 0.2617994F + 1e-6F);
    EXPECT_GE(petal.life, 10.0F / 60.0F);
    EXPECT_LT(petal.life, 30.0F / 60.0F);
  }
  // Another height at the same x and z bursts alike.
  Hit2Effect higher(Float3{5.0F, -20.0F, 7.0F});
  higher.update(step_of());
  EXPECT_TRUE(std::equal(burst.petals().begin(), burst.petals().end(), higher.petals().begin(),
                         higher.petals().end()));
  Hit2Effect elsewhere(Float3{6.0F, 0.0F, 7.0F});
  elsewhere.update(step_of());
  EXPECT_NE(elsewhere.petals()[0], burst.petals()[0]);
}

// With every petal dead early, the burst stays, drawing nothing, until half
// a second has passed.
TEST(Hit2Effect, LivesHalfASecondEvenWhenItsPetalsDieSooner) {
  std::optional<Float3> quick;
  for (int i = 0; i < 200 && !quick; ++i) {
    const Float3 at{static_cast<float>(i), 0.0F, 3.0F};
    if (longest_petal_life(at) < 0.453125F) quick = at;
  }
  ASSERT_TRUE(quick.has_value());
  Hit2Effect burst(*quick);
  EXPECT_FALSE(burst.update(step_of(0.453125F)));  // 29/64 s
  EXPECT_TRUE(burst.petals().empty());
  EXPECT_TRUE(harness::draws_of<Billboard>(burst).empty());
  EXPECT_TRUE(burst.update(step_of(0.046875F)));  // 0.5 s exactly
}

// Petals 0 and 4 fly up and down the screen, petal 2 to its right; turning
// the camera turns them with it.
TEST(Hit2Effect, PetalsFlyAlongTheScreenAxesOfTheView) {
  const Float3 at{10.0F, 0.0F, 20.0F};
  const Float3 centre{10.0F, -10.0F, 20.0F};
  struct View {
    Float3 eye;
  };
  const View views[] = {{{10.0F, -100.0F, -80.0F}}, {{-90.0F, -100.0F, 20.0F}}};
  std::vector<Float3> first_petal;
  for (const View& v : views) {
    EffectView view;
    view.eye = v.eye;
    view.target = at;
    view.up = {0.0F, -1.0F, 0.0F};
    const Float3 forward = unit(sub(view.target, view.eye));
    const Float3 right = unit(cross(forward, view.up));
    const Float3 up = unit(cross(right, forward));
    Hit2Effect burst(at);
    burst.update(step_of());
    const auto petals = harness::draws_of<Billboard>(burst, view);
    ASSERT_EQ(petals.size(), 8U);
    const Float3 p0 = unit(sub(petals[0].position, centre));
    const Float3 p2 = unit(sub(petals[2].position, centre));
    const Float3 p4 = unit(sub(petals[4].position, centre));
    EXPECT_NEAR(dot(p0, up), 1.0F, 1e-4F);
    EXPECT_NEAR(dot(p4, up), -1.0F, 1e-4F);
    EXPECT_NEAR(dot(p2, right), 1.0F, 1e-4F);
    EXPECT_EQ(petals[0].texture, "lens1.tga");
    EXPECT_EQ(petals[0].blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_EQ(petals[0].color[3], 0.125F * (1.0F - kOneStep / burst.petals()[0].life));
    first_petal.push_back(p0);
  }
  EXPECT_LT(dot(first_petal[0], first_petal[1]), 0.9F);
}

TEST(Hit2Effect, FactoryBuildsItForEfHit2AtTheOrigin) {
  const auto a = factory::make_effect(EffectId::Hit2, endpoints::At{{3.0F, 1.0F, 4.0F}},
                                      std::nullopt, std::nullopt, 500);
  const auto* burst = dynamic_cast<const Hit2Effect*>(a.get());
  ASSERT_NE(burst, nullptr);
  const auto b = factory::make_effect(EffectId::Hit2,
                                      endpoints::Between{{3.0F, 1.0F, 4.0F}, {30.0F, 0.0F, 40.0F}},
                                      1, std::nullopt, std::nullopt);
  ASSERT_NE(dynamic_cast<const Hit2Effect*>(b.get()), nullptr);
  a->update(step_of());
  b->update(step_of());
  EXPECT_EQ(harness::draws_of<Billboard>(*a), harness::draws_of<Billboard>(*b));
}

TEST(HitDarkEffect, RingFlashesForTenFramesAndSparksFlyBothWays) {
  HitDarkEffect dark(Float3{1.0F, 2.0F, 3.0F});
  ASSERT_EQ(dark.sparks().size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& spark = dark.sparks()[i];
    EXPECT_EQ(spark.position, (Float3{1.0F, -1.0F, 3.0F}));
    if (i < 2) {
      EXPECT_GT(spark.direction[2], 0.0F) << i;
      EXPECT_EQ(spark.gravity, 0.0F);
    } else {
      EXPECT_LT(spark.direction[2], 0.0F) << i;
      EXPECT_GT(spark.gravity, 0.0F);
    }
    EXPECT_GE(spark.life, 6.0F);
    EXPECT_LT(spark.life, 30.0F);
  }
  EXPECT_FALSE(dark.update(step_of(0.125F)));  // frame 7.5
  const auto rings = harness::draws_of<Cylinder>(dark);
  ASSERT_EQ(rings.size(), 1U);
  EXPECT_EQ(rings[0].texture, "ring_blue.tga");
  EXPECT_EQ(rings[0].color[3], 0.5F);
  EXPECT_EQ(rings[0].top_alpha, 0.5F);
  EXPECT_EQ(rings[0].tilt_x, -1.5707964F);
  EXPECT_EQ(rings[0].position, (Float3{1.0F, -1.0F, 3.0F}));
  for (const auto& spark : harness::draws_of<SpriteParticle>(dark)) {
    EXPECT_EQ(spark.color[0], 0.078431375F);
    EXPECT_LE(spark.color[3], 0.8F);
  }
  EXPECT_TRUE(dark.update(step_of(0.375F)));  // frame 30: every spark is gone
  EXPECT_TRUE(harness::draws_of<Cylinder>(dark).empty());
}

// The 32 radial streaks wait 25 to 33 steps, four directions' worth of
// consecutive ages each; the unit's purple tint is gone after step 10.
TEST(SoulBreakerEffect, RadialStreaksWaitWhileTheTintComesAndGoes) {
  auto radial = SoulBreakerEffect::new_radial(Float3{4.0F, 0.0F, 6.0F});
  ASSERT_EQ(radial->streaks().size(), 32U);
  for (std::size_t d = 0; d < 8; ++d) {
    const std::int32_t first = radial->streaks()[4 * d].age;
    EXPECT_GE(first, -33);
    EXPECT_LE(first, -28);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& streak = radial->streaks()[4 * d + k];
      EXPECT_EQ(streak.age, first + static_cast<std::int32_t>(k));
      EXPECT_NEAR(streak.angle, static_cast<float>(45 * d) * 0.017453292F, 1e-6F);
      EXPECT_GE(streak.position[1], -10.0F);
      EXPECT_LE(streak.position[1], -6.0F);
    }
  }
  const auto tint = std::array<std::uint8_t, 3>{255, 0, 255};
  EXPECT_EQ(radial->body_tint(), tint);
  for (int step = 1; step <= 26; ++step) {
    radial->update(step_of());
    EXPECT_EQ(radial->body_tint(), step <= 10 ? std::optional(tint) : std::nullopt) << step;
    EXPECT_TRUE(harness::draws_of<Billboard>(*radial).empty()) << step;
  }
}

// The directed streaks start to move on four consecutive steps, the last
// waiting longest, brighten to 90 and fade from their eleventh step.
TEST(SoulBreakerEffect, DirectedStreaksStartOnConsecutiveStepsAndFade) {
  auto directed =
      SoulBreakerEffect::new_directed(Float3{0.0F, 0.0F, 0.0F}, Float3{10.0F, 0.0F, 0.0F});
  ASSERT_EQ(directed->streaks().size(), 4U);
  std::vector<Float3> starts;
  for (std::int32_t k = 0; k < 4; ++k) {
    const auto& streak = directed->streaks()[static_cast<std::size_t>(k)];
    EXPECT_EQ(streak.age, -28 + k);
    EXPECT_LE(std::fabs(streak.angle), 15.0F * 0.017453292F + 1e-6F);
    starts.push_back(streak.position);
  }
  std::vector<int> first_move(4, -1);
  std::vector<float> peak(4, 0.0F);
  for (int step = 1; step <= 40; ++step) {
    directed->update(step_of());
    ASSERT_EQ(directed->streaks().size(), 4U) << step;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& streak = directed->streaks()[k];
      if (first_move[k] < 0 && streak.position != starts[k]) first_move[k] = step;
      if (streak.age == 10) peak[k] = streak.alpha;
      if (streak.age == 11) {
        EXPECT_EQ(streak.alpha, 85.0F) << k;
      }
    }
  }
  EXPECT_EQ(first_move, (std::vector<int>{29, 28, 27, 26}));
  EXPECT_EQ(peak, (std::vector<float>(4, 90.0F)));
  const auto drawn = harness::draws_of<Billboard>(*directed);
  ASSERT_EQ(drawn.size(), 4U);
  EXPECT_EQ(drawn[0].texture, "purpleslash.tga");
  EXPECT_EQ(drawn[0].width, 14.0F);
  EXPECT_NEAR(drawn[0].rotation, 3.1415927F - directed->streaks()[0].angle, 1e-6F);
  int finished_at = -1;
  for (int step = 41; step <= 80 && finished_at < 0; ++step) {
    if (directed->update(step_of())) finished_at = step;
  }
  // The longest waiter moves from step 29 and fades out at its 28th.
  EXPECT_EQ(finished_at, 28 + 28);
}

TEST(TripleAttackEffect, ThirdSetMakesThirtySixStreaksDelayedThirtyTo147Steps) {
  const auto& third = tripleattack::triple_attack_params(EffectId::Tripleattack3);
  EXPECT_EQ(&tripleattack::triple_attack_params(EffectId::Hit1), &third);
  TripleAttackEffect attack(Float3{0.0F, 0.0F, 0.0F}, Float3{0.0F, 0.0F, 20.0F}, third);
  ASSERT_EQ(attack.streaks().size(), 36U);
  for (std::size_t i = 0; i < 36; ++i) {
    const auto& streak = attack.streaks()[i];
    const auto wave = static_cast<std::int32_t>(i / 4);
    EXPECT_LE(streak.age, -30 - wave) << i;
    EXPECT_GE(streak.age, -139 - wave) << i;
    EXPECT_EQ(streak.outer, streak.width);
    // Laid along +z, the direction of the blow.
    EXPECT_NEAR(streak.b[0], streak.a[0], 1e-5F);
    EXPECT_GT(streak.b[2], streak.a[2]);
  }
  int finished_at = -1;
  std::size_t most_strips = 0;
  for (int step = 1; step <= 200 && finished_at < 0; ++step) {
    if (attack.update(step_of())) finished_at = step;
    most_strips = std::max(most_strips, harness::draws_of<LineStrip>(attack).size());
  }
  EXPECT_GT(most_strips, 0U);
  EXPECT_GT(finished_at, 30);
  EXPECT_LE(finished_at, 147 + 80);
}

// The first set: after its delay a streak is two ribbons, the yellow halo
// 0.25 wider than the core, u along the strip.
TEST(TripleAttackEffect, StreaksDrawAHaloAndACoreRibbon) {
  const auto& first = tripleattack::triple_attack_params(EffectId::Tripleattack);
  TripleAttackEffect attack(Float3{0.0F, 0.0F, 0.0F}, Float3{10.0F, 0.0F, 0.0F}, first);
  ASSERT_EQ(attack.streaks().size(), 8U);
  for (int step = 0; step < 30; ++step) attack.update(step_of());
  const auto strips = harness::draws_of<LineStrip>(attack);
  ASSERT_FALSE(strips.empty());
  ASSERT_EQ(strips.size() % 2, 0U);
  const auto& halo = strips[0];
  const auto& core = strips[1];
  EXPECT_EQ(halo.texture, "cloud11.tga");
  EXPECT_EQ(halo.color[2], 0.78431374F);
  EXPECT_EQ(core.color[2], 0.21568628F);
  EXPECT_EQ(halo.width, core.width + 0.25F);
  EXPECT_EQ(core.width, 0.25F);
  EXPECT_EQ(halo.uv_along_v, 1U);
  ASSERT_EQ(halo.points.size(), 2U);
  const float length = halo.points[1][0] - halo.points[0][0];
  EXPECT_GE(length, 20.0F);
  EXPECT_LT(length, 40.0F);
  EXPECT_FLOAT_EQ(halo.uv_scale, 1.0F / length);
  EXPECT_EQ(halo.blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(ChookgiEffect, OrbCountIsCappedAtFiveAndNeverZero) {
  const auto& first = *chookgi::chookgi_params(EffectId::Chookgi);
  const auto& third = *chookgi::chookgi_params(EffectId::Chookgi3);
  struct Row {
    const chookgi::Params* params;
    std::uint8_t count;
    std::vector<float> base_angles;
  };
  const Row rows[] = {
      {&first, 9, {0, 72, 144, 216, 288}},
      {&first, 0, {0}},
      {&first, 2, {0, 72}},
      {&third, 3, {0, 120, 240}},
      {&third, 255, {0, 72, 144, 216, 288}},
  };
  for (const Row& row : rows) {
    const ChookgiEffect orbs(Float3{}, *row.params, row.count);
    std::vector<float> angles;
    for (const auto& orb : orbs.orbs()) angles.push_back(orb.base_angle);
    EXPECT_EQ(angles, row.base_angles) << static_cast<int>(row.count);
  }
  EXPECT_EQ(chookgi::chookgi_params(EffectId::Hit1), nullptr);
  EXPECT_EQ(factory::count_or_default(EffectId::Chookgi2, std::nullopt), 5U);
}

TEST(ChookgiEffect, SeedSaturatesTheMixedPosition) {
  struct Row {
    Float3 at;
    std::uint32_t seed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {{1.0F, 0.0F, 2.0F}, 334U ^ 0x9E3779B9U},           // 262 + 73 = 335, bit 0 cleared
      {{-1.0F, 0.0F, 0.0F}, 0xFFFFFFB6U ^ 0x9E3779B9U},   // -73
      {{1e30F, 0.0F, 0.0F}, 0xFFFFFFFEU ^ 0x9E3779B9U},   // saturates high
      {{-1e30F, 0.0F, 0.0F}, 0x00000000U ^ 0x9E3779B9U},  // saturates low
      {{nan, 0.0F, 0.0F}, 0x9E3779B9U},
  };
  for (const Row& row : rows) EXPECT_EQ(chookgi::orb_seed(row.at), row.seed);
}

TEST(ChookgiEffect, OrbsCircleAboveThePositionAndFollowIt) {
  const auto& params = *chookgi::chookgi_params(EffectId::Chookgi);
  ChookgiEffect orbs(Float3{0.0F, 0.0F, 0.0F}, params, 1);
  EXPECT_TRUE(harness::draws_of<BillboardAnchored>(orbs).empty());
  EXPECT_FALSE(orbs.update(step_of()));
  EXPECT_EQ(orbs.alpha(), 0.003921569F);
  const auto drawn = harness::draws_of<BillboardAnchored>(orbs);
  ASSERT_EQ(drawn.size(), 2U);
  const auto& core = drawn[0];
  const auto& glow = drawn[1];
  EXPECT_EQ(core.color, (Float4{0.0F, 0.0F, 1.0F, 0.003921569F}));
  EXPECT_EQ(glow.color, (Float4{1.0F, 1.0F, 0.0F, 0.003921569F}));
  EXPECT_EQ(core.texture, "thunder_center.bmp");
  EXPECT_NEAR(core.position[1], -15.0F, 1.0F);  // lifted 15, wobbling by up to 1
  EXPECT_EQ(core.depth_anchor[1], 0.0F);
  EXPECT_EQ(core.depth_anchor[0], core.position[0]);
  EXPECT_NEAR(core.width - glow.width, 1.0F * 1.4142135F, 1e-5F);  // half the size of 2
  const float ring = std::hypot(core.position[0], core.position[2]);
  EXPECT_NEAR(ring, 7.0F, 1.5F);

  orbs.set_position({100.0F, 0.0F, 0.0F});
  EXPECT_NEAR(harness::draws_of<BillboardAnchored>(orbs)[0].position[0], core.position[0] + 100.0F,
              1e-3F);
  EXPECT_FALSE(orbs.update(step_of(1000.0F)));
  EXPECT_EQ(orbs.alpha(), 0.78431374F);
}

// Two effects of one kind built at one place draw alike, frame by frame.
TEST(StrikeKinds, TwoEffectsAtOnePlaceDrawAlikeForOneHundredTwentyFrames) {
  const Float3 at{12.5F, -3.0F, 40.25F};
  const Float3 to{30.0F, 0.0F, 15.0F};
  using Make = std::function<std::unique_ptr<Effect>()>;
  const std::vector<std::pair<const char*, Make>> kinds = {
      {"pierce", [&] { return std::make_unique<PierceEffect>(at, to, 4); }},
      {"sonic blow", [&] { return std::make_unique<SonicBlowHitEffect>(at, to); }},
      {"bowling bash", [&] { return std::make_unique<BowlingBashEffect>(at, to); }},
      {"cart revolution", [&] { return std::make_unique<CartRevolutionEffect>(at); }},
      {"half sphere", [&] { return std::make_unique<HalfSphereEffect>(at); }},
      {"attack energy", [&] { return std::make_unique<AttackEnergyEffect>(at); }},
      {"attack energy 2", [&] { return std::make_unique<AttackEnergy2Effect>(at); }},
      {"teihit",
       [&] {
         return std::make_unique<TeihitEffect>(at, *teihit::teihit_params(EffectId::Teihit1));
       }},
      {"teihit 2", [&] { return std::make_unique<TeiHit2Effect>(at, to, 5); }},
      {"sma", [&] { return std::make_unique<SmaEffect>(at, to, false); }},
      {"stin 3", [&] { return std::make_unique<SmaEffect>(at, to, true); }},
      {"sma 2", [&] { return std::make_unique<Sma2Effect>(at); }},
      {"black devil", [&] { return std::make_unique<BlackDevilEffect>(at); }},
      {"hit 2", [&] { return std::make_unique<Hit2Effect>(at); }},
      {"hit dark", [&] { return std::make_unique<HitDarkEffect>(at); }},
      {"soul breaker", [&] { return SoulBreakerEffect::new_directed(at, to); }},
      {"soul breaker 2", [&] { return SoulBreakerEffect::new_radial(at); }},
      {"triple attack",
       [&] {
         return std::make_unique<TripleAttackEffect>(
             at, to, tripleattack::triple_attack_params(EffectId::Tripleattack2));
       }},
      {"chookgi",
       [&] {
         return std::make_unique<ChookgiEffect>(at, *chookgi::chookgi_params(EffectId::Chookgi3),
                                                4);
       }},
  };
  harness::EffectRunOptions options;
  options.view.eye = {0.0F, -120.0F, -100.0F};
  options.view.target = at;
  options.owner_facing = 0.75F;
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    const auto a = make();
    const auto b = make();
    const auto first = harness::run_effect_frames(*a, harness::repeated_dt(120), options);
    const auto second = harness::run_effect_frames(*b, harness::repeated_dt(120), options);
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(first[i].finished, second[i].finished) << i;
      ASSERT_EQ(first[i].draws.front, second[i].draws.front) << i;
      drawn += first[i].draws.front.size();
    }
    EXPECT_GT(drawn, 0U);
  }
}

}  // namespace
}  // namespace kelvanor::effects::particle_bursts_test
