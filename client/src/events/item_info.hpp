// The intents that open the item-information window on an inventory item,
// a carried item, a card or an item's illustration, and that read an
// item's book.
//
// Threads: main thread. Failure: none; an item the inventory lacks, an item
// without an illustration, or a book the archive cannot give changes
// nothing (logged at debug level).
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::item_info {

void on_show_inventory_item_info(App& app, EventLoop& loop, const ev::ShowInventoryItemInfo& p);
void on_show_item_info(App& app, EventLoop& loop, const ev::ShowItemInfo& p);
void on_show_card_info(App& app, EventLoop& loop, const ev::ShowCardInfo& p);
void on_show_item_illustration(App& app, EventLoop& loop, const ev::ShowItemIllustration& p);
void on_read_book(App& app, EventLoop& loop, const ev::ReadBook& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::ShowInventoryItemInfo, on_show_inventory_item_info>(),
    arm<ev::ShowItemInfo, on_show_item_info>(),
    arm<ev::ShowCardInfo, on_show_card_info>(),
    arm<ev::ShowItemIllustration, on_show_item_illustration>(),
    arm<ev::ReadBook, on_read_book>(),
};

}  // namespace kelvanor::client_core::events::item_info
