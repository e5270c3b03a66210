// One frame of the effect holder's update with 100 procedural effects on
// ten units and ten sprite bursts of 200 particles each (goal: 0.3 ms), and
// one 0.1 s frame of a burst that repeats every frame (1,000 groups).
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/test_support/fake_effects.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

namespace {

using kelvanor::effects::FrameContext;
using kelvanor::models::enums::EffectId;
using kelvanor::renderer::effect::BurstRng;
using kelvanor::renderer::effect::EffectHolder;
namespace attach = kelvanor::effects::attach;
namespace entry = kelvanor::effects::table::entry;

void BM_UpdateHundredEffectsAndTenBursts(benchmark::State& state) {
  auto source = std::make_shared<kelvanor::test_support::FakeEffectSource>();
  source->add_code_kind(EffectId::Hit1);
  entry::Particle emitter;
  emitter.count = {200, 200};
  emitter.speed = {0.3F, 0.6F};
  emitter.random_direction = true;
  emitter.elevation = {0.0F, 180.0F};
  emitter.wander_mode = 0;
  emitter.wander_jitter = 40.0F;
  emitter.first_wander_delay = {5, 30};
  emitter.wander_period = {5, 15};
  emitter.particle_life = 1.0e9F;
  emitter.spawn_radius = 8.0F;
  emitter.duration_ms = kelvanor::effects::table::kUntilDespawned;
  source->entries[EffectId::Firefly] = emitter;

  EffectHolder holder(source, BurstRng(1));
  kelvanor::effects::EffectQueue queue;
  for (std::uint32_t i = 0; i < 100; ++i) queue.spawn_on(EffectId::Hit1, i % 10);
  for (std::uint32_t i = 0; i < 10; ++i) queue.spawn_on(EffectId::Firefly, i);
  const EffectHolder::PositionLookup position_of =
      [](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    return std::array{static_cast<float>(id), 0.0F, 0.0F};
  };
  const EffectHolder::FacingLookup facing_of = [](std::uint32_t) -> std::optional<float> {
    return 0.5F;
  };
  holder.drain_queue(queue, position_of);
  const FrameContext frame{std::nullopt, std::nullopt, 1.0F / 60.0F};
  for (auto _ : state) {
    holder.update(frame, facing_of, position_of);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateHundredEffectsAndTenBursts)->Unit(benchmark::kMicrosecond);

void BM_RepeatEveryFrameBurstOverATenthOfASecond(benchmark::State& state) {
  entry::Particle emitter;
  emitter.count = {1, 1};
  emitter.particle_life = 1000.0F;
  emitter.repeat_period = 0;
  BurstRng rng(1);
  const auto no_units = [](std::uint32_t) -> std::optional<std::array<float, 3>> {
    return std::nullopt;
  };
  for (auto _ : state) {
    kelvanor::renderer::effect::BurstPayload burst;
    burst.emitter = emitter;
    kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.1F, std::nullopt,
                                             no_units, rng);
    benchmark::DoNotOptimize(burst.particles.data());
  }
}
BENCHMARK(BM_RepeatEveryFrameBurstOverATenthOfASecond)->Unit(benchmark::kMicrosecond);

}  // namespace
