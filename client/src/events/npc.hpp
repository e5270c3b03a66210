// NPC conversations, the warp list and NPC shops: the server's texts,
// menus and input prompts, the destinations a warp skill offers, the shop
// lists and their results; and the player's answers to them.
//
// Threads: main thread. Failure: none; the purchase and sale lists go out
// as the shop window filled them.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>

#include <cstdint>

namespace kelvanor::client_core::events::npc {

// The menu choice that cancels an NPC's menu.
inline constexpr std::uint8_t kCancelChoice = 255;

void on_npc_text(App& app, EventLoop& loop, const ev::NpcTextReceived& p);
void on_npc_next_shown(App& app, EventLoop& loop, const ev::NpcNextShown& p);
void on_npc_close_shown(App& app, EventLoop& loop, const ev::NpcCloseShown& p);
void on_npc_menu(App& app, EventLoop& loop, ev::NpcMenuReceived& p);
void on_npc_number_requested(App& app, EventLoop& loop, const ev::NpcNumberRequested& p);
void on_npc_text_requested(App& app, EventLoop& loop, const ev::NpcTextRequested& p);
void on_npc_deal_type_requested(App& app, EventLoop& loop, const ev::NpcDealTypeRequested& p);
void on_warp_list(App& app, EventLoop& loop, ev::WarpListReceived& p);
void on_npc_buy_list(App& app, EventLoop& loop, const ev::NpcBuyListReceived& p);
void on_npc_sell_list(App& app, EventLoop& loop, const ev::NpcSellListReceived& p);
void on_npc_buy_result(App& app, EventLoop& loop, const ev::NpcBuyResult& p);
void on_npc_sell_result(App& app, EventLoop& loop, const ev::NpcSellResult& p);

void on_contact_npc(App& app, EventLoop& loop, const ev::ContactNpc& p);
void on_npc_next(App& app, EventLoop& loop, const ev::NpcNext& p);
void on_npc_close(App& app, EventLoop& loop, const ev::NpcClose& p);
void on_npc_menu_select(App& app, EventLoop& loop, const ev::NpcMenuSelect& p);
void on_select_warp_point(App& app, EventLoop& loop, const ev::SelectWarpPoint& p);
void on_npc_input_number(App& app, EventLoop& loop, const ev::NpcInputNumber& p);
void on_npc_input_text(App& app, EventLoop& loop, const ev::NpcInputText& p);
void on_npc_select_deal_type(App& app, EventLoop& loop, const ev::NpcSelectDealType& p);
void on_npc_buy(App& app, EventLoop& loop, const ev::NpcBuy& p);
void on_npc_sell(App& app, EventLoop& loop, const ev::NpcSell& p);
void on_close_npc_shop(App& app, EventLoop& loop);

inline constexpr ArmEntry kArms[] = {
    arm<ev::NpcTextReceived, on_npc_text>(),
    arm<ev::NpcNextShown, on_npc_next_shown>(),
    arm<ev::NpcCloseShown, on_npc_close_shown>(),
    arm<ev::NpcMenuReceived, on_npc_menu>(),
    arm<ev::NpcNumberRequested, on_npc_number_requested>(),
    arm<ev::NpcTextRequested, on_npc_text_requested>(),
    arm<ev::NpcDealTypeRequested, on_npc_deal_type_requested>(),
    arm<ev::WarpListReceived, on_warp_list>(),
    arm<ev::NpcBuyListReceived, on_npc_buy_list>(),
    arm<ev::NpcSellListReceived, on_npc_sell_list>(),
    arm<ev::NpcBuyResult, on_npc_buy_result>(),
    arm<ev::NpcSellResult, on_npc_sell_result>(),
};

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::ContactNpc, on_contact_npc>(),
    arm<ev::NpcNext, on_npc_next>(),
    arm<ev::NpcClose, on_npc_close>(),
    arm<ev::NpcMenuSelect, on_npc_menu_select>(),
    arm<ev::SelectWarpPoint, on_select_warp_point>(),
    arm<ev::NpcInputNumber, on_npc_input_number>(),
    arm<ev::NpcInputText, on_npc_input_text>(),
    arm<ev::NpcSelectDealType, on_npc_select_deal_type>(),
    arm<ev::NpcBuy, on_npc_buy>(),
    arm<ev::NpcSell, on_npc_sell>(),
    arm<ev::GameEventKind::CloseNpcShop, on_close_npc_shop>(),
};

}  // namespace kelvanor::client_core::events::npc
