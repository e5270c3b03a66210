// The intents of the production windows (identifying, arrows, item making,
// refining, repair, the auto-cast choice), the world map picture and the
// vending windows: each is one request, with the shop's title kept for the
// server's answer.
//
// Threads: main thread. Failure: none; requests are dropped without a
// connection.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::production_intents {

// Preloads the picture when the archive and the renderer exist and tells
// the world map whether it loaded.
void on_load_world_map_texture(App& app, EventLoop& loop, GameEvent& event);
void on_identify_item(App& app, EventLoop& loop, GameEvent& event);
void on_make_arrow(App& app, EventLoop& loop, GameEvent& event);
void on_make_item(App& app, EventLoop& loop, GameEvent& event);
void on_refine_weapon(App& app, EventLoop& loop, GameEvent& event);
void on_repair_item(App& app, EventLoop& loop, GameEvent& event);
// An unknown skill goes out as no choice.
void on_select_auto_spell(App& app, EventLoop& loop, GameEvent& event);
// Sends the shop, then keeps its title for the server's answer.
void on_open_vending_shop(App& app, EventLoop& loop, GameEvent& event);
void on_cancel_vending_setup(App& app, EventLoop& loop, GameEvent& event);
void on_close_own_shop(App& app, EventLoop& loop, GameEvent& event);
void on_browse_vending_shop(App& app, EventLoop& loop, GameEvent& event);
void on_buy_from_vending_shop(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {350, on_load_world_map_texture},
    {353, on_identify_item},
    {355, on_make_arrow},
    {358, on_make_item},
    {362, on_refine_weapon},
    {365, on_repair_item},
    {367, on_select_auto_spell},
    {369, on_open_vending_shop},
    {370, on_cancel_vending_setup},
    {371, on_close_own_shop},
    {375, on_browse_vending_shop},
    {377, on_buy_from_vending_shop},
};

}  // namespace kelvanor::client_core::events::production_intents
