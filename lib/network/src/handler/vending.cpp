// The messages of player shops: the set-up window, the owner's own items,
// a shop's sign appearing and vanishing, a shop's items, the result of a
// purchase, an item sold, and the result of opening a shop.
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// The two record types differ only in where index and count lie on the
// wire; the flags count as set for any non-zero byte.
template <class R>
std::vector<ev::VendorItem> vendor_items(const std::vector<R>& records) {
  std::vector<ev::VendorItem> items;
  items.reserve(records.size());
  for (const auto& r : records) {
    ev::VendorItem item;
    item.price = static_cast<std::uint32_t>(r.price);
    item.count = static_cast<std::uint16_t>(r.count);
    item.index = static_cast<std::uint16_t>(r.index);
    item.item_id = r.itid;
    item.item_type = r.atype;
    item.refine = r.refining_level;
    item.identified = r.is_identified != 0;
    item.damaged = r.is_damaged != 0;
    items.push_back(item);
  }
  return items;
}

void setup_open(const pk::PacketZcOpenstore& m, PacketVer, Events& out) {
  push(out, ev::VendingSetupOpened{m.itemcount});
}

void own_items(const pk::PacketZcPcPurchaseMyitemlist& m, PacketVer, Events& out) {
  push(out, ev::OwnShopItemsReceived{vendor_items(m.item_list)});
}

void shop_shown(const pk::PacketZcStoreEntry& m, PacketVer, Events& out) {
  push(out, ev::VendingShopShown{cstr(m.store_name), m.maker_aid});
}

void shop_gone(const pk::PacketZcDisappearEntry& m, PacketVer, Events& out) {
  push(out, ev::VendingShopRemoved{m.maker_aid});
}

void shop_items(const pk::PacketZcPcPurchaseItemlistFrommc2& m, PacketVer, Events& out) {
  push(out, ev::VendingShopItemsReceived{vendor_items(m.item_list), m.aid, m.unique_id});
}

void buy_result(const pk::PacketZcPcPurchaseResultFrommc& m, PacketVer, Events& out) {
  push(out, ev::VendingPurchaseResult{m.index, m.curcount, m.result});
}

void item_sold(const pk::PacketZcDeleteitemFromMcstore& m, PacketVer, Events& out) {
  push(out, ev::OwnShopItemSold{m.index, m.count});
}

void open_result(const pk::PacketZcAckOpenstore2& m, PacketVer, Events& out) {
  push(out, ev::OwnShopOpenResult{m.result});
}

}  // namespace

void register_vending_translations(TranslationTable& table) {
  table.on<pk::PacketZcOpenstore, setup_open>();
  table.on<pk::PacketZcPcPurchaseMyitemlist, own_items>();
  table.on<pk::PacketZcStoreEntry, shop_shown>();
  table.on<pk::PacketZcDisappearEntry, shop_gone>();
  table.on<pk::PacketZcPcPurchaseItemlistFrommc2, shop_items>();
  table.on<pk::PacketZcPcPurchaseResultFrommc, buy_result>();
  table.on<pk::PacketZcDeleteitemFromMcstore, item_sold>();
  table.on<pk::PacketZcAckOpenstore2, open_result>();
}

}  // namespace kelvanor::network::handler
