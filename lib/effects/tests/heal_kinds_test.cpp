#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include "kinds/damage_number_effect.hpp"
#include "kinds/effect_texture.hpp"
#include "kinds/firstaid.hpp"
#include "kinds/healsp.hpp"
#include "kinds/peong.hpp"
#include "kinds/peong_up.hpp"
#include "kinds/revive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::heal_kinds_test {
namespace {

using models::enums::EffectId;

constexpr Float3 kHealSpot{20.0F, -3.0F, 40.0F};
// 60/64 of a frame, exact in single precision.
constexpr float kSubFrameDt = 1.0F / 64.0F;

FrameContext heal_frame(float dt) {
  FrameContext context;
  context.dt = dt;
  return context;
}

float sin_deg(float degrees) { return std::sin(degrees * 0.017453292F); }

// Updates by 60/64 of a frame until the rings have taken `steps` steps.
void heal_step_to(HealEffect& heal, std::uint32_t steps) {
  while (heal.steps() < steps) heal.update(heal_frame(kSubFrameDt));
}

using harness::draws_of;

TEST(HealEffect, RingsStepOncePerWholeFrameOfTheClock) {
  HealEffect heal(kHealSpot, *heal_params(EffectId::Heal));
  ASSERT_EQ(heal.rings().size(), 2u);
  // One update jumping 30 frames runs 30 steps.
  heal.update(heal_frame(0.5F));
  EXPECT_EQ(heal.steps(), 30u);
  for (const RingSlot& ring : heal.rings()) EXPECT_EQ(ring.age, 30u);
  // Inside the same whole frame: none.
  heal.update(heal_frame(0.5F / 60.0F));
  EXPECT_EQ(heal.steps(), 30u);
  heal.update(heal_frame(0.5F / 60.0F));
  EXPECT_EQ(heal.steps(), 31u);

  // The draws: one upright ring per visible slot, in the set's colour.
  const auto rings = draws_of<RadialRing>(heal);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].texture, "alpha_down.tga");
  EXPECT_EQ(rings[0].center, kHealSpot);
  EXPECT_FLOAT_EQ(rings[0].radius, 4.6F);
  EXPECT_FLOAT_EQ(rings[0].tilt, 90.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(rings[1].start_angle, 180.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(rings[0].sweep, 6.2831855F);
  EXPECT_EQ(rings[0].segments, 20u);
  EXPECT_FLOAT_EQ(rings[0].height, 0.45F);
  EXPECT_EQ(rings[0].height_profile, heal.rings()[0].profile);
  EXPECT_FLOAT_EQ(rings[0].color[1], 230.0F / 255.0F);
  EXPECT_FLOAT_EQ(rings[0].color[3], 75.0F / 255.0F);  // 5/255 a step for 15 steps
  EXPECT_EQ(rings[0].blend, DrawBlend{DrawBlend::Additive{}});
}

TEST(HealEffect, RingModesAndTheSwayingSet) {
  // Mode 0: rising in the wave while c <= 90, the steady wave from 91.
  HealEffect heal(kHealSpot, *heal_params(EffectId::Heal));
  const auto wave = [](float g, float u, float t, std::size_t j) {
    return g * 0.25F * sin_deg(std::fmod(34.0F * static_cast<float>(j) + u * t, 360.0F)) +
           g * 0.75F;
  };
  heal_step_to(heal, 30);
  for (std::size_t j = 0; j < 21; j += 5) {
    EXPECT_NEAR(heal.rings()[0].profile[j], wave(40.0F, 4.0F, 30.0F, j) * sin_deg(30.0F), 1e-4F);
  }
  heal_step_to(heal, 91);
  for (std::size_t j = 0; j < 21; j += 5) {
    EXPECT_NEAR(heal.rings()[0].profile[j], wave(40.0F, 4.0F, 91.0F, j), 1e-4F);
    EXPECT_NEAR(heal.rings()[1].profile[j], wave(40.0F, 3.0F, 91.0F, j), 1e-4F);
  }
  // Fading from step 60 by 2/255 a step.
  EXPECT_NEAR(heal.rings()[0].alpha, (75.0F - 2.0F * 32.0F) / 255.0F, 1e-5F);

  // Mode 2 (the entry): a flash of sin(4t) until step 45, flat after, and
  // no fade within its life.
  HealEffect entry(kHealSpot, *heal_params(EffectId::Entry2));
  heal_step_to(entry, 10);
  EXPECT_NEAR(entry.rings()[0].profile[3], sin_deg(40.0F) * 30.0F, 1e-4F);
  EXPECT_FLOAT_EQ(entry.rings()[0].start_deg, 40.0F);   // 4 degrees a step
  EXPECT_FLOAT_EQ(entry.rings()[1].start_deg, 140.0F);  // 5
  EXPECT_FLOAT_EQ(entry.rings()[2].start_deg, 220.0F);  // slot + 2
  heal_step_to(entry, 45);
  EXPECT_NEAR(entry.rings()[0].profile[0], std::max(sin_deg(180.0F) * 30.0F, 0.0F), 1e-4F);
  heal_step_to(entry, 46);
  for (const RingSlot& ring : entry.rings()) {
    for (const float h : ring.profile) EXPECT_EQ(h, 0.0F);
  }
  bool finished = false;
  while (!finished) finished = entry.update(heal_frame(kSubFrameDt));
  EXPECT_GE(entry.steps(), 48u);
  for (const RingSlot& ring : entry.rings()) EXPECT_FLOAT_EQ(ring.alpha, 45.0F / 255.0F);

  // The swaying set starts visible and fades only from step 68.
  HealEffect teleport(kHealSpot, *heal_params(EffectId::Teleportation2));
  const auto visible = draws_of<RadialRing>(teleport);
  ASSERT_EQ(visible.size(), 4u);
  const float starts[] = {100.0F, 80.0F, 60.0F, 40.0F};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(visible[i].color[3], starts[i] / 255.0F);
  heal_step_to(teleport, 67);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(teleport.rings()[i].alpha, starts[i] / 255.0F);
  }
  heal_step_to(teleport, 68);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(teleport.rings()[i].alpha, (starts[i] - 1.0F) / 255.0F, 1e-6F);
  }
  // The swell: A = sin(2t) × height, rippled by 0.3 × E × sin(9j).
  const RingSlot& ring = teleport.rings()[2];
  const float a = sin_deg(136.0F) * 70.0F;
  const float e = sin_deg(std::fmod(180.0F + 3.0F * 68.0F, 360.0F));
  EXPECT_NEAR(ring.profile[5], std::max(a + a * 0.3F * e * sin_deg(45.0F), 0.0F), 1e-3F);
  EXPECT_FLOAT_EQ(ring.start_deg, std::fmod(180.0F + 68.0F * 3.0F, 360.0F));
  heal_step_to(teleport, 90);
  EXPECT_NEAR(teleport.rings()[3].alpha, (40.0F - 22.0F - 10.0F) / 255.0F, 1e-5F);
}

