// Items the server adds one message at a time, each at a new index, up to
// the 65,536 indices there are: every add finds its index through the
// container's index, so the time per item (items per second) must not grow
// with how many are held. The item lists replace their group the same way.
// Thrown away one by one, from the first, from the last, always the middle
// one or in a shuffled order, the 65,536 items go in well under a second in
// all: a removal leaves a hole and moves no other item, whichever the
// server picks. Found by its index, an item costs the same whether the
// indices held are neighbours or spread over the whole range.
#include <kelvanor/game/inventory.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

using kelvanor::game::InventoryData;
using kelvanor::game::Item;
using kelvanor::game::NormalItemData;

// The place in the index range of the i-th of `items` items: arg 0 the
// neighbours from -32768 on; 1 spread evenly over the whole range, each
// in a page of the index of its own where there are few.
std::int16_t index_of_item(std::int32_t i, std::int32_t items, bool spread) {
  const std::int32_t step = spread ? 65'536 / items : 1;
  return static_cast<std::int16_t>(i * step - 32768);
}

// Adds `items` items one message at a time.
void add_items_at(InventoryData& inventory, std::int32_t items, bool spread) {
  for (std::int32_t i = 0; i < items; ++i) {
    Item item;
    item.index = index_of_item(i, items, spread);
    item.item_id = 501;
    item.amount = 1;
    inventory.add_item(item);
  }
}

// Args: items, and 0 neighbouring or 1 spread indices.
void ItemsAddedAtNewIndices(benchmark::State& state) {
  const auto items = static_cast<std::int32_t>(state.range(0));
  const bool spread = state.range(1) == 1;
  for (auto _ : state) {
    InventoryData inventory;
    add_items_at(inventory, items, spread);
    benchmark::DoNotOptimize(&inventory.items);
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(ItemsAddedAtNewIndices)
    ->Args({1000, 0})
    ->Args({8192, 0})
    ->Args({65536, 0})
    ->Args({1000, 1})
    ->Args({8192, 1})
    ->Args({65536, 1});

// Args: items held, and 0 neighbouring or 1 spread indices; every held
// index is looked up in turn.
void ItemFoundByIndex(benchmark::State& state) {
  const auto items = static_cast<std::int32_t>(state.range(0));
  const bool spread = state.range(1) == 1;
  InventoryData inventory;
  add_items_at(inventory, items, spread);
  std::int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(inventory.get_item(index_of_item(i, items, spread)));
    i = i + 1 == items ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ItemFoundByIndex)->Args({10000, 0})->Args({10000, 1});

// The order the 65,536 items are thrown away in, as their places when they
// were added: 0 from the first, 1 from the last, 2 always the middle one of
// those left, 3 shuffled.
const std::vector<std::int32_t>& removal_order(std::int64_t order) {
  constexpr std::int32_t kItems = 65'536;
  static const std::array<std::vector<std::int32_t>, 4> orders = [] {
    std::array<std::vector<std::int32_t>, 4> made;
    std::vector<std::int32_t> places(kItems);
    std::iota(places.begin(), places.end(), 0);
    made[0] = places;
    made[1].assign(places.rbegin(), places.rend());
    std::vector<std::int32_t> left = places;
    while (!left.empty()) {
      const auto middle = left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2);
      made[2].push_back(*middle);
      left.erase(middle);
    }
    made[3] = places;
    std::shuffle(made[3].begin(), made[3].end(), std::mt19937(20261231));
    return made;
  }();
  return orders[static_cast<std::size_t>(order)];
}

// Arg: the order (see `removal_order`).
void ItemsRemovedOneByOne(benchmark::State& state) {
  constexpr std::int32_t kItems = 65'536;
  const auto& order = removal_order(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    InventoryData inventory;
    add_items_at(inventory, kItems, false);
    state.ResumeTiming();
    for (const std::int32_t place : order) {
      inventory.update_item_count(static_cast<std::int16_t>(place - 32768), 0);
    }
    benchmark::DoNotOptimize(inventory.items.size());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(ItemsRemovedOneByOne)
    ->ArgName("order")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// An equip answer among 65,536 items, one of them worn at the place: the
// answer touches the items worn there, not the whole inventory. Arg: the
// items held.
void EquipAnswerAmongItems(benchmark::State& state) {
  const auto items = static_cast<std::int32_t>(state.range(0));
  InventoryData inventory;
  add_items_at(inventory, items, false);
  std::int32_t i = 0;
  for (auto _ : state) {
    (void)inventory.apply_equip_result(static_cast<std::int16_t>(i - 32768), 0x0002, 0, true);
    i = i + 1 == items ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EquipAnswerAmongItems)->Arg(1000)->Arg(65536);

void FullItemListReplacesItsGroup(benchmark::State& state) {
  // Up to the longest list of stackable items one message carries (its
  // smallest records are 10 bytes: 6,553 of them).
  const auto records = static_cast<std::int16_t>(state.range(0));
  std::vector<NormalItemData> list(static_cast<std::size_t>(records));
  for (std::int16_t i = 0; i < records; ++i) {
    list[static_cast<std::size_t>(i)].index = i;
    list[static_cast<std::size_t>(i)].item_id = 501;
    list[static_cast<std::size_t>(i)].amount = 1;
  }
  InventoryData inventory;
  for (auto _ : state) {
    benchmark::DoNotOptimize(inventory.apply_normal_items(list, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(FullItemListReplacesItsGroup)->Arg(100)->Arg(6553);

}  // namespace
