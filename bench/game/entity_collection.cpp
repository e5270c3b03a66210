// The unit collection as the event handling uses it: a unit found by id
// among 10,000, and 10,000 units inserted into an empty collection (copies
// of units made beforehand). Ids are
// consecutive (arg 0) or multiples of 10,273 (arg 1), the bucket count a
// map of 10,000 integer keys settles on: what a server picks to put every
// unit into one bucket of a hash that leaves ids as they are. Lookups go
// through the ids in the order the units came (second arg 0) or in a
// shuffled order (1). Goals, in one run against the collection of plain
// node maps: consecutive ids cost no more than 1.1 times as much, and the
// chosen ids no more than twice the consecutive ones.
#include <kelvanor/game/entity_collection.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace {

using kelvanor::game::Entity;
using kelvanor::game::EntityCollection;
using kelvanor::game::EntityType;

constexpr std::uint32_t kUnits = 10'000;
constexpr std::uint32_t kOneBucketStride = 10'273;

std::vector<std::uint32_t> unit_ids(bool colliding) {
  std::vector<std::uint32_t> ids;
  ids.reserve(kUnits);
  const std::uint32_t stride = colliding ? kOneBucketStride : 1;
  for (std::uint32_t i = 0; i < kUnits; ++i) ids.push_back(100'000 + i * stride);
  return ids;
}

std::vector<Entity> units_of(const std::vector<std::uint32_t>& ids) {
  std::vector<Entity> units;
  units.reserve(ids.size());
  for (std::uint32_t i = 0; i < ids.size(); ++i) {
    units.push_back(Entity::new_(ids[i], EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0,
                                 static_cast<std::uint16_t>(i % 100),
                                 static_cast<std::uint16_t>(i / 100), 0, 150));
  }
  return units;
}

void UnitFoundById(benchmark::State& state) {
  auto ids = unit_ids(state.range(0) == 1);
  EntityCollection collection;
  for (auto& unit : units_of(ids)) collection.insert(std::move(unit));
  if (state.range(1) == 1) std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(collection.get(ids[next]));
    next = next + 1 == ids.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UnitFoundById)->ArgsProduct({{0, 1}, {0, 1}});

// Arg 1 as above; second arg 0: into the collection a map change emptied
// (as the program keeps it), 1: into a new collection.
void UnitsInserted(benchmark::State& state) {
  const auto units = units_of(unit_ids(state.range(0) == 1));
  const bool fresh = state.range(1) == 1;
  EntityCollection kept;
  for (auto _ : state) {
    state.PauseTiming();
    kept.clear();
    std::optional<EntityCollection> made;
    auto& collection = fresh ? made.emplace() : kept;
    state.ResumeTiming();
    for (const auto& unit : units) collection.insert(unit);
    benchmark::DoNotOptimize(collection.get(units.front().id));
    state.PauseTiming();
    made.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(UnitsInserted)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
