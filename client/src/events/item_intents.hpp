// The intents of the inventory, equipment, trade, mail, storage, cart and
// card-insert windows and of picking up floor items: each is one request
// to the zone server, with the state a few of them keep for the answer.
//
// Threads: main thread. Failure: none; requests are dropped without a
// connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::item_intents {

// Ignored while the player hides; the login session's account id (0
// without one) goes with the request.
void on_use_item(App& app, EventLoop& loop, const ev::UseItem& p);
void on_equip_item(App& app, EventLoop& loop, const ev::EquipItem& p);
void on_unequip_item(App& app, EventLoop& loop, const ev::UnequipItem& p);
void on_drop_item(App& app, EventLoop& loop, const ev::DropItem& p);
void on_pick_up_item(App& app, EventLoop& loop, const ev::PickUpItem& p);
// Remembers the partner (with its name when it is in view) and asks.
void on_request_trade(App& app, EventLoop& loop, const ev::RequestTrade& p);
void on_add_trade_item(App& app, EventLoop& loop, const ev::AddTradeItem& p);
void on_conclude_trade(App& app, EventLoop& loop);
void on_cancel_trade(App& app, EventLoop& loop);
void on_execute_trade(App& app, EventLoop& loop);
void on_request_mail_list(App& app, EventLoop& loop);
void on_open_mail(App& app, EventLoop& loop, const ev::OpenMail& p);
void on_delete_mail(App& app, EventLoop& loop, const ev::DeleteMail& p);
void on_take_mail_attachment(App& app, EventLoop& loop, const ev::TakeMailAttachment& p);
void on_reset_mail_attachment(App& app, EventLoop& loop, const ev::ResetMailAttachment& p);
void on_add_mail_attachment(App& app, EventLoop& loop, const ev::AddMailAttachment& p);
void on_send_mail(App& app, EventLoop& loop, const ev::SendMail& p);
void on_return_mail(App& app, EventLoop& loop, const ev::ReturnMail& p);
void on_move_item_to_storage(App& app, EventLoop& loop, const ev::MoveItemToStorage& p);
void on_move_item_from_storage(App& app, EventLoop& loop, const ev::MoveItemFromStorage& p);
void on_close_storage(App& app, EventLoop& loop);
void on_move_item_to_cart(App& app, EventLoop& loop, const ev::MoveItemToCart& p);
void on_move_item_from_cart(App& app, EventLoop& loop, const ev::MoveItemFromCart& p);
void on_move_storage_item_to_cart(App& app, EventLoop& loop, const ev::MoveStorageItemToCart& p);
void on_move_cart_item_to_storage(App& app, EventLoop& loop, const ev::MoveCartItemToStorage& p);
// The cart taken off, from the cart window (202) or the equipment window
// (229): one request.
void on_remove_cart(App& app, EventLoop& loop);
void on_change_cart(App& app, EventLoop& loop, const ev::ChangeCart& p);
void on_toggle_cart(App& app, EventLoop& loop);
// The card becomes the pending one while the server lists what takes it.
void on_request_card_insert_list(App& app, EventLoop& loop, const ev::RequestCardInsertList& p);
void on_insert_card(App& app, EventLoop& loop, const ev::InsertCard& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::UseItem, on_use_item>(),
    arm<ev::EquipItem, on_equip_item>(),
    arm<ev::UnequipItem, on_unequip_item>(),
    arm<ev::DropItem, on_drop_item>(),
    arm<ev::RequestTrade, on_request_trade>(),
    arm<ev::AddTradeItem, on_add_trade_item>(),
    arm<ev::GameEventKind::ConcludeTrade, on_conclude_trade>(),
    arm<ev::GameEventKind::CancelTrade, on_cancel_trade>(),
    arm<ev::GameEventKind::ExecuteTrade, on_execute_trade>(),
    arm<ev::GameEventKind::RequestMailList, on_request_mail_list>(),
    arm<ev::OpenMail, on_open_mail>(),
    arm<ev::DeleteMail, on_delete_mail>(),
    arm<ev::TakeMailAttachment, on_take_mail_attachment>(),
    arm<ev::ResetMailAttachment, on_reset_mail_attachment>(),
    arm<ev::AddMailAttachment, on_add_mail_attachment>(),
    arm<ev::SendMail, on_send_mail>(),
    arm<ev::ReturnMail, on_return_mail>(),
    arm<ev::MoveItemToStorage, on_move_item_to_storage>(),
    arm<ev::MoveItemFromStorage, on_move_item_from_storage>(),
    arm<ev::GameEventKind::CloseStorage, on_close_storage>(),
    arm<ev::MoveItemToCart, on_move_item_to_cart>(),
    arm<ev::MoveItemFromCart, on_move_item_from_cart>(),
    arm<ev::MoveStorageItemToCart, on_move_storage_item_to_cart>(),
    arm<ev::MoveCartItemToStorage, on_move_cart_item_to_storage>(),
    arm<ev::GameEventKind::RemoveCart, on_remove_cart>(),
    arm<ev::ChangeCart, on_change_cart>(),
    arm<ev::GameEventKind::ToggleCart, on_toggle_cart>(),
    arm<ev::RequestCardInsertList, on_request_card_insert_list>(),
    arm<ev::InsertCard, on_insert_card>(),
    arm<ev::PickUpItem, on_pick_up_item>(),
    arm<ev::GameEventKind::RemoveCartFromEquipment, on_remove_cart>(),
};

}  // namespace kelvanor::client_core::events::item_intents
