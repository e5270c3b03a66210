#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include "kinds/coldhit.hpp"
#include "kinds/slash.hpp"
#include "kinds/spearbmr.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::hit_sparks_test {
namespace {

using models::enums::EffectId;

constexpr float kFrame = 1.0F / 60.0F;

const hit::HitRecipe& recipe_of(EffectId id) {
  const hit::HitRecipe* recipe = hit::hit_recipe(id);
  EXPECT_NE(recipe, nullptr);
  return *recipe;
}

// A recipe of one spark group of `count` sparks and no ring.
struct OneGroupRecipe {
  std::array<hit::SparkParams, 1> sparks;
  hit::HitRecipe recipe{{}, sparks};
};

TEST(HitEffect, RecipesGiveTheirRingsSparksAndHalfSecondLife) {
  struct Row {
    EffectId id;
    std::size_t rings;
    std::size_t sparks;
    const char* texture;
  };
  const Row rows[] = {{EffectId::Hit1, 1, 4, "ring_blue.tga"},
                      {EffectId::Hit3, 2, 8, "lens2.tga"},
                      {EffectId::Hit4, 1, 5, "lens2.tga"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(EffectId(row.id).as_str());
    const hit::HitRecipe& recipe = recipe_of(row.id);
    HitEffect effect({0.0F, 0.0F, 0.0F}, {5.0F, -1.0F, 5.0F}, recipe);
    EXPECT_FLOAT_EQ(effect.life(), 0.5F);
    ASSERT_EQ(effect.rings().size(), row.rings);
    for (std::size_t i = 0; i < row.rings; ++i) {
      EXPECT_EQ(recipe.rings[i].texture, row.texture);
      EXPECT_FLOAT_EQ(recipe.rings[i].tilt, -1.5707964F);
      // Each state starts from its ring's values, with no offset.
      EXPECT_EQ(effect.rings()[i],
                (hit::RingState{
                    recipe.rings[i].height, recipe.rings[i].growth, 0.7F, {0.0F, 0.0F, 0.0F}}));
    }
    EXPECT_FALSE(effect.seeded());
    EXPECT_TRUE(effect.particles().empty());

    // The first update makes every spark, each drawn as a trail of three
    // sprites that all show frame 0 so early.
    effect.update(harness::frame_context(kFrame));
    ASSERT_EQ(effect.particles().size(), row.sparks);
    const auto sprites = harness::draws_of<SpriteParticle>(effect);
    ASSERT_EQ(sprites.size(), 3 * row.sparks);
    for (std::size_t i = 0; i < sprites.size(); i += 3) {
      const hit::Particle& p = effect.particles()[i / 3];
      const float a = 1.0F - p.age / p.life;
      EXPECT_EQ(sprites[i].sprite, "data/sprite/이팩트/particle1");
      EXPECT_EQ(sprites[i].position, p.position);
      EXPECT_EQ(sprites[i + 1].position, p.previous);
      EXPECT_EQ(sprites[i + 2].position, p.before_previous);
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(sprites[i + k].frame, 0U);
        EXPECT_EQ(sprites[i + k].blend, DrawBlend{DrawBlend::Alpha{}});
      }
      EXPECT_FLOAT_EQ(sprites[i].scale, p.size);
      EXPECT_FLOAT_EQ(sprites[i + 1].scale, p.size * 5.0F / 6.0F);
      EXPECT_FLOAT_EQ(sprites[i + 2].scale, p.size * 4.0F / 6.0F);
      EXPECT_FLOAT_EQ(sprites[i].color[3], a);
      EXPECT_FLOAT_EQ(sprites[i + 1].color[3], 2.0F * a / 3.0F);
      EXPECT_FLOAT_EQ(sprites[i + 2].color[3], a / 3.0F);
    }
  }
}

// The rings face away from the attacker: yaw π less the direction from the
// target to the source; a source on the target (or within 0.0001 of it in x
// and z) gives direction 0 and yaw π.
TEST(HitEffect, RingsTurnAwayFromTheSource) {
  struct Row {
    const char* name;
    Float3 source;
    float direction;
  };
  const Float3 target{10.0F, -2.0F, 20.0F};
  const Row rows[] = {
      {"same point", target, 0.0F},
      {"within the tolerance", {10.00005F, 7.0F, 19.99995F}, 0.0F},
      {"from +x", {15.0F, -2.0F, 20.0F}, 1.5707964F},
      {"from -z", {10.0F, -2.0F, 15.0F}, 3.1415927F},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const HitEffect effect(row.source, target, recipe_of(EffectId::Hit1));
    EXPECT_FLOAT_EQ(effect.direction(), row.direction);
    const auto rings = harness::draws_of<Frustum>(effect);
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_FLOAT_EQ(rings[0].tilt_z, 3.1415927F - row.direction);
    EXPECT_FLOAT_EQ(rings[0].tilt_x, -1.5707964F);
  }
}

// Before its first update the effect shows its rings only (the EF_HIT1 ring
// starts 3.5 high, still transparent); the rings then fade in, hold, fade
// out over their second half and vanish at their end frame, rising as they
// go.
TEST(HitEffect, RingsShowBeforeTheSparksAndFadeOverTheirFrames) {
  HitEffect effect(Float3{0.0F, 0.0F, 0.0F}, recipe_of(EffectId::Hit1));
  EffectDrawList before;
  effect.collect_draws(before, {});
  ASSERT_EQ(before.front.size(), 1U);
  const auto& first = std::get<Frustum>(before.front[0]);
  EXPECT_EQ(first.texture, "ring_blue.tga");
  EXPECT_FLOAT_EQ(first.height, 3.5F);
  EXPECT_FLOAT_EQ(first.position[1], -10.0F);
  EXPECT_FLOAT_EQ(first.color[3], 0.0F);

  struct Row {
    float frames;  // total after this row's step
    std::optional<float> alpha;
  };
  const Row rows[] = {{1.5F, 0.5F}, {5.0F, 1.0F}, {7.5F, 0.5F}, {10.0F, std::nullopt}};
  float done = 0.0F;
  float rise = 0.7F;
  float offset = 0.0F;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frames);
    const float k = row.frames - done;
    effect.update(harness::frame_context(k / 60.0F));
    done = row.frames;
    rise += -0.035F * k;
    offset += rise * k;
    EXPECT_NEAR(effect.rings()[0].offset[1], offset, 1e-4F);
    const auto rings = harness::draws_of<Frustum>(effect);
    if (!row.alpha) {
      EXPECT_TRUE(rings.empty());
      continue;
    }
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_NEAR(rings[0].color[3], *row.alpha, 1e-5F);
    EXPECT_FLOAT_EQ(rings[0].top_alpha, 1.0F);
    EXPECT_NEAR(rings[0].position[1], -10.0F + offset, 1e-4F);
  }
}

