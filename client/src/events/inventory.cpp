#include "events/inventory.hpp"
#include "events/table_words.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/item_pickup_notification.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace events::inventory {

namespace {

namespace ev = game::event;
using models::enums::EffectId;

auto& inventory_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::inventory");
  return logger;
}

// The mercenary's own potions show their effect over the mercenary.
constexpr std::uint16_t kMercenaryPotions[] = {12184, 12185, 12241, 12242, 12243};

struct EffectRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  EffectId effect = EffectId::Hit1;
};

std::optional<std::uint16_t> parse_id(std::string_view text) {
  std::uint16_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// The table's rows as sorted id ranges; a malformed entry is logged and
// left out.
std::vector<EffectRange> build_ranges() {
  std::vector<EffectRange> ranges;
  for (const auto row : item_use_effect_rows()) {
    const auto words = table_words(row);
    if (words.empty()) continue;
    const auto effect = EffectId::try_from_string(words.front());
    if (!effect) {
      inventory_log()->error("Item-use effect table: unknown effect {}", words.front());
      continue;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
      const auto dash = words[i].find('-');
      const auto first = parse_id(words[i].substr(0, dash));
      const auto last =
          dash == std::string_view::npos ? first : parse_id(words[i].substr(dash + 1));
      if (!first || !last || *last < *first) {
        inventory_log()->error("Item-use effect table: bad item id {}", words[i]);
        continue;
      }
      ranges.push_back({*first, *last, *effect});
    }
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const EffectRange& a, const EffectRange& b) { return a.first < b.first; });
  return ranges;
}

}  // namespace

std::optional<EffectId> item_use_effect(std::uint16_t item_id) {
  static const std::vector<EffectRange> ranges = build_ranges();
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), item_id,
                       [](std::uint16_t id, const EffectRange& range) { return id < range.first; });
  if (after == ranges.begin()) return std::nullopt;
  const auto& range = *std::prev(after);
  if (item_id > range.last) return std::nullopt;
  return range.effect;
}

void preload_item_icon(App& app, const game::Item* item) {
  if (item == nullptr) return;
  if (auto path = item->icon_path()) app.preload_item_icons({std::move(*path)});
}

void on_items_received(App& app, EventLoop& /*loop*/, const ev::InventoryItemsReceived& p) {
  auto& state = app.game.game_state;
  app.preload_item_icons(state.character.inventory.apply_normal_items(p.items, &state.tables));
}

void on_equipment_received(App& app, EventLoop& /*loop*/, const ev::InventoryEquipmentReceived& p) {
  auto& state = app.game.game_state;
  auto& character = state.character;
  app.preload_item_icons(character.inventory.apply_equipment_items(p.items, &state.tables));
  auto& units = state.world.entities;
  const auto player = units.player_id();
  if (!player) return;
  auto* unit = units.get_mut(*player);
  if (unit == nullptr) return;
  const auto [weapon_type, shield] = character.resolve_hand_look();
  if (unit->weapon_type == weapon_type && unit->weapon == character.weapon_view &&
      unit->shield == shield) {
    return;
  }
  unit->weapon_type = weapon_type;
  unit->weapon = character.weapon_view;
  unit->shield = shield;
  app.reload_player_sprite(*player);
}

void on_item_picked_up(App& app, EventLoop& /*loop*/, const ev::ItemPickedUp& p) {
  switch (p.result) {
    case 0:
      break;
    case 1:
    case 6:
      app.add_msg_string_line(53, {}, kRed);
      return;
    case 2:
      app.add_msg_string_line(52, {}, kRed);
      return;
    case 4:
      app.add_msg_string_line(220, {}, kRed);
      return;
    case 5:
      app.add_msg_string_line(279, {}, kRed);
      return;
    default:
      return;
  }
  auto& state = app.game.game_state;
  if (const auto player = state.world.entities.player_id()) {
    app.world.effect_queue.spawn_on(EffectId::GetItem, *player);
  }
  auto& character = state.character;
  auto notice = character.inventory.apply_item_pickup(
      static_cast<std::int16_t>(p.index), p.item_id, static_cast<std::int16_t>(p.count),
      p.item_type, p.identified, p.damaged, p.refine, p.cards, p.location, false, &state.tables,
      character.name_cache);
  if (!notice) return;
  // The line and the toast tell what was picked up, not the stack's total.
  app.world.windows.chat.add_system(fmt::format("Picked up {} x{}", notice->display_name, p.count));
  if (notice->icon_path) app.preload_item_icons({*notice->icon_path});
  app.world.windows.item_pickup.show(std::move(notice->display_name), p.count,
                                     std::move(notice->icon_path));
}

