// One frame of 100 EF_HIT3 spark bursts, stepped and drawn: a crowded fight
// spawns tens of hits a second (goal: 0.15 ms); one of 20 line bundles;
// one of 50 five-bolt EF_SOULSTRIKE volleys, each with four bolts in flight
// (goal: 0.1 ms); one of thrown items, lightning rings and unit links; the
// whole set of a busy fight's hits: those bursts with 50 streak bursts,
// 20 energy domes and 50 critical petal bursts (goal: 0.35 ms); and one of
// 20 cloud projectiles and 5 light spheres.
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include "kinds/attack_energy.hpp"
#include "kinds/cloud_projectile.hpp"
#include "kinds/electric.hpp"
#include "kinds/hit_line.hpp"
#include "kinds/light_sphere.hpp"
#include "kinds/linelink.hpp"
#include "kinds/soul_strike.hpp"
#include "kinds/teihit.hpp"
#include "kinds/throw_item.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

using kelvanor::effects::AttackEnergyEffect;
using kelvanor::effects::CloudProjectileEffect;
using kelvanor::effects::Effect;
using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;
using kelvanor::effects::Hit2Effect;
using kelvanor::effects::HitEffect;
using kelvanor::effects::HitLineEffect;
using kelvanor::effects::LightSphereEffect;
using kelvanor::effects::SoulStrikeEffect;
using kelvanor::effects::TeihitEffect;
using kelvanor::models::enums::EffectId;

constexpr int kHits = 100;

// Hits 5 frames in: both rings up and every spark still flying.
std::vector<std::unique_ptr<HitEffect>> hits_in_flight() {
  std::vector<std::unique_ptr<HitEffect>> hits;
  hits.reserve(kHits);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto& recipe = *kelvanor::effects::hit::hit_recipe(EffectId::Hit3);
  for (int i = 0; i < kHits; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0F;
    const float z = static_cast<float>(i / 10) * 7.0F;
    hits.push_back(
        std::make_unique<HitEffect>(Float3{x - 5.0F, -1.0F, z}, Float3{x, -1.0F, z}, recipe));
    for (int frame = 0; frame < 5; ++frame) hits.back()->update(warm_up);
  }
  return hits;
}

