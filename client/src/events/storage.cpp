#include "events/storage.hpp"

#include "events/waits.hpp"

#include "events/inventory.hpp"

#include <kelvanor/common/text.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace kelvanor::client_core {

namespace events::storage {

namespace {

namespace ev = game::event;

// An item added to the cart or the storage. A message without a type (0)
// takes the type of the same item in the inventory, when there is one.
template <class Added>
game::Item added_item(const App& app, const Added& added) {
  const auto& state = app.game.game_state;
  auto [name, resource] =
      game::inventory::resolve_name_and_resource(added.item_id, added.identified, &state.tables);
  game::Item item;
  item.name = std::move(name);
  item.resource_name = std::move(resource);
  item.cards = added.cards;
  item.index = added.index;
  item.item_id = added.item_id;
  item.amount = static_cast<std::int16_t>(added.count);
  item.identified = added.identified;
  item.damaged = added.damaged;
  item.refine = added.refine;
  const auto* same =
      added.item_type == 0 ? state.character.inventory.find_by_item_id(added.item_id) : nullptr;
  item.item_type = same != nullptr
                       ? same->item_type
                       : game::inventory::item_type_from_number(added.item_type, added.item_id);
  return item;
}

}  // namespace

std::string wrong_password_message(std::int16_t error_count) {
  const auto left = static_cast<std::int16_t>(3 - error_count);
  return fmt::format("Wrong password. {} attempt(s) left.", std::max<std::int16_t>(left, 0));
}

void on_cart_items_received(App& app, EventLoop& /*loop*/, const ev::CartItemsReceived& p) {
  auto& state = app.game.game_state;
  app.preload_item_icons(state.character.cart.apply_normal_items(p.items, &state.tables));
}

void on_cart_equipment_received(App& app, EventLoop& /*loop*/, const ev::CartEquipmentReceived& p) {
  auto& state = app.game.game_state;
  app.preload_item_icons(state.character.cart.apply_equipment_items(p.items, &state.tables));
}

void on_cart_item_added(App& app, EventLoop& /*loop*/, const ev::CartItemAdded& p) {
  auto& cart = app.game.game_state.character.cart;
  cart.add_item(added_item(app, p));
  inventory::preload_item_icon(app, cart.get_item(p.index));
}

void on_cart_item_removed(App& app, EventLoop& /*loop*/, const ev::CartItemRemoved& p) {
  app.game.game_state.character.cart.subtract_item_count(p.index,
                                                         static_cast<std::int16_t>(p.count));
}

void on_cart_counts_received(App& app, EventLoop& /*loop*/, const ev::CartCountsReceived& p) {
  auto& cart = app.game.game_state.character.cart;
  cart.count = static_cast<std::uint16_t>(p.item_count);
  cart.max_count = static_cast<std::uint16_t>(p.item_limit);
  cart.weight = static_cast<std::uint32_t>(p.weight);
  cart.max_weight = static_cast<std::uint32_t>(p.weight_limit);
}

void on_cart_removed(App& app, EventLoop& /*loop*/) {
  auto& state = app.game.game_state;
  auto& cart = state.character.cart;
  // The counters stay as the server last reported them.
  const auto count = cart.count;
  const auto weight = cart.weight;
  cart.clear();
  cart.count = count;
  cart.weight = weight;
  app.world.windows.cart.open = false;
  state.character.pushcart.reset();
  const auto player = state.world.entities.player_id();
  if (!player) return;
  if (auto* unit = state.world.entities.get_mut(*player)) {
    unit->cart_type = 0;
    unit->has_cart = false;
  }
  state.sprites.carts.erase(*player);
}

void on_storage_items_received(App& app, EventLoop& /*loop*/, const ev::StorageItemsReceived& p) {
  auto& state = app.game.game_state;
  app.preload_item_icons(state.character.storage.buffer_normal_items(p.items, &state.tables));
}

void on_storage_equipment_received(App& app, EventLoop& /*loop*/,
                                   const ev::StorageEquipmentReceived& p) {
  auto& state = app.game.game_state;
  app.preload_item_icons(state.character.storage.buffer_equipment_items(p.items, &state.tables));
}

void on_storage_counts_received(App& app, EventLoop& /*loop*/, const ev::StorageCountsReceived& p) {
  auto& storage = app.game.game_state.character.storage;
  const auto count = static_cast<std::uint16_t>(p.item_count);
  const auto limit = static_cast<std::uint16_t>(p.item_limit);
  if (storage.open) {
    storage.count = count;
    storage.max_count = limit;
    return;
  }
  storage.open_with_pending(count, limit);
  // The inventory opens beside the storage.
  app.world.windows.inventory.open = true;
}

void on_storage_item_added(App& app, EventLoop& /*loop*/, const ev::StorageItemAdded& p) {
  auto& storage = app.game.game_state.character.storage;
  storage.add_item(added_item(app, p));
  inventory::preload_item_icon(app, storage.get_item(p.index));
}

void on_storage_item_removed(App& app, EventLoop& /*loop*/, const ev::StorageItemRemoved& p) {
  app.game.game_state.character.storage.remove(p.index, static_cast<std::int16_t>(p.count));
}

void on_storage_closed(App& app, EventLoop& /*loop*/) {
  app.game.game_state.character.storage.clear();
  app.world.windows.storage_password.close();
}

void on_storage_password_requested(App& app, EventLoop& /*loop*/,
                                   const ev::StoragePasswordRequested& p) {
  switch (p.request_kind) {
    case 2:
      app.show_storage_password_penalty();
      break;
    case 1:
      app.world.windows.storage_password.open_with(false);
      break;
    default:
      app.game.game_state.arm_confirm(app.world.windows, "No storage password is set. Set one now?",
                                      confirm::storage_password());
      break;
  }
}

void on_storage_password_result(App& app, EventLoop& /*loop*/, const ev::StoragePasswordResult& p) {
  if (!waits::take(app, ev::GameEventKind::StoragePasswordResult, waits::Stage::StoragePassword)) {
    return;
  }
  auto& window = app.world.windows.storage_password;
  switch (p.result_kind) {
    case 0:
      window.open_with(false);
      window.set_message("Password changed. Enter it to continue.");
      break;
    case 1:
      window.open_with(false);
      window.set_message("The password could not be changed.");
      break;
    case 2:
      window.close();
      break;
    case 3:
      if (!window.open) window.open_with(false);
      window.set_message(wrong_password_message(p.error_count));
      break;
    case 4:
      window.close();
      app.show_storage_password_penalty();
      break;
    default:
      break;
  }
}

void on_storage_password_answer(App& app, EventLoop& /*loop*/,
                                const ev::BeginStoragePasswordSetup& p) {
  if (p.mode == 2) return;
  // 0: no password yet, so a new one is set.
  app.world.windows.storage_password.open_with(p.mode == 0);
}

void on_storage_password_submitted(App& app, EventLoop& /*loop*/, ev::SubmitStoragePassword& p) {
  waits::request(app, network::sender::build_ack_store_password_packet(
                          p.kind != 0, p.password, p.new_password, app.network.packet_version));
  common::text::wipe_secret(p.password);
  common::text::wipe_secret(p.new_password);
}

}  // namespace events::storage

void App::show_storage_password_penalty() {
  world.windows.confirm_dialog.show(
      "The password was wrong 3 times. The storage is locked for a while.", false,
      [](ui_component::game::ConfirmResult /*answer*/) {});
}

}  // namespace kelvanor::client_core
