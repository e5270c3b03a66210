#include "events/production_intents.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events::production_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

}  // namespace

void on_load_world_map_texture(App& app, EventLoop& /*loop*/, const ev::LoadWorldMapTexture& p) {
  bool loaded = false;
  if (app.assets.archive && app.view.renderer) {
    const std::vector<std::string> paths{p.texture_path};
    loaded = app.view.renderer->preload_textures(paths, *app.assets.archive);
  }
  app.world.windows.world_map.texture_loaded(p.texture_path, loaded);
}

void on_identify_item(App& app, EventLoop& /*loop*/, const ev::IdentifyItem& p) {
  app.send_answer(
      sender::build_req_itemidentify_packet(static_cast<std::int16_t>(p.inventory_index)));
}

void on_make_arrow(App& app, EventLoop& /*loop*/, const ev::MakeArrow& p) {
  app.send_answer(sender::build_req_makingarrow_packet(p.item_id));
}

void on_make_item(App& app, EventLoop& /*loop*/, const ev::MakeItem& p) {
  app.send_answer(sender::build_req_makingitem_packet(p.item_id, p.material_ids));
}

void on_refine_weapon(App& app, EventLoop& /*loop*/, const ev::RefineWeapon& p) {
  app.send_answer(sender::build_req_weaponrefine_packet(p.inventory_index));
}

void on_repair_item(App& app, EventLoop& /*loop*/, const ev::RepairItem& p) {
  const auto& row = p.row;
  app.send_answer(sender::build_req_itemrepair_packet(static_cast<std::int16_t>(row.index),
                                                      row.item_id, row.refine, row.cards));
}

void on_select_auto_spell(App& app, EventLoop& /*loop*/, const ev::SelectAutoSpell& p) {
  std::optional<models::enums::SkillEnum> skill;
  if (auto known = models::enums::SkillEnum::try_from_value(p.skill_id)) skill = *known;
  app.send_answer(sender::build_select_autospell_packet(skill));
}

void on_open_vending_shop(App& app, EventLoop& /*loop*/, ev::OpenVendingShop& p) {
  std::vector<sender::VendingShopItem> items;
  items.reserve(p.rows.size());
  for (const auto& row : p.rows) items.push_back({row.inventory_index, row.count, row.price});
  // The title becomes the player's shop sign once the server opens it.
  waits::request(app, sender::build_req_openstore2_packet(p.title, items), {}, {.text = p.title});
}

void on_cancel_vending_setup(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_req_cancel_openstore_packet());
}

void on_close_own_shop(App& app, EventLoop& /*loop*/) { app.close_own_shop(); }

void on_browse_vending_shop(App& app, EventLoop& /*loop*/, const ev::BrowseVendingShop& p) {
  waits::request(app, sender::build_req_buy_frommc_packet(p.account_id, app.network.packet_version),
                 {.account_id = p.account_id});
}

void on_buy_from_vending_shop(App& app, EventLoop& /*loop*/, const ev::BuyFromVendingShop& p) {
  std::vector<sender::VendingPurchase> orders;
  orders.reserve(p.orders.size());
  for (const auto& order : p.orders) orders.push_back({order.count, order.index});
  // The server answers the purchase item by item.
  const auto answers = static_cast<std::uint16_t>(
      std::min<std::size_t>(orders.size(), std::numeric_limits<std::uint16_t>::max()));
  waits::request(app,
                 sender::build_purchase_frommc_dispatch(p.account_id, p.shop_id, orders,
                                                        app.network.packet_version),
                 {}, {.answers = answers});
}

}  // namespace kelvanor::client_core::events::production_intents