TEST(HealEffect, GreenHealSparkleSpawnsFiftyTwoMotesAndOutlivesTheRings) {
  HealEffect heal(kHealSpot, *heal_params(EffectId::Heal));
  ASSERT_NE(heal.sparkle(), nullptr);
  EXPECT_EQ(heal_params(EffectId::Absorbspirits)->sparkle, nullptr);
  std::size_t most = 0;
  while (heal.sparkle()->steps() < 60) {
    heal.update(heal_frame(kSubFrameDt));
    const std::uint32_t n = heal.sparkle()->steps();
    const std::size_t alive = heal.sparkle()->particles().size();
    most = std::max(most, alive);
    if (n >= 1 && n <= 49) {
      EXPECT_EQ(alive, 4u * ((n - 1) / 4 + 1)) << n;
    }
  }
  EXPECT_EQ(most, 52u);
  // The motes are discs of twice their size across, rising.
  const auto discs = draws_of<BillboardDisc>(heal);
  ASSERT_FALSE(discs.empty());
  const ParticleUpMote& mote = heal.sparkle()->particles().back();
  const BillboardDisc& last = discs.back();
  EXPECT_FLOAT_EQ(last.radius, 2.0F * mote.size);
  EXPECT_FLOAT_EQ(last.radius_copy, 2.0F * mote.size);
  EXPECT_EQ(last.texture, "pok1.tga");
  EXPECT_EQ(last.segments, 20u);
  EXPECT_FLOAT_EQ(last.color[0], 220.0F / 255.0F);
  EXPECT_LT(mote.position[1], kHealSpot[1]);

  // Past the heal's life the sparkle still steps while its owner updates it.
  bool finished = false;
  while (!finished) finished = heal.update(heal_frame(kSubFrameDt));
  const std::uint32_t at_end = heal.sparkle()->steps();
  heal.update(heal_frame(0.1F));
  EXPECT_GT(heal.sparkle()->steps(), at_end);

  // Heals kept in a vector (as an embedding kind keeps them) step on
  // unchanged when the vector grows.
  std::vector<HealEffect> kept;
  kept.emplace_back(kHealSpot, *heal_params(EffectId::Heal));
  kept[0].update(heal_frame(0.25F));
  for (int i = 0; i < 8; ++i) kept.emplace_back(kHealSpot, *heal_params(EffectId::Heal));
  HealEffect alone(kHealSpot, *heal_params(EffectId::Heal));
  alone.update(heal_frame(0.25F));
  kept[0].update(heal_frame(0.25F));
  alone.update(heal_frame(0.25F));
  EffectDrawList kept_draws;
  EffectDrawList alone_draws;
  kept[0].collect_draws(kept_draws, EffectView{});
  alone.collect_draws(alone_draws, EffectView{});
  EXPECT_EQ(kept_draws.front, alone_draws.front);
  EXPECT_FALSE(kept_draws.front.empty());

  // Moving the heal moves the sparkle's motes with it.
  HealEffect moved(kHealSpot, *heal_params(EffectId::Heal2));
  heal_step_to(moved, 5);
  const Float3 before = moved.sparkle()->particles()[0].position;
  moved.set_position({kHealSpot[0] + 2.0F, kHealSpot[1], kHealSpot[2] - 1.0F});
  const Float3 after = moved.sparkle()->particles()[0].position;
  EXPECT_FLOAT_EQ(after[0], before[0] + 2.0F);
  EXPECT_FLOAT_EQ(after[2], before[2] - 1.0F);
  EXPECT_EQ(draws_of<RadialRing>(moved).at(0).center[0], kHealSpot[0] + 2.0F);
}

