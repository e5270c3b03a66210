// Items the server adds one message at a time, each at a new index, up to
// the 65,536 indices there are: every add finds its index through the
// container's index, so the time per item (items per second) must not grow
// with how many are held. The item lists replace their group the same way.
// Thrown away one by one, from the first or from the last, the 65,536 items
// go in well under a second in all: a removal moves no more than the rows
// after it and renumbers none through the whole index.
#include <kelvanor/game/inventory.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using kelvanor::game::InventoryData;
using kelvanor::game::Item;
using kelvanor::game::NormalItemData;

// Adds `items` items, the i-th at index i - 32768, one message at a time.
void add_items(InventoryData& inventory, std::int32_t items) {
  for (std::int32_t i = 0; i < items; ++i) {
    Item item;
    item.index = static_cast<std::int16_t>(i - 32768);
    item.item_id = 501;
    item.amount = 1;
    inventory.add_item(item);
  }
}

void ItemsAddedAtNewIndices(benchmark::State& state) {
  const auto items = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    InventoryData inventory;
    add_items(inventory, items);
    benchmark::DoNotOptimize(inventory.items.data());
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(ItemsAddedAtNewIndices)->Arg(1000)->Arg(8192)->Arg(65536);

// Arg 0: from the first item on; 1: from the last back.
void ItemsRemovedOneByOne(benchmark::State& state) {
  constexpr std::int32_t kItems = 65'536;
  const bool from_last = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    InventoryData inventory;
    add_items(inventory, kItems);
    state.ResumeTiming();
    for (std::int32_t i = 0; i < kItems; ++i) {
      const std::int32_t place = from_last ? kItems - 1 - i : i;
      inventory.update_item_count(static_cast<std::int16_t>(place - 32768), 0);
    }
    benchmark::DoNotOptimize(inventory.items.size());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(ItemsRemovedOneByOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
