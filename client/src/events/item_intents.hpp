// The intents of the inventory, equipment, trade, mail, storage, cart and
// card-insert windows and of picking up floor items: each is one request
// to the zone server, with the state a few of them keep for the answer.
//
// Threads: main thread. Failure: none; requests are dropped without a
// connection.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::item_intents {

// Ignored while the player hides; the login session's account id (0
// without one) goes with the request.
void on_use_item(App& app, EventLoop& loop, GameEvent& event);
void on_equip_item(App& app, EventLoop& loop, GameEvent& event);
void on_unequip_item(App& app, EventLoop& loop, GameEvent& event);
void on_drop_item(App& app, EventLoop& loop, GameEvent& event);
void on_pick_up_item(App& app, EventLoop& loop, GameEvent& event);
// Remembers the partner (with its name when it is in view) and asks.
void on_request_trade(App& app, EventLoop& loop, GameEvent& event);
void on_add_trade_item(App& app, EventLoop& loop, GameEvent& event);
void on_conclude_trade(App& app, EventLoop& loop, GameEvent& event);
void on_cancel_trade(App& app, EventLoop& loop, GameEvent& event);
void on_execute_trade(App& app, EventLoop& loop, GameEvent& event);
void on_request_mail_list(App& app, EventLoop& loop, GameEvent& event);
void on_open_mail(App& app, EventLoop& loop, GameEvent& event);
void on_delete_mail(App& app, EventLoop& loop, GameEvent& event);
void on_take_mail_attachment(App& app, EventLoop& loop, GameEvent& event);
void on_reset_mail_attachment(App& app, EventLoop& loop, GameEvent& event);
void on_add_mail_attachment(App& app, EventLoop& loop, GameEvent& event);
void on_send_mail(App& app, EventLoop& loop, GameEvent& event);
void on_return_mail(App& app, EventLoop& loop, GameEvent& event);
void on_move_item_to_storage(App& app, EventLoop& loop, GameEvent& event);
void on_move_item_from_storage(App& app, EventLoop& loop, GameEvent& event);
void on_close_storage(App& app, EventLoop& loop, GameEvent& event);
void on_move_item_to_cart(App& app, EventLoop& loop, GameEvent& event);
void on_move_item_from_cart(App& app, EventLoop& loop, GameEvent& event);
void on_move_storage_item_to_cart(App& app, EventLoop& loop, GameEvent& event);
void on_move_cart_item_to_storage(App& app, EventLoop& loop, GameEvent& event);
// The cart taken off, from the cart window (202) or the equipment window
// (229): one request.
void on_remove_cart(App& app, EventLoop& loop, GameEvent& event);
void on_change_cart(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_cart(App& app, EventLoop& loop, GameEvent& event);
// The card becomes the pending one while the server lists what takes it.
void on_request_card_insert_list(App& app, EventLoop& loop, GameEvent& event);
void on_insert_card(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {142, on_use_item},
    {143, on_equip_item},
    {144, on_unequip_item},
    {145, on_drop_item},
    {170, on_request_trade},
    {172, on_add_trade_item},
    {173, on_conclude_trade},
    {174, on_cancel_trade},
    {175, on_execute_trade},
    {185, on_request_mail_list},
    {186, on_open_mail},
    {187, on_delete_mail},
    {188, on_take_mail_attachment},
    {189, on_reset_mail_attachment},
    {190, on_add_mail_attachment},
    {191, on_send_mail},
    {192, on_return_mail},
    {193, on_move_item_to_storage},
    {196, on_move_item_from_storage},
    {197, on_close_storage},
    {198, on_move_item_to_cart},
    {199, on_move_item_from_cart},
    {200, on_move_storage_item_to_cart},
    {201, on_move_cart_item_to_storage},
    {202, on_remove_cart},
    {204, on_change_cart},
    {205, on_toggle_cart},
    {206, on_request_card_insert_list},
    {207, on_insert_card},
    {212, on_pick_up_item},
    {229, on_remove_cart},
};

}  // namespace kelvanor::client_core::events::item_intents
