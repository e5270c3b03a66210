#include "events/npc.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>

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

}  // namespace

void on_contact_npc(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::ContactNpc>(event)) {
    app.send_request(sender::build_contact_npc_packet(p->npc_id, app.network.packet_version));
  }
}

void on_npc_next(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcNext>(event)) {
    app.send_request(sender::build_npc_next_packet(p->npc_id));
  }
}

void on_npc_close(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcClose>(event)) {
    clear_cutins(app);
    app.send_request(sender::build_npc_close_packet(p->npc_id));
  }
}

void on_npc_menu_select(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcMenuSelect>(event)) {
    if (p->choice == kCancelChoice) clear_cutins(app);
    app.send_request(sender::build_npc_menu_select_packet(p->npc_id, p->choice));
  }
}

void on_select_warp_point(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::SelectWarpPoint>(event)) {
    const auto skill = models::enums::SkillEnum::from_id(p->skill_id);
    if (!skill) {
      npc_log()->warn("Warp point chosen for unknown skill {}: not sent", p->skill_id);
      return;
    }
    app.send_request(sender::build_select_warppoint_packet(*skill, p->map_name));
  }
}

void on_npc_input_number(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcInputNumber>(event)) {
    app.send_request(sender::build_npc_input_number_packet(p->npc_id, p->number));
  }
}

void on_npc_input_text(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcInputText>(event)) {
    app.send_request(sender::build_npc_input_string_packet(p->npc_id, p->text));
  }
}

void on_npc_select_deal_type(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcSelectDealType>(event)) {
    app.send_request(sender::build_npc_deal_type_packet(p->npc_id, p->buy_or_sell));
  }
}

void on_npc_buy(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcBuy>(event)) {
    std::vector<sender::NpcPurchase> entries;
    entries.reserve(p->orders.size());
    for (const auto& order : p->orders) {
      entries.push_back({order.count, static_cast<std::uint16_t>(order.item_id)});
    }
    app.send_request(sender::build_purchase_item_list_packet(entries));
  }
}

void on_npc_sell(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::NpcSell>(event)) {
    std::vector<sender::NpcSale> entries;
    entries.reserve(p->orders.size());
    for (const auto& order : p->orders) entries.push_back({order.index, order.count});
    app.send_request(sender::build_sell_item_list_packet(entries));
  }
}

void on_close_npc_shop(App& app, EventLoop& /*loop*/, GameEvent& /*event*/) {
  auto& shop = app.world.windows.npc_shop;
  switch (shop.mode) {
    case ui_component::game::NpcShopMode::Buy:
      app.send_request(sender::build_purchase_item_list_packet({}));
      break;
    case ui_component::game::NpcShopMode::Sell:
      app.send_request(sender::build_sell_item_list_packet({}));
      break;
    case ui_component::game::NpcShopMode::None:
      break;
  }
  shop.close();
}

}  // namespace kelvanor::client_core::events::npc