// One spark worked out by hand: EF_HIT4 at (10, -2, 20), struck in place.
// Seed bits(10) ^ rotl(bits(20), 13) ^ 0x9E3779B9 = 0xDF17718D; its five
// readings are 0.99467307, 0.48609608, 0.34800047, 0.81099559, 0.15483171,
// and the next seed 0x81D8876B reads 0.5072102.
TEST(HitEffect, FirstSparkMatchesItsWorkedOutValues) {
  HitEffect effect(Float3{10.0F, -2.0F, 20.0F}, recipe_of(EffectId::Hit4));
  EXPECT_EQ(effect.rng(), 0xDF17718DU);
  effect.update(harness::frame_context(0.0F));
  // With one spark only, the seed stored after it is the one read for its
  // spawn radius.
  OneGroupRecipe one{{recipe_of(EffectId::Hit4).sparks[0]}};
  one.sparks[0].count = 1;
  HitEffect single(Float3{10.0F, -2.0F, 20.0F}, one.recipe);
  single.update(harness::frame_context(0.0F));
  EXPECT_EQ(single.rng(), 0x81D8876BU);
  ASSERT_EQ(effect.particles().size(), 5U);
  const hit::Particle& p = effect.particles()[0];
  EXPECT_NEAR(p.direction[0], 0.63688463F, 1e-5F);
  EXPECT_NEAR(p.direction[1], 0.02426453F, 1e-5F);
  EXPECT_NEAR(p.direction[2], 0.77057719F, 1e-5F);
  EXPECT_NEAR(p.position[0], 13.839676F, 1e-4F);
  EXPECT_NEAR(p.position[1], -11.853713F, 1e-4F);
  EXPECT_NEAR(p.position[2], 24.645687F, 1e-4F);
  EXPECT_NEAR(p.speed, 54.792025F, 1e-3F);
  EXPECT_NEAR(p.deceleration, -64.613506F, 1e-3F);
  EXPECT_NEAR(p.life, 0.42399824F, 1e-6F);
  EXPECT_NEAR(p.size, 0.75483171F, 1e-6F);
  EXPECT_EQ(p.extra_vertical_speed, 0.0F);
}

