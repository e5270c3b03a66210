// Player shops: the opening of the player's own shop and its sales, the
// shop signs of other players in view, browsing another player's shop and
// the result of buying there.
//
// Threads: main thread. Failure: none; a failure is a system line, and a
// sign for a unit out of view is dropped.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/production.hpp>

namespace kelvanor::client_core::events::vending {

void on_own_shop_opened(App& app, EventLoop& loop, const ev::OwnShopItemsReceived& p);
void on_shop_sign_shown(App& app, EventLoop& loop, ev::VendingShopShown& p);
void on_shop_sign_removed(App& app, EventLoop& loop, const ev::VendingShopRemoved& p);
void on_shop_items(App& app, EventLoop& loop, const ev::VendingShopItemsReceived& p);
void on_purchase_result(App& app, EventLoop& loop, const ev::VendingPurchaseResult& p);
void on_own_item_sold(App& app, EventLoop& loop, const ev::OwnShopItemSold& p);
void on_open_result(App& app, EventLoop& loop, const ev::OwnShopOpenResult& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::OwnShopItemsReceived, on_own_shop_opened>(),
    arm<ev::VendingShopShown, on_shop_sign_shown>(),
    arm<ev::VendingShopRemoved, on_shop_sign_removed>(),
    arm<ev::VendingShopItemsReceived, on_shop_items>(),
    arm<ev::VendingPurchaseResult, on_purchase_result>(),
    arm<ev::OwnShopItemSold, on_own_item_sold>(),
    arm<ev::OwnShopOpenResult, on_open_result>(),
};

}  // namespace kelvanor::client_core::events::vending
