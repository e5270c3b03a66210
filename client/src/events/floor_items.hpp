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

#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::floor_items {

void on_card_insert_list_received(App& app, EventLoop& loop, const ev::CardInsertListReceived& p);
void on_card_inserted(App& app, EventLoop& loop, const ev::CardInserted& p);
void on_floor_item_appeared(App& app, EventLoop& loop, const ev::FloorItemAppeared& p);
void on_floor_item_vanished(App& app, EventLoop& loop, const ev::FloorItemVanished& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::CardInsertListReceived, on_card_insert_list_received>(),
    arm<ev::CardInserted, on_card_inserted>(),
    arm<ev::FloorItemAppeared, on_floor_item_appeared>(),
    arm<ev::FloorItemVanished, on_floor_item_vanished>(),
};

}  // namespace kelvanor::client_core::events::floor_items
