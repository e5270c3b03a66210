// One frame of 50 green heals with their sparkle, stepped and drawn: the
// runtime's frame budget is shared by hundreds of effects (goal: 0.1 ms).
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/heal.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using kelvanor::effects::EffectDrawList;
using kelvanor::effects::EffectView;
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
  FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  const EffectView view;
  EffectDrawList list;
  std::size_t draws = 0;
  for (auto _ : state) {
    // Only the frame is timed: building and warming the heals is not.
    auto heals = heals_in_full_swing();
    list.clear();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& heal : heals) {
      heal->update(frame);
      heal->collect_draws(list, view);
    }
    benchmark::DoNotOptimize(list.front.data());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    draws = list.front.size();
  }
  state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_FiftyHealsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
