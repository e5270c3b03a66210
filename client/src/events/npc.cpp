#include "events/npc.hpp"

#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/npc_dialog.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::npc {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

auto& npc_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::npc");
  return logger;
}

void clear_cutins(App& app) { app.game.game_state.cutins = {}; }

// The input the server waits for from this NPC; the rest stays.
void request_input(App& app, std::uint32_t npc_id, std::uint8_t mode) {
  auto& data = app.world.windows.npc_dialog.data;
  data.npc_id = npc_id;
  data.state = mode;
}

// A shop list, already applied to the shop (which opens it), ends the
// conversation.
void open_shop(App& app, std::vector<std::string> icons) {
  auto& windows = app.world.windows;
  windows.npc_dialog.data.close();
  app.preload_item_icons(std::move(icons));
}

void close_shop(App& app, std::string text) {
  auto& shop = app.world.windows.npc_shop;
  shop.close();
  app.world.windows.chat.add_chat(std::move(text));
}

}  // namespace

void on_npc_text(App& app, EventLoop& /*loop*/, const ev::NpcTextReceived& p) {
  app.world.windows.npc_dialog.data.open_text(p.npc_id, p.text);
}

void on_npc_next_shown(App& app, EventLoop& /*loop*/, const ev::NpcNextShown& p) {
  auto& data = app.world.windows.npc_dialog.data;
  data.npc_id = p.npc_id;
  data.open = true;
  if (data.state == game::NpcDialogData::kNone) data.state = game::NpcDialogData::kText;
  data.waiting_for_next = true;
}

void on_npc_close_shown(App& app, EventLoop& /*loop*/, const ev::NpcCloseShown& /*p*/) {
  auto& data = app.world.windows.npc_dialog.data;
  if (data.state == game::NpcDialogData::kNone) return;
  data.wait_for_close();
}

void on_npc_menu(App& app, EventLoop& /*loop*/, ev::NpcMenuReceived& p) {
  app.world.windows.npc_dialog.data.show_menu(p.npc_id, std::move(p.menu_entries));
}

void on_npc_number_requested(App& app, EventLoop& /*loop*/, const ev::NpcNumberRequested& p) {
  request_input(app, p.npc_id, game::NpcDialogData::kNumberInput);
}

void on_npc_text_requested(App& app, EventLoop& /*loop*/, const ev::NpcTextRequested& p) {
  request_input(app, p.npc_id, game::NpcDialogData::kTextInput);
}

void on_npc_deal_type_requested(App& app, EventLoop& /*loop*/, const ev::NpcDealTypeRequested& p) {
  request_input(app, p.npc_id, game::NpcDialogData::kBuyOrSell);
}

void on_warp_list(App& app, EventLoop& /*loop*/, ev::WarpListReceived& p) {
  if (p.skill && app.screens.config.custom.skill.al_teleport.skip_lvl1_menu) {
    if (auto destination = game::skill::teleport_lvl1_destination(*p.skill, p.map_names)) {
      app.send_answer(sender::build_select_warppoint_packet(*p.skill, *destination));
      return;
    }
  }
  const auto skill_id = p.skill ? static_cast<std::uint16_t>(p.skill->id()) : std::uint16_t{0xFFFF};
  app.world.windows.warp_list.open(skill_id, std::move(p.map_names));
}

void on_npc_buy_list(App& app, EventLoop& /*loop*/, const ev::NpcBuyListReceived& p) {
  std::vector<game::ShopBuyEntry> entries;
  entries.reserve(p.buy_rows.size());
  for (const auto& row : p.buy_rows) {
    entries.push_back({row.item_id, row.price, row.discount_price, row.item_type});
  }
  auto& windows = app.world.windows;
  auto icons = windows.npc_shop.data.apply_buy_list(p.npc_id, windows.npc_dialog.data.npc_id,
                                                    entries, &app.game.game_state.tables);
  open_shop(app, std::move(icons));
}

