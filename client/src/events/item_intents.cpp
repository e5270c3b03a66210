#include "events/item_intents.hpp"

#include "events/mail.hpp"
#include "events/waits.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include "core/unit_codes.hpp"

#include <string>

namespace kelvanor::client_core::events::item_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

}  // namespace

void on_use_item(App& app, EventLoop& /*loop*/, const ev::UseItem& p) {
  const auto& state = app.game.game_state;
  const auto* player = state.world.entities.player();
  if (player != nullptr && (player->effect_state & unit_codes::kOptionHiding) != 0) return;
  const auto& session = state.session.login_session;
  const std::uint32_t account = session ? session->account_id : 0;
  app.send_request(
      sender::build_use_item_packet(p.inventory_index, account, app.network.packet_version));
}

void on_equip_item(App& app, EventLoop& /*loop*/, const ev::EquipItem& p) {
  app.send_request(sender::build_equip_item_packet(p.inventory_index, p.equip_location));
}

void on_unequip_item(App& app, EventLoop& /*loop*/, const ev::UnequipItem& p) {
  app.send_request(sender::build_unequip_item_packet(p.inventory_index));
}

void on_drop_item(App& app, EventLoop& /*loop*/, const ev::DropItem& p) {
  // Answered by the slot's amount shrinking.
  waits::request(
      app, sender::build_drop_item_packet(p.inventory_index, p.count, app.network.packet_version),
      {.object_id = p.inventory_index});
}

void on_pick_up_item(App& app, EventLoop& /*loop*/, const ev::PickUpItem& p) {
  app.send_request(sender::build_pickup_item_packet(p.floor_item_id, app.network.packet_version));
}

void on_request_trade(App& app, EventLoop& /*loop*/, const ev::RequestTrade& p) {
  auto& state = app.game.game_state;
  std::string name;
  // The request names the partner by account, its unit by the alias: a
  // unit known by another id than its account is known by its character.
  const auto& units = state.world.entities;
  const auto unit_id = units.resolve_key(p.unit_id);
  if (const auto* unit = units.get(unit_id); unit != nullptr && unit->name) name = *unit->name;
  // The server's word that the trade was accepted opens it with this
  // partner; an answer naming another character is not for it.
  waits::request(app, sender::build_req_exchange_item_packet(p.unit_id),
                 {.character_id = unit_id != p.unit_id ? std::optional(unit_id) : std::nullopt,
                  .account_id = p.unit_id,
                  .name = std::move(name)});
}

void on_add_trade_item(App& app, EventLoop& /*loop*/, const ev::AddTradeItem& p) {
  app.send_request(sender::build_add_exchange_item_packet(p.inventory_index, p.count));
}

void on_conclude_trade(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_conclude_exchange_item_packet());
}

void on_cancel_trade(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_cancel_exchange_item_packet());
}

void on_execute_trade(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_exec_exchange_item_packet());
}

void on_request_mail_list(App& app, EventLoop& /*loop*/) { mail::request_mail_list(app); }

void on_open_mail(App& app, EventLoop& /*loop*/, const ev::OpenMail& p) {
  app.send_request(sender::build_mail_open_packet(p.mail_id));
}

void on_delete_mail(App& app, EventLoop& /*loop*/, const ev::DeleteMail& p) {
  waits::request(app, sender::build_mail_delete_packet(p.mail_id),
                 {.object_id = static_cast<std::uint32_t>(p.mail_id)});
}

void on_take_mail_attachment(App& app, EventLoop& /*loop*/, const ev::TakeMailAttachment& p) {
  app.send_request(sender::build_mail_get_item_packet(p.mail_id));
}

void on_reset_mail_attachment(App& app, EventLoop& /*loop*/, const ev::ResetMailAttachment& p) {
  app.send_request(sender::build_mail_reset_item_packet(p.what_to_reset));
}

void on_add_mail_attachment(App& app, EventLoop& /*loop*/, const ev::AddMailAttachment& p) {
  app.send_request(sender::build_mail_add_item_packet(p.inventory_index, p.count));
}

void on_send_mail(App& app, EventLoop& /*loop*/, const ev::SendMail& p) {
  waits::request(app, sender::build_mail_send_packet(p.receiver, p.title, p.body));
}

void on_return_mail(App& app, EventLoop& /*loop*/, const ev::ReturnMail& p) {
  waits::request(app, sender::build_req_mail_return_packet(p.mail_id, p.sender_name),
                 {.object_id = static_cast<std::uint32_t>(p.mail_id)});
}

void on_move_item_to_storage(App& app, EventLoop& /*loop*/, const ev::MoveItemToStorage& p) {
  app.send_request(sender::build_move_item_body_to_store_packet(p.inventory_index, p.count,
                                                                app.network.packet_version));
}

void on_move_item_from_storage(App& app, EventLoop& /*loop*/, const ev::MoveItemFromStorage& p) {
  app.send_request(sender::build_move_item_store_to_body_packet(p.storage_index, p.count,
                                                                app.network.packet_version));
}

void on_close_storage(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_close_store_packet(app.network.packet_version));
}

void on_move_item_to_cart(App& app, EventLoop& /*loop*/, const ev::MoveItemToCart& p) {
  app.send_request(sender::build_move_item_body_to_cart_packet(p.inventory_index, p.count,
                                                               app.network.packet_version));
}

void on_move_item_from_cart(App& app, EventLoop& /*loop*/, const ev::MoveItemFromCart& p) {
  app.send_request(sender::build_move_item_cart_to_body_packet(p.cart_index, p.count,
                                                               app.network.packet_version));
}

void on_move_storage_item_to_cart(App& app, EventLoop& /*loop*/,
                                  const ev::MoveStorageItemToCart& p) {
  app.send_request(sender::build_move_item_store_to_cart_packet(p.storage_index, p.count,
                                                                app.network.packet_version));
}

void on_move_cart_item_to_storage(App& app, EventLoop& /*loop*/,
                                  const ev::MoveCartItemToStorage& p) {
  app.send_request(sender::build_move_item_cart_to_store_packet(p.cart_index, p.count,
                                                                app.network.packet_version));
}

void on_remove_cart(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_cartoff_packet());
}

void on_change_cart(App& app, EventLoop& /*loop*/, const ev::ChangeCart& p) {
  app.send_request(sender::build_change_cart_packet(p.cart_type));
}

void on_toggle_cart(App& app, EventLoop& /*loop*/) {
  auto& open = app.world.windows.cart.open;
  open = !open;
}

void on_request_card_insert_list(App& app, EventLoop& /*loop*/,
                                 const ev::RequestCardInsertList& p) {
  // The list's answer opens the insertion dialog for this card.
  waits::request(app, sender::build_card_composition_list_packet(p.card_inventory_index),
                 {.object_id = static_cast<std::uint16_t>(p.card_inventory_index)});
}

void on_insert_card(App& app, EventLoop& /*loop*/, const ev::InsertCard& p) {
  // The choice answers the zone's list of what the card fits.
  app.send_answer(
      sender::build_card_composition_packet(p.card_inventory_index, p.equipment_inventory_index));
}

}  // namespace kelvanor::client_core::events::item_intents
