// The intents that open the item-information window on an inventory item,
// a carried item, a card or an item's illustration, and that read an
// item's book.
//
// Threads: main thread. Failure: none; an item the inventory lacks, an item
// without an illustration, or a book the archive cannot give changes
// nothing (logged at debug level).
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::item_info {

void on_show_inventory_item_info(App& app, EventLoop& loop, GameEvent& event);
void on_show_item_info(App& app, EventLoop& loop, GameEvent& event);
void on_show_card_info(App& app, EventLoop& loop, GameEvent& event);
void on_show_item_illustration(App& app, EventLoop& loop, GameEvent& event);
void on_read_book(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {224, on_show_inventory_item_info}, {225, on_show_item_info}, {226, on_show_card_info},
    {227, on_show_item_illustration},   {228, on_read_book},
};

}  // namespace kelvanor::client_core::events::item_info
