// One frame of 30 casting circles, stepped and drawn: every casting unit on
// a crowded screen shows one (goal: 0.05 ms).
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/begin_spell.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::BeginSpellEffect;
using kelvanor::effects::FrameContext;

constexpr int kCircles = 30;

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

}  // namespace
