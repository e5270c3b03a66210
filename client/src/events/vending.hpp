// Player shops: the opening of the player's own shop and its sales, the
// shop signs of other players in view, browsing another player's shop and
// the result of buying there.
//
// Threads: main thread. Failure: none; a failure is a system line, and a
// sign for a unit out of view is dropped.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::vending {

void on_own_shop_opened(App& app, EventLoop& loop, GameEvent& event);
void on_shop_sign_shown(App& app, EventLoop& loop, GameEvent& event);
void on_shop_sign_removed(App& app, EventLoop& loop, GameEvent& event);
void on_shop_items(App& app, EventLoop& loop, GameEvent& event);
void on_purchase_result(App& app, EventLoop& loop, GameEvent& event);
void on_own_item_sold(App& app, EventLoop& loop, GameEvent& event);
void on_open_result(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {372, on_own_shop_opened}, {373, on_shop_sign_shown}, {374, on_shop_sign_removed},
    {376, on_shop_items},      {378, on_purchase_result}, {379, on_own_item_sold},
    {380, on_open_result},
};

}  // namespace kelvanor::client_core::events::vending