TEST(ParticleUpEffect, HeldCopiesAndWaitingSand) {
  ParticleUpEffect hated(*particle_up_params(EffectId::Hated), kHealSpot);
  // step -> alpha of the two copies (0: none)
  const std::pair<std::uint32_t, float> copies[] = {
      {0, 0.0F},     {10, 150.0F},  {11, 160.0F}, {20, 160.0F}, {25, 130.0F},
      {150, 130.0F}, {151, 135.0F}, {170, 75.0F}, {175, 0.0F},  {200, 0.0F}};
  std::size_t next = 0;
  bool finished = false;
  for (int guard = 0; guard < 400 && next < std::size(copies); ++guard) {
    if (hated.steps() == copies[next].first) {
      const auto body = hated.body_copies();
      if (copies[next].second == 0.0F) {
        EXPECT_FALSE(body.has_value()) << hated.steps();
      } else {
        ASSERT_TRUE(body.has_value()) << hated.steps();
        ASSERT_EQ(body->size(), 2u);
        EXPECT_FLOAT_EQ((*body)[0].alpha, copies[next].second / 255.0F) << hated.steps();
        EXPECT_EQ((*body)[0], (*body)[1]);
        EXPECT_EQ((*body)[0].color, (std::array<std::uint8_t, 3>{5, 5, 255}));
        EXPECT_EQ((*body)[0].additive, 1);
        EXPECT_EQ((*body)[0].behind, 0);
      }
      ++next;
    }
    if (hated.steps() < 176) {
      EXPECT_FALSE(finished) << hated.steps();
    }
    finished = hated.update(heal_frame(kSubFrameDt));
  }
  EXPECT_EQ(next, std::size(copies));
  EXPECT_TRUE(finished);
  // Without hold: no copies.
  const ParticleUpEffect plain(*particle_up_params(EffectId::Hated2), kHealSpot);
  EXPECT_FALSE(plain.body_copies().has_value());

  // The sand spawns its 80 motes at step 0 only, each waiting up to 10 steps.
  ParticleUpEffect sand(*particle_up_params(EffectId::Sprinklesand), kHealSpot);
  sand.update(heal_frame(1.0F / 60.0F + 1e-4F));
  ASSERT_EQ(sand.steps(), 1u);
  ASSERT_EQ(sand.particles().size(), 80u);
  for (const ParticleUpMote& mote : sand.particles()) {
    EXPECT_GE(mote.age, -9);
    EXPECT_LE(mote.age, 0);
    EXPECT_EQ(mote.alpha, 0.0F);
    EXPECT_EQ(mote.position[1], kHealSpot[1] - 6.0F);
    EXPECT_LE(std::abs(mote.position[0] - kHealSpot[0]), 4.0F);
  }
  sand.update(heal_frame(0.5F));
  EXPECT_LE(sand.particles().size(), 80u);
}

