// Production and item services: the lists the server offers to choose from
// (items to identify, arrows or elemental stones to make, weapons to refine
// or repair, spells to auto-cast, items to craft) and the results of
// identifying, crafting, refining and repairing; also the opening of the
// vending setup.
//
// Threads: main thread. Failure: none; without the message table the result
// lines and the cannot-make notice stay silent.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/production.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::client_core::events::production {

// The window kinds of the choose-one lists.
inline constexpr std::uint8_t kMakeArrowKind = 0;
inline constexpr std::uint8_t kElementalConverterKind = 1;
inline constexpr std::uint8_t kRefineKind = 2;
inline constexpr std::uint8_t kRepairKind = 3;
inline constexpr std::uint8_t kIdentifyKind = 4;
inline constexpr std::uint8_t kAutoSpellKind = 5;

// The skill whose arrow list makes elemental stones instead.
inline constexpr std::uint16_t kElementalConverterSkill = 604;

// Result line colours (red, green, blue, alpha).
inline constexpr std::array<float, 4> kDarkCyan{0.0F, 205.0F / 255.0F, 205.0F / 255.0F, 1.0F};
inline constexpr std::array<float, 4> kPink{1.0F, 200.0F / 255.0F, 200.0F / 255.0F, 1.0F};

inline constexpr char kRepairSound[] = "effect\\black_weapon_repair.wav";

// The choose-one row of the item at a server inventory index: its display
// name, icon, item id and the index; none when the index holds no item.
[[nodiscard]] std::optional<ui_component::game::ListRow> inventory_item_row(const App& app,
                                                                            std::uint16_t index);

void on_identify_list(App& app, EventLoop& loop, const ev::IdentifyListReceived& p);
void on_item_identified(App& app, EventLoop& loop, const ev::ItemIdentified& p);
void on_arrow_list(App& app, EventLoop& loop, const ev::ArrowListReceived& p);
void on_makable_items(App& app, EventLoop& loop, const ev::MakableItemsReceived& p);
void on_item_made(App& app, EventLoop& loop, const ev::ItemMadeResult& p);
void on_refinable_items(App& app, EventLoop& loop, const ev::RefinableItemsReceived& p);
void on_weapon_refined(App& app, EventLoop& loop, const ev::WeaponRefineResult& p);
void on_item_refined(App& app, EventLoop& loop, const ev::ItemRefineResult& p);
void on_repairable_items(App& app, EventLoop& loop, const ev::RepairableItemsReceived& p);
void on_item_repaired(App& app, EventLoop& loop, const ev::ItemRepairResult& p);
void on_auto_spell_list(App& app, EventLoop& loop, const ev::AutoSpellListReceived& p);
void on_vending_setup(App& app, EventLoop& loop, const ev::VendingSetupOpened& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::IdentifyListReceived, on_identify_list>(),
    arm<ev::ItemIdentified, on_item_identified>(),
    arm<ev::ArrowListReceived, on_arrow_list>(),
    arm<ev::MakableItemsReceived, on_makable_items>(),
    arm<ev::ItemMadeResult, on_item_made>(),
    arm<ev::RefinableItemsReceived, on_refinable_items>(),
    arm<ev::WeaponRefineResult, on_weapon_refined>(),
    arm<ev::ItemRefineResult, on_item_refined>(),
    arm<ev::RepairableItemsReceived, on_repairable_items>(),
    arm<ev::ItemRepairResult, on_item_repaired>(),
    arm<ev::AutoSpellListReceived, on_auto_spell_list>(),
    arm<ev::VendingSetupOpened, on_vending_setup>(),
};

}  // namespace kelvanor::client_core::events::production
