// What the item-list selection window returns when the player cancels it:
// each kind of list answers with its own intent carrying a value the server
// reads as "nothing chosen". The pet-egg list closes without an intent.
//
// Constants: any thread.
#pragma once

#include <kelvanor/game/events/production.hpp>

namespace kelvanor::game::event {

// Arrow making and the element converter.
inline constexpr MakeArrow kCancelMakeArrow{.item_id = 0};
inline constexpr RefineWeapon kCancelRefineWeapon{.inventory_index = 0};
inline constexpr RepairItem kCancelRepairItem{.row = {.item_id = 0xFFFF}};
// Sent to the server like a choice.
inline constexpr IdentifyItem kCancelIdentifyItem{.inventory_index = 0xFFFF};
inline constexpr SelectAutoSpell kCancelSelectAutoSpell{.skill_id = 0xFFFF};

}  // namespace kelvanor::game::event
