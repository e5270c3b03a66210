// The network thread converts every received skill id and status icon number;
// these lookups should stay a few nanoseconds and allocation-free.
#include <kelvanor/models/enums/client_effect_icon.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using kelvanor::models::enums::ClientEffectIcon;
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

}  // namespace
