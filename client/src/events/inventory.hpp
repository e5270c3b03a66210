// The character's inventory kept in step with the zone server: the item
// lists, pick-ups, used, equipped, taken-off and deleted items and the arrow
// slot; also the rules the cart and storage arms share with them (the icon
// preload of one item, the look an equipment location changes) and the
// effect a used item shows over its user.
//
// Threads: main thread. Failure: none; an index the inventory does not hold
// changes nothing (a used one still shows no effect), and without a player
// id no effect, look change or sprite rebuild happens.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>

#include <kelvanor/game/inventory.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::client_core::events::inventory {

inline constexpr std::array<float, 4> kRed{1.0F, 0.0F, 0.0F, 1.0F};

// The lines of the item-use effect table: an effect name, then the item ids
// and id ranges ("512-513") that select it (a data file turned into a
// constant list at build time).
[[nodiscard]] std::span<const std::string_view> item_use_effect_rows();
// The effect a used item shows over its user; none for most items.
[[nodiscard]] std::optional<models::enums::EffectId> item_use_effect(std::uint16_t item_id);

// Preloads the icon of an item that has one.
void preload_item_icon(App& app, const game::Item* item);

void on_items_received(App& app, EventLoop& loop, const ev::InventoryItemsReceived& p);
void on_equipment_received(App& app, EventLoop& loop, const ev::InventoryEquipmentReceived& p);
void on_item_picked_up(App& app, EventLoop& loop, const ev::ItemPickedUp& p);
void on_item_used(App& app, EventLoop& loop, const ev::ItemUsed& p);
void on_equip_result(App& app, EventLoop& loop, const ev::EquipResult& p);
void on_arrow_equipped(App& app, EventLoop& loop, const ev::ArrowEquipped& p);
void on_unequip_result(App& app, EventLoop& loop, const ev::UnequipResult& p);
void on_item_removed(App& app, EventLoop& loop, const ev::InventoryItemRemoved& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::InventoryItemsReceived, on_items_received>(),
    arm<ev::InventoryEquipmentReceived, on_equipment_received>(),
    arm<ev::ItemPickedUp, on_item_picked_up>(),
    arm<ev::ItemUsed, on_item_used>(),
    arm<ev::EquipResult, on_equip_result>(),
    arm<ev::ArrowEquipped, on_arrow_equipped>(),
    arm<ev::UnequipResult, on_unequip_result>(),
    arm<ev::InventoryItemRemoved, on_item_removed>(),
};

}  // namespace kelvanor::client_core::events::inventory
