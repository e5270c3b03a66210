// Building every effect identifier once, at one point and between two.
// Construction happens at spawn, a few times a frame; this reports its cost.
#include <kelvanor/effects/factory.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using kelvanor::effects::EffectEndpoints;
using kelvanor::models::enums::EffectId;
namespace endpoints = kelvanor::effects::endpoints;
namespace factory = kelvanor::effects::factory;

void build_every_identifier(benchmark::State& state, const EffectEndpoints& placement) {
  for (auto _ : state) {
    for (std::size_t index = 0; index < EffectId::kCount; ++index) {
      auto effect = factory::make_effect(*EffectId::from_index(index), placement, std::nullopt,
                                         std::nullopt, std::nullopt);
      benchmark::DoNotOptimize(effect.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(EffectId::kCount));
}

void BM_MakeEveryEffectAtOnePoint(benchmark::State& state) {
  build_every_identifier(state, endpoints::At{{10.0F, 0.0F, -4.0F}});
}
BENCHMARK(BM_MakeEveryEffectAtOnePoint);

void BM_MakeEveryEffectBetweenTwoPoints(benchmark::State& state) {
  build_every_identifier(state, endpoints::Between{{10.0F, 0.0F, -4.0F}, {30.0F, 1.0F, 8.0F}});
}
BENCHMARK(BM_MakeEveryEffectBetweenTwoPoints);

}  // namespace
