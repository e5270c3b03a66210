// One frame of 30 casting circles, stepped and drawn: every casting unit on
// a crowded screen shows one (goal: 0.05 ms). And one frame of the casts a
// crowded screen shows together: the circles, 20 agility buffs and 10
// drains (goal: 0.1 ms for the whole set). And one frame of a busy town:
// 20 chemical strikes, 10 guard domes and 20 level auras.
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include "kinds/begin_spell.hpp"
#include "kinds/chemical.hpp"
#include "kinds/energy_drain.hpp"
#include "kinds/guard.hpp"
#include "kinds/sparkle_column.hpp"
#include "kinds/status_up.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using kelvanor::effects::BeginSpellEffect;
using kelvanor::effects::Effect;
using kelvanor::effects::FrameContext;
using kelvanor::models::enums::EffectId;

constexpr int kCircles = 30;
constexpr int kStatusUps = 20;
constexpr int kDrains = 10;

// Circles of a long cast, 20 frames in: every emitter lit and stepping.
std::vector<std::unique_ptr<BeginSpellEffect>> circles_mid_cast() {
  std::vector<std::unique_ptr<BeginSpellEffect>> circles;
  circles.reserve(kCircles);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  for (int i = 0; i < kCircles; ++i) {
    const float x = static_cast<float>(i % 6) * 9.0F;
    const float z = static_cast<float>(i / 6) * 9.0F;
    circles.push_back(std::make_unique<BeginSpellEffect>(kelvanor::effects::Float3{x, -1.0F, z}));
    circles.back()->with_life_ms(3000);
    for (int frame = 0; frame < 20; ++frame) circles.back()->update(warm_up);
  }
  return circles;
}

void BM_ThirtyCastingCirclesStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, circles_mid_cast);
}
BENCHMARK(BM_ThirtyCastingCirclesStepAndDrawOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The circles, with buffs 30 frames in (their streaks rising, the label
// shown) and drains 20 steps in (every strand of their waves swirling).
std::vector<std::unique_ptr<Effect>> casting_screen() {
  std::vector<std::unique_ptr<Effect>> effects;
  for (auto& circle : circles_mid_cast()) effects.push_back(std::move(circle));
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto& agility = *kelvanor::effects::status_up_params(EffectId::Incagility);
  const auto& drain = *kelvanor::effects::drain_params(EffectId::Energydrain3);
  for (int i = 0; i < kStatusUps + kDrains; ++i) {
    const kelvanor::effects::Float3 at{static_cast<float>(i % 6) * 11.0F, -1.0F,
                                       static_cast<float>(i / 6) * 11.0F};
    if (i < kStatusUps) {
      effects.push_back(std::make_unique<kelvanor::effects::StatusUpEffect>(at, agility));
    } else {
      effects.push_back(std::make_unique<kelvanor::effects::DrainEffect>(at, at, drain));
    }
    const int frames = i < kStatusUps ? 30 : 20;
    for (int frame = 0; frame < frames; ++frame) effects.back()->update(warm_up);
  }
  return effects;
}

void BM_CastingScreenCirclesBuffsAndDrainsOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, casting_screen);
}
BENCHMARK(BM_CastingScreenCirclesBuffsAndDrainsOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

constexpr int kChemicals = 20;
constexpr int kGuards = 10;
constexpr int kAuras = 20;

// Strikes 10 steps in (every streak drawn), domes 20 frames in (all 45
// quads) and auras 300 frames in (most sparkles risen into view).
std::vector<std::unique_ptr<Effect>> town_auras_screen() {
  std::vector<std::unique_ptr<Effect>> effects;
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto& strike = *kelvanor::effects::chemical_params(EffectId::Chemical2dash);
  const auto& guard = *kelvanor::effects::guard_params(EffectId::Guard);
  const auto& aura = *kelvanor::effects::sparkle_params(EffectId::Level993);
  for (int i = 0; i < kChemicals + kGuards + kAuras; ++i) {
    const kelvanor::effects::Float3 at{static_cast<float>(i % 8) * 10.0F, -1.0F,
                                       static_cast<float>(i / 8) * 10.0F};
    int frames = 300;
    if (i < kChemicals) {
      const kelvanor::effects::Float3 target{at[0] + 30.0F, at[1], at[2] + 20.0F};
      effects.push_back(std::make_unique<kelvanor::effects::ChemicalEffect>(at, target, strike));
      frames = 10;
    } else if (i < kChemicals + kGuards) {
      effects.push_back(std::make_unique<kelvanor::effects::GuardEffect>(at, guard));
      frames = 20;
    } else {
      effects.push_back(std::make_unique<kelvanor::effects::SparkleColumnEffect>(at, aura));
    }
    for (int frame = 0; frame < frames; ++frame) effects.back()->update(warm_up);
  }
  return effects;
}

void BM_TownChemicalsGuardsAndAurasOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, town_auras_screen);
}
BENCHMARK(BM_TownChemicalsGuardsAndAurasOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