void BM_HundredHit3StepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, hits_in_flight);
}
BENCHMARK(BM_HundredHit3StepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of a fight's thrown and linked effects: 30 items in flight, 10
// lightning rings showing their arcs and 10 links between units (goal:
// 0.2 ms; the rings' jittered arcs take most of it).
std::vector<std::unique_ptr<kelvanor::effects::Effect>> thrown_and_linked() {
  using kelvanor::effects::ElectricEffect;
  using kelvanor::effects::LinelinkEffect;
  using kelvanor::effects::ThrowItemEffect;
  using kelvanor::effects::ThrowItemParams;
  std::vector<std::unique_ptr<kelvanor::effects::Effect>> effects;
  effects.reserve(50);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const ThrowItemParams* item = kelvanor::effects::throw_item_params(EffectId::Throwitem);
  const auto* link = kelvanor::effects::linelink_params(EffectId::Linelink);
  for (int i = 0; i < 50; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0F;
    const float z = static_cast<float>(i / 10) * 7.0F;
    if (i < 30) {
      effects.push_back(
          std::make_unique<ThrowItemEffect>(Float3{x, -1.0F, z}, Float3{x + 20.0F, -1.0F, z + 5.0F},
                                            std::span<const ThrowItemParams>(item, 1)));
    } else if (i < 40) {
      effects.push_back(ElectricEffect::new_ring(Float3{x, -1.0F, z}));
    } else {
      effects.push_back(std::make_unique<LinelinkEffect>(*link, Float3{x, -1.0F, z},
                                                         Float3{x + 15.0F, -1.0F, z}));
    }
    // 30 frames in: items mid-flight with full trails, the rings' first
    // group of arcs showing, the links shot out.
    for (int frame = 0; frame < 30; ++frame) effects.back()->update(warm_up);
  }
  return effects;
}

// Every kind warmed up to where it draws the most: streaks past their
// delays, the domes' funnels up, the petals in flight.
std::vector<std::unique_ptr<Effect>> busy_fight() {
  std::vector<std::unique_ptr<Effect>> effects;
  for (auto& hit : hits_in_flight()) effects.push_back(std::move(hit));
  FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  const auto warm = [&](std::unique_ptr<Effect> effect, int frames) {
    for (int i = 0; i < frames; ++i) effect->update(frame);
    effects.push_back(std::move(effect));
  };
  const auto& streaks = *kelvanor::effects::teihit::teihit_params(EffectId::Teihit1);
  for (int i = 0; i < 50; ++i) {
    const Float3 at{static_cast<float>(i % 10) * 7.0F, -1.0F, static_cast<float>(i / 10) * 7.0F};
    warm(std::make_unique<TeihitEffect>(at, streaks), 40);
    warm(std::make_unique<Hit2Effect>(at), 5);
    if (i < 20) warm(std::make_unique<AttackEnergyEffect>(at), 30);
  }
  return effects;
}

void BM_ThrownItemsArcsAndLinksStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, thrown_and_linked);
}
BENCHMARK(BM_ThrownItemsArcsAndLinksStepAndDrawOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 20 EF_HITLINE7 bundles 20 frames in, every line leaping with its ribbon.
constexpr int kHitLines = 20;

std::vector<std::unique_ptr<HitLineEffect>> hit_lines_leaping() {
  std::vector<std::unique_ptr<HitLineEffect>> lines;
  lines.reserve(kHitLines);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto& params = *kelvanor::effects::hit_line_params(EffectId::Hitline7);
  for (int i = 0; i < kHitLines; ++i) {
    const Float3 at{static_cast<float>(i) * 5.0F, -1.0F, 0.0F};
    lines.push_back(std::make_unique<HitLineEffect>(at, params, Float3{at[0] + 3.0F, -1.0F, 2.0F}));
    for (int frame = 0; frame < 20; ++frame) lines.back()->update(warm_up);
  }
  return lines;
}

void BM_TwentyHitLine7StepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, hit_lines_leaping);
}
BENCHMARK(BM_TwentyHitLine7StepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
constexpr int kVolleys = 50;

// Volleys 50 ticks in: the fifth bolt just made, four flying with full trails.
std::vector<std::unique_ptr<SoulStrikeEffect>> volleys_in_flight() {
  std::vector<std::unique_ptr<SoulStrikeEffect>> volleys;
  volleys.reserve(kVolleys);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  for (int i = 0; i < kVolleys; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0F;
    const float z = static_cast<float>(i / 10) * 7.0F;
    volleys.push_back(std::make_unique<SoulStrikeEffect>(Float3{x, -1.0F, z},
                                                         Float3{x + 40.0F, -1.0F, z + 30.0F}, 5));
    for (int frame = 0; frame < 50; ++frame) volleys.back()->update(warm_up);
  }
  return volleys;
}

void BM_FiftySoulStrikesStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, volleys_in_flight);
}
BENCHMARK(BM_FiftySoulStrikesStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BusyFightHitsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, busy_fight);
}
BENCHMARK(BM_BusyFightHitsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 20 cloud projectiles 20 ticks in, each flying with its full trail: half
// of them ivy leaves leaving sparks, half shield boomerangs.
constexpr int kCloudProjectiles = 20;

std::vector<std::unique_ptr<CloudProjectileEffect>> cloud_projectiles_in_flight() {
  std::vector<std::unique_ptr<CloudProjectileEffect>> clouds;
  clouds.reserve(kCloudProjectiles);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto& ivy = *kelvanor::effects::cloud_projectile_style(EffectId::Alattack2);
  const auto& boomerang = *kelvanor::effects::cloud_projectile_style(EffectId::Shieldboomerang);
  for (int i = 0; i < kCloudProjectiles; ++i) {
    const Float3 from{static_cast<float>(i) * 5.0F, -1.0F, 0.0F};
    const Float3 to{from[0] + 10.0F, -1.0F, 90.0F};
    clouds.push_back(
        std::make_unique<CloudProjectileEffect>(from, to, 0, i % 2 == 0 ? ivy : boomerang));
    for (int tick = 0; tick < 20; ++tick) clouds.back()->update(warm_up);
  }
  return clouds;
}

void BM_TwentyCloudProjectilesStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, cloud_projectiles_in_flight);
}
BENCHMARK(BM_TwentyCloudProjectilesStepAndDrawOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 5 light spheres 30 frames in, all 160 blades of each drawn behind the
// units; the draws counter counts both lists.
constexpr int kLightSpheres = 5;

std::vector<std::unique_ptr<LightSphereEffect>> light_spheres_shining() {
  std::vector<std::unique_ptr<LightSphereEffect>> spheres;
  spheres.reserve(kLightSpheres);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  for (int i = 0; i < kLightSpheres; ++i) {
    spheres.push_back(
        std::make_unique<LightSphereEffect>(Float3{static_cast<float>(i) * 30.0F, -1.0F, 0.0F}));
    for (int frame = 0; frame < 30; ++frame) spheres.back()->update(warm_up);
  }
  return spheres;
}

void BM_FiveLightSpheresStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, light_spheres_shining);
}
BENCHMARK(BM_FiveLightSpheresStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
