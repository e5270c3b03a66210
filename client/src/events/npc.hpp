// NPC conversations, the warp list and NPC shops: the server's texts,
// menus and input prompts, the destinations a warp skill offers, the shop
// lists and their results; and the player's answers to them.
//
// Threads: main thread. Failure: none; the purchase and sale lists go out
// as the shop window filled them.
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>

namespace kelvanor::client_core::events::npc {

// The menu choice that cancels an NPC's menu.
inline constexpr std::uint8_t kCancelChoice = 255;

void on_npc_text(App& app, EventLoop& loop, GameEvent& event);
void on_npc_next_shown(App& app, EventLoop& loop, GameEvent& event);
void on_npc_close_shown(App& app, EventLoop& loop, GameEvent& event);
void on_npc_menu(App& app, EventLoop& loop, GameEvent& event);
void on_npc_number_requested(App& app, EventLoop& loop, GameEvent& event);
void on_npc_text_requested(App& app, EventLoop& loop, GameEvent& event);
void on_npc_deal_type_requested(App& app, EventLoop& loop, GameEvent& event);
void on_warp_list(App& app, EventLoop& loop, GameEvent& event);
void on_npc_buy_list(App& app, EventLoop& loop, GameEvent& event);
void on_npc_sell_list(App& app, EventLoop& loop, GameEvent& event);
void on_npc_buy_result(App& app, EventLoop& loop, GameEvent& event);
void on_npc_sell_result(App& app, EventLoop& loop, GameEvent& event);

void on_contact_npc(App& app, EventLoop& loop, GameEvent& event);
void on_npc_next(App& app, EventLoop& loop, GameEvent& event);
void on_npc_close(App& app, EventLoop& loop, GameEvent& event);
void on_npc_menu_select(App& app, EventLoop& loop, GameEvent& event);
void on_select_warp_point(App& app, EventLoop& loop, GameEvent& event);
void on_npc_input_number(App& app, EventLoop& loop, GameEvent& event);
void on_npc_input_text(App& app, EventLoop& loop, GameEvent& event);
void on_npc_select_deal_type(App& app, EventLoop& loop, GameEvent& event);
void on_npc_buy(App& app, EventLoop& loop, GameEvent& event);
void on_npc_sell(App& app, EventLoop& loop, GameEvent& event);
void on_close_npc_shop(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {94, on_npc_text},
    {95, on_npc_next_shown},
    {96, on_npc_close_shown},
    {97, on_npc_menu},
    {98, on_npc_number_requested},
    {99, on_npc_text_requested},
    {100, on_npc_deal_type_requested},
    {105, on_warp_list},
    {110, on_npc_buy_list},
    {111, on_npc_sell_list},
    {112, on_npc_buy_result},
    {113, on_npc_sell_result},
};

inline constexpr ArmEntry kIntentRows[] = {
    {101, on_contact_npc},       {102, on_npc_next},
    {103, on_npc_close},         {104, on_npc_menu_select},
    {106, on_select_warp_point}, {107, on_npc_input_number},
    {108, on_npc_input_text},    {109, on_npc_select_deal_type},
    {114, on_npc_buy},           {115, on_npc_sell},
    {116, on_close_npc_shop},
};

}  // namespace kelvanor::client_core::events::npc
