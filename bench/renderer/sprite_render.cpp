// The CPU side of drawing a frame's sprites: planning the draws of 2,000
// quad runs written in place (merging neighbours, choosing the pipeline
// slot), as the sprite renderer does before its one upload and its draws.
#include <kelvanor/renderer/sprite.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::renderer::SpriteDrawPlan;
using kelvanor::renderer::SpriteList;

void BM_PlanSpriteDraws2000Batches(benchmark::State& state) {
  SpriteList list;
  const kelvanor::renderer::LayerClip clip;
  for (std::size_t i = 0; i < 2000; ++i) {
    (void)list.add_clip(clip, nullptr, i % 7 == 0);  // a weapon glow now and then
  }
  const SpriteList* lists[] = {&list};
  SpriteDrawPlan plan;
  for (auto _ : state) {
    kelvanor::renderer::plan_sprite_draws(lists, true, false, plan);
    benchmark::DoNotOptimize(plan.draws.data());
  }
}
BENCHMARK(BM_PlanSpriteDraws2000Batches)->Unit(benchmark::kMicrosecond);

}  // namespace