TEST(HealSpEffect, FiftyOneSparksAndTheEndAtFrame130) {
  // Exactly two frames per update.
  const float dt = 1.0F / 30.0F;
  HealSpEffect fountain(kHealSpot);
  std::size_t spawned = 0;
  std::optional<int> finished_at;
  for (int i = 0; i < 70; ++i) {
    const bool finished = fountain.update(heal_frame(dt));
    if (finished && !finished_at) finished_at = i;
    for (const HealSpSpark& spark : fountain.sparks()) spawned += spark.age == 2.0F ? 1 : 0;
    const float elapsed = 2.0F * static_cast<float>(i + 1);
    const auto columns = draws_of<Cylinder>(fountain);
    if (elapsed == 30.0F || elapsed == 90.0F) {
      ASSERT_EQ(columns.size(), 3u);
      const float fade = elapsed == 90.0F ? 0.5F : 1.0F;
      EXPECT_FLOAT_EQ(columns[2].color[3], 64.0F / 255.0F * fade);
      EXPECT_FLOAT_EQ(columns[2].top_alpha, 64.0F / 255.0F * fade);
      EXPECT_FLOAT_EQ(columns[0].bottom_radius, 2.5F);
      EXPECT_FLOAT_EQ(columns[0].height, 32.0F);
      EXPECT_EQ(columns[0].segments, 24u);
      EXPECT_FLOAT_EQ(columns[0].start_angle, 5.0F * elapsed * 0.017453292F);
    }
    if (elapsed > 100.0F) {
      EXPECT_TRUE(columns.empty());
    }
  }
  EXPECT_EQ(spawned, 51u);
  EXPECT_EQ(finished_at, std::optional<int>{64});  // frame 130

  // A spark falls back towards its circle: it starts 5.5 out and rising.
  HealSpEffect one(kHealSpot);
  one.update(heal_frame(dt));
  const HealSpSpark& spark = one.sparks()[0];
  EXPECT_NEAR(std::hypot(spark.offset[0], spark.offset[2]), 5.5F, 1e-4F);
  EXPECT_LT(spark.offset[1], 0.0F);
  const auto sprites = draws_of<SpriteParticle>(one);
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].sprite, "data/sprite/이팩트/particle2");
  EXPECT_FLOAT_EQ(sprites[0].scale, 0.55F);
  // It follows its unit.
  one.set_position({0.0F, 0.0F, 0.0F});
  EXPECT_EQ(one.sparks()[0].origin, (Float3{0.0F, 0.0F, 0.0F}));
}

TEST(ReviveEffect, AtMostThreeRingsThenTwentyFiveEmptyFrames) {
  ReviveEffect revive(kHealSpot);
  std::size_t most = 0;
  std::optional<int> finished_at;
  for (int i = 0; i < 230; ++i) {
    const bool finished = revive.update(heal_frame(kSubFrameDt));
    if (finished && !finished_at) finished_at = i;
    const float now = 0.9375F * static_cast<float>(i + 1);
    const auto rings = draws_of<Cylinder>(revive);
    most = std::max(most, rings.size());
    if (now >= 185.0F) {
      EXPECT_TRUE(rings.empty()) << now;
    } else {
      EXPECT_FALSE(rings.empty()) << now;
    }
    for (const Cylinder& ring : rings) {
      EXPECT_EQ(ring.texture, "ring_yellow.tga");
      EXPECT_EQ(ring.color[3], ring.top_alpha);
      EXPECT_FLOAT_EQ(ring.height, 7.5F);
      EXPECT_EQ(ring.blend, DrawBlend{DrawBlend::Alpha{}});
    }
    if (i == 0) {
      ASSERT_EQ(rings.size(), 1u);
      EXPECT_FLOAT_EQ(rings[0].top_radius, 11.0F);
      EXPECT_FLOAT_EQ(rings[0].color[3], 240.0F / 255.0F);
    }
  }
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(finished_at, std::optional<int>{223});  // 224 × 60/64 = 210 frames
}