// A zero step makes the sparks and moves nothing; a spark loses half its
// speed over its life, and the extra vertical motion of EF_HIT1's second
// group adds to the rest.
TEST(HitEffect, SparksMoveFromTheirStartAndSlowToHalfSpeed) {
  HitEffect effect(Float3{0.0F, 0.0F, 0.0F}, Float3{3.0F, 0.0F, 4.0F}, recipe_of(EffectId::Hit1));
  EXPECT_FALSE(effect.update(harness::frame_context(0.0F)));
  ASSERT_EQ(effect.particles().size(), 4U);
  const std::vector<hit::Particle> start(effect.particles().begin(), effect.particles().end());
  for (const hit::Particle& p : start) {
    EXPECT_EQ(p.position, p.previous);
    EXPECT_EQ(p.position, p.before_previous);
    EXPECT_EQ(p.age, 0.0F);
  }
  EXPECT_EQ(effect.rings()[0].offset[1], 0.0F);

  effect.update(harness::frame_context(0.05F));
  ASSERT_EQ(effect.particles().size(), 4U);  // lives are at least 6 frames
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const hit::Particle& p0 = start[i];
    const hit::Particle& p = effect.particles()[i];
    const float speed = p0.speed + p0.deceleration * 0.05F;
    EXPECT_NEAR(p.speed, speed, 1e-3F);
    EXPECT_EQ(p.previous, p0.position);
    const float extra = i < 2 ? 0.0F : -45.0F + 5.0F * 0.05F;
    EXPECT_FLOAT_EQ(p.extra_vertical_speed, extra);
    EXPECT_NEAR(p.position[0], p0.position[0] + p0.direction[0] * speed * 0.05F, 1e-4F);
    EXPECT_NEAR(p.position[1], p0.position[1] + (p0.direction[1] * speed + extra) * 0.05F, 1e-4F);
    // At its death a spark would move at half its first speed.
    EXPECT_NEAR(p0.speed + p0.deceleration * p0.life, 0.5F * p0.speed, 1e-3F);
  }
}

TEST(HitEffect, EndsOnceItsLifeHasPassedAndEverySparkHasDied) {
  HitEffect effect(Float3{1.0F, 0.0F, 1.0F}, recipe_of(EffectId::Hit3));
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(35));
  const auto end = harness::first_finished_frame(frames);
  ASSERT_TRUE(end);
  EXPECT_GE(*end, 28U);
  EXPECT_LE(*end, 30U);
  EXPECT_TRUE(effect.particles().empty());
  EXPECT_TRUE(frames[*end].draws.front.empty());

  // No rings, no sparks: nothing to live for.
  const hit::HitRecipe empty{};
  HitEffect nothing(Float3{0.0F, 0.0F, 0.0F}, empty);
  EXPECT_EQ(nothing.life(), 0.0F);
  EXPECT_TRUE(nothing.update(harness::frame_context(kFrame)));
}

TEST(HitEffect, FactoryBuildsTheHitsFromOriginToTarget) {
  for (const auto id : {EffectId::Hit1, EffectId::Hit3, EffectId::Hit4}) {
    SCOPED_TRACE(EffectId(id).as_str());
    const auto effect = factory::make_effect(
        id, endpoints::Between{{0.0F, 0.0F, 0.0F}, {0.0F, -1.0F, -6.0F}}, {}, {}, {});
    const auto* hit_effect = dynamic_cast<const HitEffect*>(effect.get());
    ASSERT_NE(hit_effect, nullptr);
    EXPECT_FALSE(effect->is_placeholder());
    EXPECT_EQ(hit_effect->position(), (Float3{0.0F, -1.0F, -6.0F}));
    EXPECT_FLOAT_EQ(hit_effect->direction(), 0.0F);
    EXPECT_EQ(hit_effect->rings().size(), recipe_of(id).rings.size());
  }
  EXPECT_EQ(hit::hit_recipe(EffectId::Hit2), nullptr);
}