void on_npc_sell_list(App& app, EventLoop& /*loop*/, const ev::NpcSellListReceived& p) {
  std::vector<game::ShopSellEntry> entries;
  entries.reserve(p.sell_rows.size());
  for (const auto& row : p.sell_rows) {
    entries.push_back({row.index, row.price, row.overcharge_price});
  }
  auto& windows = app.world.windows;
  auto icons =
      windows.npc_shop.data.apply_sell_list(p.npc_id, windows.npc_dialog.data.npc_id, entries,
                                            app.game.game_state.character.inventory.items);
  open_shop(app, std::move(icons));
}

void on_npc_buy_result(App& app, EventLoop& /*loop*/, const ev::NpcBuyResult& p) {
  if (!waits::take(app, ev::GameEventKind::NpcBuyResult, waits::Stage::NpcPurchase)) return;
  close_shop(app, app.world.windows.npc_shop.data.apply_buy_result(p.result));
}

void on_npc_sell_result(App& app, EventLoop& /*loop*/, const ev::NpcSellResult& p) {
  if (!waits::take(app, ev::GameEventKind::NpcSellResult, waits::Stage::NpcSale)) return;
  close_shop(app, app.world.windows.npc_shop.data.apply_sell_result(p.result));
}

void on_contact_npc(App& app, EventLoop& /*loop*/, const ev::ContactNpc& p) {
  app.send_request(sender::build_contact_npc_packet(p.npc_id, app.network.packet_version));
}

void on_npc_next(App& app, EventLoop& /*loop*/, const ev::NpcNext& p) {
  app.send_answer(sender::build_npc_next_packet(p.npc_id));
}

void on_npc_close(App& app, EventLoop& /*loop*/, const ev::NpcClose& p) {
  clear_cutins(app);
  app.send_answer(sender::build_npc_close_packet(p.npc_id));
}

void on_npc_menu_select(App& app, EventLoop& /*loop*/, const ev::NpcMenuSelect& p) {
  if (p.choice == kCancelChoice) clear_cutins(app);
  app.send_answer(sender::build_npc_menu_select_packet(p.npc_id, p.choice));
}

void on_select_warp_point(App& app, EventLoop& /*loop*/, const ev::SelectWarpPoint& p) {
  const auto skill = models::enums::SkillEnum::from_id(p.skill_id);
  if (!skill) {
    npc_log()->warn("Warp point chosen for unknown skill {}: not sent", p.skill_id);
    return;
  }
  app.send_answer(sender::build_select_warppoint_packet(*skill, p.map_name));
}

void on_npc_input_number(App& app, EventLoop& /*loop*/, const ev::NpcInputNumber& p) {
  app.send_answer(sender::build_npc_input_number_packet(p.npc_id, p.number));
}

void on_npc_input_text(App& app, EventLoop& /*loop*/, const ev::NpcInputText& p) {
  app.send_answer(sender::build_npc_input_string_packet(p.npc_id, p.text));
}

void on_npc_select_deal_type(App& app, EventLoop& /*loop*/, const ev::NpcSelectDealType& p) {
  app.send_answer(sender::build_npc_deal_type_packet(p.npc_id, p.buy_or_sell));
}

void on_npc_buy(App& app, EventLoop& /*loop*/, const ev::NpcBuy& p) {
  std::vector<sender::NpcPurchase> entries;
  entries.reserve(p.orders.size());
  for (const auto& order : p.orders) {
    entries.push_back({order.count, static_cast<std::uint16_t>(order.item_id)});
  }
  waits::request(app, sender::build_purchase_item_list_packet(entries));
}

void on_npc_sell(App& app, EventLoop& /*loop*/, const ev::NpcSell& p) {
  std::vector<sender::NpcSale> entries;
  entries.reserve(p.orders.size());
  for (const auto& order : p.orders) entries.push_back({order.index, order.count});
  waits::request(app, sender::build_sell_item_list_packet(entries));
}

void on_close_npc_shop(App& app, EventLoop& /*loop*/) {
  auto& shop = app.world.windows.npc_shop;
  switch (shop.data.mode) {
    case game::ShopMode::Buy:
      app.send_answer(sender::build_purchase_item_list_packet({}));
      break;
    case game::ShopMode::Sell:
      app.send_answer(sender::build_sell_item_list_packet({}));
      break;
    case game::ShopMode::Closed:
      break;
  }
  shop.close();
}

}  // namespace kelvanor::client_core::events::npc
