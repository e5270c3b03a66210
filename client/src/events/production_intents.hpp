// The intents of the production windows (identifying, arrows, item making,
// refining, repair, the auto-cast choice), the world map picture and the
// vending windows: each is one request, with the shop's title kept for the
// server's answer.
//
// Threads: main thread. Failure: none; requests are dropped without a
// connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>

namespace kelvanor::client_core::events::production_intents {

// Preloads the picture when the archive and the renderer exist and tells
// the world map whether it loaded.
void on_load_world_map_texture(App& app, EventLoop& loop, const ev::LoadWorldMapTexture& p);
void on_identify_item(App& app, EventLoop& loop, const ev::IdentifyItem& p);
void on_make_arrow(App& app, EventLoop& loop, const ev::MakeArrow& p);
void on_make_item(App& app, EventLoop& loop, const ev::MakeItem& p);
void on_refine_weapon(App& app, EventLoop& loop, const ev::RefineWeapon& p);
void on_repair_item(App& app, EventLoop& loop, const ev::RepairItem& p);
// An unknown skill goes out as no choice.
void on_select_auto_spell(App& app, EventLoop& loop, const ev::SelectAutoSpell& p);
// Sends the shop, then keeps its title for the server's answer.
void on_open_vending_shop(App& app, EventLoop& loop, ev::OpenVendingShop& p);
void on_cancel_vending_setup(App& app, EventLoop& loop);
void on_close_own_shop(App& app, EventLoop& loop);
void on_browse_vending_shop(App& app, EventLoop& loop, const ev::BrowseVendingShop& p);
void on_buy_from_vending_shop(App& app, EventLoop& loop, const ev::BuyFromVendingShop& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::LoadWorldMapTexture, on_load_world_map_texture>(),
    arm<ev::IdentifyItem, on_identify_item>(),
    arm<ev::MakeArrow, on_make_arrow>(),
    arm<ev::MakeItem, on_make_item>(),
    arm<ev::RefineWeapon, on_refine_weapon>(),
    arm<ev::RepairItem, on_repair_item>(),
    arm<ev::SelectAutoSpell, on_select_auto_spell>(),
    arm<ev::OpenVendingShop, on_open_vending_shop>(),
    arm<ev::GameEventKind::CancelVendingSetup, on_cancel_vending_setup>(),
    arm<ev::GameEventKind::CloseOwnShop, on_close_own_shop>(),
    arm<ev::BrowseVendingShop, on_browse_vending_shop>(),
    arm<ev::BuyFromVendingShop, on_buy_from_vending_shop>(),
};

}  // namespace kelvanor::client_core::events::production_intents
