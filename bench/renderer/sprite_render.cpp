// The CPU side of drawing a frame's sprites: counting, concatenating and
// choosing the pipeline slot of 2,000 four-vertex batches, as the sprite
// renderer does before its one upload and its draws.
#include <kelvanor/renderer/sprite.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::renderer::SpriteBatch;
using kelvanor::renderer::SpriteDrawPlan;

void BM_PlanSpriteDraws2000Batches(benchmark::State& state) {
  std::vector<SpriteBatch> batches(2000);
  for (std::size_t i = 0; i < batches.size(); ++i) {
    batches[i].vertices.resize(4);
    batches[i].indices = {0, 1, 2, 0, 2, 3};
    batches[i].additive = i % 7 == 0;  // a weapon glow now and then
  }
  SpriteDrawPlan plan;
  for (auto _ : state) {
    kelvanor::renderer::plan_sprite_draws(batches, true, false, plan);
    benchmark::DoNotOptimize(plan.draws.data());
  }
}
BENCHMARK(BM_PlanSpriteDraws2000Batches)->Unit(benchmark::kMicrosecond);

}  // namespace
