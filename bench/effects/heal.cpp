// One frame of 50 green heals with their sparkle, stepped and drawn: the
// runtime's frame budget is shared by hundreds of effects (goal: 0.1 ms).
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/heal.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::FrameContext;
using kelvanor::effects::HealEffect;
using kelvanor::models::enums::EffectId;

constexpr int kHeals = 50;

// Heals 20 frames in: every ring rising and the sparkles at their fullest.
std::vector<std::unique_ptr<HealEffect>> heals_in_full_swing() {
  std::vector<std::unique_ptr<HealEffect>> heals;
  heals.reserve(kHeals);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  for (int i = 0; i < kHeals; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0F;
    const float z = static_cast<float>(i / 10) * 7.0F;
    heals.push_back(std::make_unique<HealEffect>(kelvanor::effects::Float3{x, -1.0F, z},
                                                 *kelvanor::effects::heal_params(EffectId::Heal)));
    for (int frame = 0; frame < 40; ++frame) heals.back()->update(warm_up);
  }
  return heals;
}

void BM_FiftyHealsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, heals_in_full_swing);
}
BENCHMARK(BM_FiftyHealsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