TEST(FirstaidEffect, FadesInHoldsAndFadesOut) {
  FirstaidEffect star(kHealSpot);
  EXPECT_TRUE(draws_of<Billboard>(star).empty());
  const auto frames = harness::run_effect_frames(star, harness::repeated_dt(100, 1.0F / 30.0F));
  // 4/255 a frame, to 80/255 within 20 frames; fading by 1/255 a frame
  // after frame 100; ends at frame 180.
  const auto alpha_at = [&](std::size_t i) {
    return std::get<Billboard>(frames[i].draws.front.at(0)).color[3];
  };
  EXPECT_NEAR(alpha_at(0), 8.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(alpha_at(9), 80.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(alpha_at(49), 80.0F / 255.0F, 1e-6F);
  EXPECT_NEAR(alpha_at(59), 60.0F / 255.0F, 1e-5F);
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{89});
  const auto& draw = std::get<Billboard>(frames[0].draws.front.at(0));
  EXPECT_EQ(draw.texture, "pikapika2.bmp");
  EXPECT_EQ(draw.position, (Float3{kHealSpot[0], kHealSpot[1] - 12.0F, kHealSpot[2]}));
  EXPECT_GE(draw.width, 14.142136F * 0.95F);
  EXPECT_LE(draw.width, 14.142136F * 1.05F);
}

// Builders of one effect of each kind at a spot.
std::vector<std::function<std::unique_ptr<Effect>(Float3)>> heal_kind_builders() {
  const auto by_id = [](EffectId id) {
    return [id](Float3 at) {
      return factory::make_effect(id, endpoints::At{at}, std::nullopt, std::nullopt, std::nullopt);
    };
  };
  return {
      by_id(EffectId::Heal),
      by_id(EffectId::Teleportation2),
      by_id(EffectId::Hated),
      by_id(EffectId::Sprinklesand),
      by_id(EffectId::Healsp),
      by_id(EffectId::Revive),
      by_id(EffectId::Firstaid),
      [](Float3) {
        return std::make_unique<DamageNumberEffect>(*damage_number_color(EffectId::PinkNumber));
      },
      [](Float3 at) { return std::make_unique<EffectTextureEffect>(kHitTextureMark, at); },
      [](Float3 at) { return std::make_unique<PeongEffect>(at); },
      [](Float3 at) { return std::make_unique<PeongUpEffect>(at, kStormKickMotes); },
  };
}

bool same_draws(const EffectDrawList& a, const EffectDrawList& b) {
  return a.front == b.front && a.behind == b.behind;
}

TEST(HealAndHitBurstKinds, TwoEffectsAtOneSpotDrawAlike) {
  for (const auto& build : heal_kind_builders()) {
    const auto a = build(kHealSpot);
    const auto b = build(kHealSpot);
    const auto fa = harness::run_effect_frames(*a, harness::repeated_dt(120));
    const auto fb = harness::run_effect_frames(*b, harness::repeated_dt(120));
    bool drew = false;
    for (std::size_t i = 0; i < fa.size(); ++i) {
      EXPECT_TRUE(same_draws(fa[i].draws, fb[i].draws)) << i;
      EXPECT_EQ(fa[i].finished, fb[i].finished);
      EXPECT_EQ(fa[i].body_copies, fb[i].body_copies);
      drew = drew || !fa[i].draws.front.empty() || fa[i].number.has_value();
    }
    EXPECT_TRUE(drew);
  }
}

TEST(HealAndHitBurstKinds, StepCountingKindsTakeTheSameStepsFromOneLongFrame) {
  // Kinds that count whole frames of their clock, or take ticks from an
  // accumulator: four frames of 1/64 s and one of 4/64 s give one state.
  const std::function<std::unique_ptr<Effect>(Float3)> builders[] = {
      [](Float3 at) { return std::make_unique<HealEffect>(at, *heal_params(EffectId::Heal)); },
      [](Float3 at) { return std::make_unique<HealEffect>(at, *heal_params(EffectId::Entry2)); },
      [](Float3 at) {
        return std::make_unique<ParticleUpEffect>(*particle_up_params(EffectId::Hptime), at);
      },
      [](Float3 at) { return std::make_unique<EffectTextureEffect>(kHitTextureMark, at); },
      [](Float3 at) { return std::make_unique<PeongEffect>(at); },
      [](Float3 at) { return std::make_unique<PeongUpEffect>(at, kStormKickMotes); },
  };
  for (std::size_t k = 0; k < std::size(builders); ++k) {
    const auto short_frames = builders[k](kHealSpot);
    const auto long_frames = builders[k](kHealSpot);
    for (int round = 0; round < 40; ++round) {
      for (int i = 0; i < 4; ++i) short_frames->update(heal_frame(kSubFrameDt));
      long_frames->update(heal_frame(4.0F * kSubFrameDt));
      EffectDrawList a;
      EffectDrawList b;
      short_frames->collect_draws(a, EffectView{});
      long_frames->collect_draws(b, EffectView{});
      ASSERT_TRUE(same_draws(a, b)) << "kind " << k << " round " << round;
    }
  }
}

}  // namespace
}  // namespace kelvanor::effects::heal_kinds_test