// A few spark counts in one group, to see that the spawn follows the
// recipe's count and the trail shows frames n, n - 1 and n - 2.
TEST(HitEffect, TrailFramesFollowTheSparkAge) {
  OneGroupRecipe one{{hit::SparkParams{1, 0, 0, 0, 0, 0, 1, 1, 30, 30, 0, 0, 0, 0, 0, 0}}};
  HitEffect effect(Float3{0.0F, 0.0F, 0.0F}, one.recipe);
  struct Row {
    float age;
    std::array<std::uint64_t, 3> frames;
  };
  // age × 1000 / 66.666664 frames, truncated
  const Row rows[] = {{0.05F, {0, 0, 0}}, {0.1F, {1, 0, 0}}, {0.25F, {3, 2, 1}}};
  float age = 0.0F;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.age);
    effect.update(harness::frame_context(row.age - age));
    age = row.age;
    const auto sprites = harness::draws_of<SpriteParticle>(effect);
    ASSERT_EQ(sprites.size(), 3U);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(sprites[k].frame, row.frames[k]);
  }
}

// --- the cold hit, the thrown spear and the blades ---

TEST(ColdHitEffect, PuffsAndShardsFollowTheFrames) {
  ColdHitEffect effect({1.0F, 0.0F, 2.0F});
  EXPECT_FALSE(effect.update(harness::frame_context(0.0F)));
  EXPECT_TRUE(harness::draws_of<BillboardOnTop>(effect).empty());

  effect.update(harness::frame_context(kFrame));
  const auto draws = harness::draws_of<BillboardOnTop>(effect);
  ASSERT_EQ(draws.size(), 10U);  // the first puff, then nine shards
  EXPECT_EQ(draws[0].texture, "smoke.tga");
  EXPECT_NEAR(draws[0].color[3], 0.8F / 3.0F, 1e-6F);
  EXPECT_NEAR(draws[0].width, 7.0F * 0.24F, 1e-5F);
  EXPECT_NEAR(draws[0].position[0], 1.0F - 0.05580059F, 1e-6F);
  for (std::size_t i = 1; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].texture, "lens1.tga");
    EXPECT_NEAR(draws[i].color[3], 0.78431374F, 1e-6F);
    EXPECT_FLOAT_EQ(draws[i].width, (i - 1) % 3 == 0 ? 1.08F : 0.6F);
  }
  // Shards 0 and 1 worked out by hand at frame 1.
  struct Shard {
    float height, angle, dx, y;
  };
  const Shard shards[] = {{2.7802493F, 0.10801326F, 0.16726987F, -4.5425778F},
                          {2.0204478F, 0.66303677F, 0.73155721F, -3.9367142F}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(draws[1 + i].height, shards[i].height, 1e-4F);
    EXPECT_NEAR(draws[1 + i].rotation, shards[i].angle, 1e-5F);
    EXPECT_NEAR(draws[1 + i].position[0], 1.0F + shards[i].dx, 1e-4F);
    EXPECT_NEAR(draws[1 + i].position[1], shards[i].y, 1e-4F);
    EXPECT_EQ(draws[1 + i].position[2], 2.0F);
  }
}

TEST(ColdHitEffect, AliveAtThirtyThreeFramesAndFinishedJustAfter) {
  ColdHitEffect effect({0.0F, 0.0F, 0.0F});
  EXPECT_FALSE(effect.update(harness::frame_context(33.0F / 60.0F)));
  EXPECT_EQ(effect.elapsed() * 60.0F, 33.0F);
  EXPECT_TRUE(effect.update(harness::frame_context(0.001F)));
}

