// Times one frame of a set of effects, stepped and drawn as the runtime
// does; building and warming them up is left out of the time.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace kelvanor::effects::bench {

// `make` returns a fresh container of effect pointers, already warmed up.
template <class Make>
void time_one_frame(benchmark::State& state, Make make) {
  FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  const EffectView view;
  EffectDrawList list;
  std::size_t draws = 0;
  for (auto _ : state) {
    auto effects = make();
    list.clear();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& effect : effects) {
      effect->update(frame);
      effect->collect_draws(list, view);
    }
    benchmark::DoNotOptimize(list.front.data());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    draws = list.front.size() + list.behind.size();
  }
  state.counters["draws"] = static_cast<double>(draws);
}

}  // namespace kelvanor::effects::bench
