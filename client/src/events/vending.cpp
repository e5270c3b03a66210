#include "events/vending.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

// A unit with a sign sits behind its shop board.
void put_up_sign(game::Entity& unit, std::string title) {
  unit.shop_sign = std::move(title);
  unit.change_state(game::EntityState::Sitting);
}

// Without a sign a sitting vendor stands up; other states stay.
void take_down_sign(game::Entity& unit) {
  unit.shop_sign.reset();
  if (unit.state == game::EntityState::Sitting) unit.change_state(game::EntityState::Standing);
}

}  // namespace

void App::close_own_shop() {
  send_request(network::sender::build_req_closestore_packet());
  events::waits::asker_closed(*this, events::waits::Asker::kOwnShopWindow);
  world.windows.my_shop.close();
  auto& units = game.game_state.world.entities;
  if (const auto id = units.player_id()) {
    if (auto* player = units.get_mut(*id)) take_down_sign(*player);
  }
}

namespace events::vending {

namespace {

namespace ev = game::event;
using ui_component::game::MyShopRow;

// The shop windows' rows (the own shop's and another vendor's are one record).
std::vector<MyShopRow> shop_rows(const App& app, const std::vector<ev::VendorItem>& items) {
  std::vector<MyShopRow> rows;
  rows.reserve(items.size());
  for (const auto& item : items) {
    auto [name, icon] = app.resolve_name_icon(item.item_id, item.identified);
    rows.push_back({item, std::move(name), std::move(icon)});
  }
  return rows;
}

const char* purchase_line(std::uint8_t result) {
  switch (result) {
    case 0:
      return "Purchase complete.";
    case 1:
      return "Not enough zeny.";
    case 2:
      return "You are overweight.";
    case 4:
      return "The item is out of stock.";
    default:
      return "Purchase failed.";
  }
}

}  // namespace

void on_own_shop_opened(App& app, EventLoop& /*loop*/, const ev::OwnShopItemsReceived& p) {
  // Only the shop the player set up opens, with the title asked for.
  auto opening =
      waits::take(app, ev::GameEventKind::OwnShopItemsReceived, waits::Stage::ShopOpening);
  if (!opening) return;
  auto& windows = app.world.windows;
  windows.chat.add_system(fmt::format("Your shop is open ({} items).", p.items.size()));
  auto& state = app.game.game_state;
  auto title = std::move(opening->kept.text);
  windows.my_shop.open(title, shop_rows(app, p.items));
  windows.vending_setup.close();
  auto& units = state.world.entities;
  if (const auto id = units.player_id()) {
    if (auto* player = units.get_mut(*id)) put_up_sign(*player, std::move(title));
  }
}

void on_shop_sign_shown(App& app, EventLoop& /*loop*/, ev::VendingShopShown& p) {
  // The sign names its owner by account: a player's unit is found through
  // its account alias.
  auto& units = app.game.game_state.world.entities;
  if (auto* unit = units.get_mut(units.resolve_key(p.owner_account_id))) {
    put_up_sign(*unit, std::move(p.shop_title));
  }
}

void on_shop_sign_removed(App& app, EventLoop& /*loop*/, const ev::VendingShopRemoved& p) {
  auto& units = app.game.game_state.world.entities;
  if (auto* unit = units.get_mut(units.resolve_key(p.owner_account_id))) take_down_sign(*unit);
}

void on_shop_items(App& app, EventLoop& /*loop*/, const ev::VendingShopItemsReceived& p) {
  if (!waits::take(app, ev::GameEventKind::VendingShopItemsReceived, waits::Stage::ShopList,
                   {.account_id = p.owner_account_id})) {
    return;
  }
  auto rows = shop_rows(app, p.items);
  std::vector<std::string> icons;
  for (const auto& row : rows) {
    if (row.icon) icons.push_back(*row.icon);
  }
  app.preload_item_icons(std::move(icons));
  // The list names the vendor by account, like its sign.
  std::string title;
  const auto& units = app.game.game_state.world.entities;
  if (const auto* vendor = units.get(units.resolve_key(p.owner_account_id))) {
    title = vendor->shop_sign.value_or("");
  }
  app.world.windows.vending_shop.open(p.owner_account_id, p.shop_id, std::move(title),
                                      std::move(rows));
}

void on_purchase_result(App& app, EventLoop& /*loop*/, const ev::VendingPurchaseResult& p) {
  if (!waits::take(app, ev::GameEventKind::VendingPurchaseResult, waits::Stage::ShopPurchase)) {
    return;
  }
  app.world.windows.chat.add_system(purchase_line(p.result));
  auto& shop = app.world.windows.vending_shop;
  if (p.result == 0 && shop.open_) {
    shop.record_sale(static_cast<std::uint16_t>(p.index), static_cast<std::uint16_t>(p.count));
  }
}

void on_own_item_sold(App& app, EventLoop& /*loop*/, const ev::OwnShopItemSold& p) {
  app.world.windows.my_shop.record_sale(static_cast<std::uint16_t>(p.index),
                                        static_cast<std::uint16_t>(p.count));
  app.world.windows.chat.add_system("An item was sold from your shop.");
}

void on_open_result(App& app, EventLoop& /*loop*/, const ev::OwnShopOpenResult& p) {
  constexpr auto kKind = ev::GameEventKind::OwnShopOpenResult;
  // Success changes nothing: the shop opens with its list.
  if (p.result == 0) {
    if (!waits::awaits(app, waits::Stage::ShopOpening)) waits::ignore(app, kKind);
    return;
  }
  if (!waits::take(app, kKind, waits::Stage::ShopOpening)) return;
  app.world.windows.chat.add_system("Failed to open your shop.");
}

}  // namespace events::vending

}  // namespace kelvanor::client_core
