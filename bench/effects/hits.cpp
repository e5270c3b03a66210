// One frame of 100 EF_HIT3 spark bursts, stepped and drawn: a crowded fight
// spawns tens of hits a second (goal: 0.15 ms). Then the whole set of a busy
// fight's hits: those bursts with 50 streak bursts, 20 energy domes and
// 50 critical petal bursts (goal: 0.35 ms).
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/attack_energy.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/kinds/teihit.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using kelvanor::effects::AttackEnergyEffect;
using kelvanor::effects::Effect;
using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;
using kelvanor::effects::Hit2Effect;
using kelvanor::effects::HitEffect;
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

void BM_BusyFightHitsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, busy_fight);
}
BENCHMARK(BM_BusyFightHitsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