void on_item_used(App& app, EventLoop& /*loop*/, const ev::ItemUsed& p) {
  if (!p.result) return;
  auto& state = app.game.game_state;
  // Another unit's use: its index and count are of its own inventory.
  if (p.aid && *p.aid != state.world.entities.player_id()) return;
  auto& inventory = state.character.inventory;
  const auto index = static_cast<std::int16_t>(p.index);
  const auto* item = inventory.get_item(index);
  const auto effect = item != nullptr ? item_use_effect(item->item_id) : std::nullopt;
  if (effect) {
    const auto& mercenary = state.companions.mercenary;
    const bool mercenary_potion =
        std::find(std::begin(kMercenaryPotions), std::end(kMercenaryPotions), item->item_id) !=
        std::end(kMercenaryPotions);
    if (mercenary_potion && mercenary && mercenary->id != 0) {
      app.world.effect_queue.spawn_on(*effect, mercenary->id);
    } else if (const auto player = state.world.entities.player_id()) {
      app.world.effect_queue.spawn_on(*effect, *player);
    }
  }
  inventory.update_item_count(index, p.remaining_count);
}

void on_equip_result(App& app, EventLoop& /*loop*/, const ev::EquipResult& p) {
  app.handle_inventory_equip_result(p.index, p.location, p.view_id, p.success);
}

void on_arrow_equipped(App& app, EventLoop& /*loop*/, const ev::ArrowEquipped& p) {
  app.game.game_state.character.inventory.update_wear_state(p.index, 0x8000);
}

void on_unequip_result(App& app, EventLoop& /*loop*/, const ev::UnequipResult& p) {
  app.handle_inventory_unequip_result(p.index, p.location, p.success);
}

void on_item_removed(App& app, EventLoop& /*loop*/, const ev::InventoryItemRemoved& p) {
  auto& state = app.game.game_state;
  state.character.inventory.subtract_item_count(static_cast<std::int16_t>(p.index), p.count);
  // Items leave the inventory for many reasons; when they leave the slot a
  // drop named, the drop is answered and the next one may go.
  waits::settle(app, waits::Stage::ItemDrop, {.object_id = p.index});
}

}  // namespace events::inventory

void App::handle_inventory_equip_result(std::uint16_t index, std::uint16_t wear_location,
                                        std::uint16_t view_id, bool success) {
  events::inventory::inventory_log()->debug("EquipResult: idx={} wear_loc={} view_id={} success={}",
                                            index, wear_location, view_id, success);
  if (!success) {
    world.windows.chat.add_error("You cannot equip this item.");
    return;
  }
  auto& state = game.game_state;
  const auto look = state.character.inventory.apply_equip_result(static_cast<std::int16_t>(index),
                                                                 wear_location, view_id, success);
  const auto player = state.world.entities.player_id();
  if (!look || !player) return;
  if (auto* unit = state.world.entities.get_mut(*player)) {
    unit->apply_sprite_change(look->kind, look->view);
  }
  reload_player_sprite(*player);
}

void App::handle_inventory_unequip_result(std::uint16_t index, std::uint16_t wear_location,
                                          bool success) {
  events::inventory::inventory_log()->debug("UnequipResult: idx={} wear_loc={} success={}", index,
                                            wear_location, success);
  auto& state = game.game_state;
  const auto kind = state.character.inventory.apply_unequip_result(static_cast<std::int16_t>(index),
                                                                   wear_location, success);
  const auto player = state.world.entities.player_id();
  if (!kind || !player) return;
  if (auto* unit = state.world.entities.get_mut(*player)) unit->apply_sprite_change(*kind, 0);
  reload_player_sprite(*player);
}

}  // namespace kelvanor::client_core