TEST(SpearBmrEffect, ThrowsFourFadingCopiesAlongItsFlight) {
  SpearBmrEffect effect({0.0F, 0.0F, 0.0F}, {30.0F, 0.0F, 0.0F});
  EXPECT_EQ(effect.from(), (Float3{0.0F, -4.5F, 0.0F}));
  EXPECT_EQ(effect.to(), (Float3{30.0F, -4.5F, 0.0F}));
  effect.update(harness::frame_context(6.0F / 60.0F));
  auto spears = harness::draws_of<SpriteParticle>(effect);
  ASSERT_EQ(spears.size(), 2U);  // copies 0 (t = 6) and 1 (t = 2)
  EXPECT_NEAR(spears[0].position[0], 12.0F, 1e-4F);
  EXPECT_NEAR(spears[0].aim_target[0], -6.0F, 1e-4F);
  EXPECT_EQ(spears[0].frame, 3U);
  EXPECT_EQ(spears[0].aim, 1U);
  EXPECT_EQ(spears[0].sprite, "data/sprite/이팩트/창");
  EXPECT_FLOAT_EQ(spears[1].color[3], 0.7058824F);
  EXPECT_NEAR(spears[1].position[0], 4.0F, 1e-4F);

  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(30));
  const auto end = harness::first_finished_frame(frames);
  ASSERT_TRUE(end);
  // 6 frames, then 21 more reach 27 (one more if the sum falls a hair short).
  EXPECT_GE(*end, 20U);
  EXPECT_LE(*end, 21U);
  EXPECT_FALSE(frames[*end - 1].finished);

  // One endpoint: the spear stays in place, aimed at itself.
  SpearBmrEffect still({5.0F, 1.0F, 5.0F}, {5.0F, 1.0F, 5.0F});
  still.update(harness::frame_context(3.0F / 60.0F));
  spears = harness::draws_of<SpriteParticle>(still);
  ASSERT_EQ(spears.size(), 1U);
  EXPECT_EQ(spears[0].position, (Float3{5.0F, -3.5F, 5.0F}));
  EXPECT_EQ(spears[0].aim_target, spears[0].position);
}

TEST(SlashEffect, StopEffectBladesPeakFromFrameFiveToNineAndFadeByTheEnd) {
  const SlashParams* params = slash_params(EffectId::Stopeffect);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(slash_params(EffectId::Kaizel), nullptr);
  EXPECT_EQ(slash_params(EffectId::Hit1), nullptr);
  struct Row {
    float frame;
    float middle_alpha;  // 0: nothing drawn
  };
  const Row rows[] = {{2.0F, 10.0F / 255.0F},
                      {5.0F, 25.0F / 255.0F},
                      {9.0F, 25.0F / 255.0F},
                      {15.0F, 13.0F / 255.0F},
                      {21.5F, 0.0F}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frame);
    SlashEffect effect({0.0F, 0.0F, 0.0F}, *params);
    const bool finished = effect.update(harness::frame_context(row.frame / 60.0F));
    EXPECT_EQ(finished, row.frame >= 21.5F);
    const auto quads = harness::draws_of<WorldQuad>(effect);
    if (row.middle_alpha == 0.0F) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 24U);  // two start angles, four quarters, three blades
    EXPECT_NEAR(quads[1].color[3], row.middle_alpha, 1e-5F);
    EXPECT_NEAR(quads[0].color[3], row.middle_alpha / 3.0F, 1e-5F);
    EXPECT_EQ(quads[1].blend, DrawBlend{DrawBlend::Additive{}});
    // The middle blade of the first quarter lies along +x from 1 + f to
    // 2f + 3, its outer end raised by min(0.2 f, 2).
    const float f = row.frame;
    EXPECT_NEAR(quads[1].corners[0][0], 1.0F + f, 1e-4F);
    EXPECT_NEAR(quads[1].corners[1][0], 2.0F * f + 3.0F, 1e-4F);
    EXPECT_NEAR(quads[1].corners[2][1], -std::min(0.2F * f, 2.0F), 1e-5F);
    EXPECT_NEAR(quads[1].corners[3][1], -0.2F * std::min(0.2F * f, 2.0F), 1e-5F);
  }
  EXPECT_FLOAT_EQ(SlashEffect({}, *slash_params(EffectId::Kaizel)).end_frame(), 26.5F);
  EXPECT_EQ(super_angel_slash_params().texture, "ring_blue.tga");
}

}  // namespace
}  // namespace kelvanor::effects::hit_sparks_test
