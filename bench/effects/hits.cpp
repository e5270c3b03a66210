// One frame of 100 EF_HIT3 spark bursts, stepped and drawn: a crowded fight
// spawns tens of hits a second (goal: 0.15 ms); and one of 20 line bundles.
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit_line.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;
using kelvanor::effects::HitEffect;
using kelvanor::effects::HitLineEffect;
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

}  // namespace
