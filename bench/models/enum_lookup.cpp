// The network thread converts every received skill id, status icon and effect
// number, and the effect preloading tries every number from 0 to 2999; these
// lookups should stay a few nanoseconds and allocation-free.
#include <kelvanor/models/enums/client_effect_icon.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using kelvanor::models::enums::ClientEffectIcon;
using kelvanor::models::enums::EffectId;
using kelvanor::models::enums::SkillEnum;

void SkillFromId(benchmark::State& state) {
  std::uint32_t id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SkillEnum::try_from_value(id % 10100 + 1).has_value());
    id += 97;
  }
}
BENCHMARK(SkillFromId);

void SkillFromName(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const auto name = SkillEnum::from_index(i % SkillEnum::kCount)->to_name();
    benchmark::DoNotOptimize(SkillEnum::from_name(name).has_value());
    i += 13;
  }
}
BENCHMARK(SkillFromName);

void IconFromValue(benchmark::State& state) {
  std::uint64_t v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClientEffectIcon::try_from_value(v % 1172).has_value());
    v += 31;
  }
}
BENCHMARK(IconFromValue);

void IconFromNameIgnoreCase(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const auto name = ClientEffectIcon::from_index(i % ClientEffectIcon::kCount)->as_str();
    benchmark::DoNotOptimize(ClientEffectIcon::try_from_string_ignore_case(name).has_value());
    i += 7;
  }
}
BENCHMARK(IconFromNameIgnoreCase);

// One pass over the numbers the preloading tries, members and gaps alike.
void EffectFromValueSweep(benchmark::State& state) {
  for (auto _ : state) {
    int found = 0;
    for (std::uint64_t v = 0; v < 3000; ++v) found += EffectId::try_from_value(v) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(EffectFromValueSweep);

void EffectFromStringAll(benchmark::State& state) {
  for (auto _ : state) {
    int found = 0;
    for (std::size_t i = 0; i < EffectId::kCount; ++i) {
      found += EffectId::try_from_string(EffectId::from_index(i)->as_str()) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(EffectId::kCount));
}
BENCHMARK(EffectFromStringAll);

}  // namespace
