// Card insertion and the items lying on the ground, kept in step with the
// zone server. Card insertion: the list of items that can take the card the
// player used opens the card dialog; the server's answer closes it and, on
// success, consumes the card and writes it into the item. Floor items: each
// item that appears is recorded with its name, place and ground height, and
// its ground sprite (with the shared shadow, once) is loaded; an item that
// goes takes its sprite with it.
//
// Threads: main thread. Failure: none; a missing sprite, archive or
// renderer leaves the item listed without a sprite, silently.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::floor_items {

void on_card_insert_list_received(App& app, EventLoop& loop, GameEvent& event);
void on_card_inserted(App& app, EventLoop& loop, GameEvent& event);
void on_floor_item_appeared(App& app, EventLoop& loop, GameEvent& event);
void on_floor_item_vanished(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {208, on_card_insert_list_received},
    {209, on_card_inserted},
    {210, on_floor_item_appeared},
    {211, on_floor_item_vanished},
};

}  // namespace kelvanor::client_core::events::floor_items
