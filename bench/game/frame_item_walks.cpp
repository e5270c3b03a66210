// What the frame asks of the item lists whatever they hold: the makers'
// names it asks the server for, and the items the hotkey bar shows (the
// first item of each hotkey's item id). A normal inventory (100 items, a
// few made by a player whose name is known) against 65,536 items in each
// of the inventory, the cart and the storage, every one made by a player
// (names known, or never answered): a frame costs the same, however many
// items the server sent, once nothing changes.
#include <kelvanor/game/character.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

using kelvanor::game::Character;
using kelvanor::game::Item;
using kelvanor::game::ItemList;
using kelvanor::models::enums::ItemType;

Item item_at(std::int32_t index, std::uint16_t item_id, std::uint32_t maker) {
  Item item;
  item.index = static_cast<std::int16_t>(index);
  item.item_id = item_id;
  item.amount = 1;
  item.item_type = maker != 0 ? ItemType::Weapon : ItemType::Healing;
  if (maker != 0) {
    item.cards = {255, 0, static_cast<std::uint16_t>(maker & 0xFFFFU),
                  static_cast<std::uint16_t>(maker >> 16U)};
  }
  return item;
}

// Arg 0: 100 items in the inventory, every tenth made by one of three
// players; 1: 65,536 items in the inventory, the cart and the storage, each
// made by one of 1,000 players; 2: the same, whose names never come.
void fill(Character& character, std::int64_t kind) {
  if (kind == 0) {
    for (std::int32_t i = 0; i < 100; ++i) {
      const std::uint32_t maker = i % 10 == 0 ? 1 + static_cast<std::uint32_t>(i % 3) : 0;
      (void)character.inventory.items.append(
          item_at(i, static_cast<std::uint16_t>(501 + i), maker));
    }
    return;
  }
  for (ItemList* list :
       {&character.inventory.items, &character.cart.items, &character.storage.items}) {
    for (std::int32_t i = 0; i < 65'536; ++i) {
      (void)list->append(item_at(i - 32768, static_cast<std::uint16_t>(1000 + i % 5000),
                                 1 + static_cast<std::uint32_t>(i % 1000)));
    }
  }
}

// One frame's name requests, 16 ms after the last. Arg: as `fill`.
void ProducerNamesAFrame(benchmark::State& state) {
  Character character;
  fill(character, state.range(0));
  std::uint64_t now = 1000;
  const auto first = character.pending_producer_names(now);
  if (state.range(0) != 2) {
    for (const auto maker : first) character.name_cache.insert(maker, "Ana");
  }
  for (auto _ : state) {
    now += 16;
    benchmark::DoNotOptimize(character.pending_producer_names(now));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProducerNamesAFrame)->ArgName("held")->Arg(0)->Arg(1)->Arg(2);

// The item hotkeys of one frame: 9 item ids looked up in the inventory.
// Arg 0: the normal inventory, the 9 ids held along it; 1: 65,536 items,
// 9 ids none holds (the whole list for a walk); 2: 65,536 items of one id,
// the first 65,000 taken away from the front.
void HotkeyItemsAFrame(benchmark::State& state) {
  Character character;
  std::array<std::uint16_t, 9> hotkeys{};
  if (state.range(0) == 0) {
    fill(character, 0);
    for (std::size_t i = 0; i < hotkeys.size(); ++i) {
      hotkeys[i] = static_cast<std::uint16_t>(501 + 11 * i);
    }
  } else if (state.range(0) == 1) {
    fill(character, 1);
    for (std::size_t i = 0; i < hotkeys.size(); ++i) {
      hotkeys[i] = static_cast<std::uint16_t>(9000 + i);
    }
  } else {
    for (std::int32_t i = 0; i < 65'536; ++i)
      character.inventory.add_item(item_at(i - 32768, 501, 0));
    for (std::int32_t i = 0; i < 65'000; ++i) {
      character.inventory.update_item_count(static_cast<std::int16_t>(i - 32768), 0);
    }
    hotkeys.fill(501);
  }
  for (auto _ : state) {
    for (const std::uint16_t id : hotkeys) {
      benchmark::DoNotOptimize(character.inventory.find_by_item_id(id));
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HotkeyItemsAFrame)->ArgName("held")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
