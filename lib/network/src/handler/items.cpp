// The item messages of the inventory, the cart and the storage: their lists
// in every version, picking up, using, equipping and dropping, cart and
// storage changes, the storage password, and items lying on the ground.
// Every list version becomes one of two list types, so that no later step
// sees a message version.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>

#include "handler/translation.hpp"

#include <cstdint>
#include <optional>

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

template <class R>
game::NormalItemData normal_item(const R& r) {
  game::NormalItemData item;
  if constexpr (requires { r.slot; }) item.cards = cards_of(r.slot);
  item.index = r.index;
  item.item_id = r.itid;
  item.amount = r.count;
  item.location = r.wear_state;
  item.item_type = r.atype;
  item.identified = r.is_identified;
  return item;
}

template <class R>
game::EquipmentItemData equipment_item(const R& r) {
  return {cards_of(r.slot), r.index,          r.itid,          r.location,  r.wear_state,
          r.atype,          r.refining_level, r.is_identified, r.is_damaged};
}

// One conversion for the inventory, the cart and the storage: only the
// event differs.
template <class Event, class M>
void normal_list(const M& m, PacketVer, Events& out) {
  Event event;
  event.items.reserve(m.item_info.size());
  for (const auto& r : m.item_info) event.items.push_back(normal_item(r));
  push(out, std::move(event));
}

template <class Event, class M>
void equipment_list(const M& m, PacketVer, Events& out) {
  Event event;
  event.items.reserve(m.item_info.size());
  for (const auto& r : m.item_info) event.items.push_back(equipment_item(r));
  push(out, std::move(event));
}

template <class M>
void picked_up(const M& m, PacketVer, Events& out) {
  push(out, ev::ItemPickedUp{m.index, m.itid, m.count, m.location, m.atype, m.refining_level,
                             m.result, m.is_identified, m.is_damaged, cards_of(m.slot)});
}

// The later answer names the unit that used the item: the server may tell
// the units around of a use.
template <class M>
void used(const M& m, PacketVer, Events& out) {
  std::optional<std::uint32_t> aid;
  if constexpr (requires { m.aid; }) aid = m.aid;
  push(out, ev::ItemUsed{m.index, m.count, m.result, aid});
}

// The first answer reports success by a location, the second by its result.
void equipped(const pk::PacketZcReqWearEquipAck& m, PacketVer, Events& out) {
  push(out, ev::EquipResult{m.index, m.wear_location, m.view_id, m.wear_location != 0});
}

void equipped2(const pk::PacketZcReqWearEquipAck2& m, PacketVer, Events& out) {
  push(out, ev::EquipResult{m.index, m.wear_location, m.view_id, m.result == 0});
}

void arrow(const pk::PacketZcEquipArrow& m, PacketVer, Events& out) {
  push(out, ev::ArrowEquipped{m.index});
}

template <class M>
void unequipped(const M& m, PacketVer, Events& out) {
  push(out, ev::UnequipResult{m.index, m.wear_location, m.result == 0});
}

template <class M>
void removed(const M& m, PacketVer, Events& out) {
  push(out, ev::InventoryItemRemoved{m.index, m.count});
}

// Counts of the cart and the storage keep their low 16 bits.
std::uint16_t count16(std::int32_t count) { return static_cast<std::uint16_t>(count & 0xFFFF); }

template <class Event, class M>
void added(const M& m, PacketVer, Events& out) {
  std::uint8_t item_type = 0;  // the first versions carry no type
  if constexpr (requires { m.atype; }) item_type = m.atype;
  push(out, Event{m.index, m.itid, count16(m.count), item_type, m.refining_level, m.is_identified,
                  m.is_damaged, cards_of(m.slot)});
}

template <class Event, class M>
void taken_out(const M& m, PacketVer, Events& out) {
  push(out, Event{m.index, count16(m.count)});
}

void cart_counts(const pk::PacketZcNotifyCartitemCountinfo& m, PacketVer, Events& out) {
  push(out, ev::CartCountsReceived{m.cur_weight, m.max_weight, m.cur_count, m.max_count});
}

void cart_off(const pk::PacketZcCartoff&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::CartRemoved);
}

void storage_counts(const pk::PacketZcNotifyStoreitemCountinfo& m, PacketVer, Events& out) {
  push(out, ev::StorageCountsReceived{m.cur_count, m.max_count});
}

void storage_closed(const pk::PacketZcCloseStore&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::StorageClosed);
}

// No password set, the password asked for, or locked after wrong ones.
void password_request(const pk::PacketZcReqStorePassword& m, PacketVer, Events& out) {
  switch (m.info) {
    case 0:
      return push(out, ev::StoragePasswordRequested{0});
    case 1:
      return push(out, ev::StoragePasswordRequested{1});
    case 8:
      return push(out, ev::StoragePasswordRequested{2});
    default:
      return;
  }
}

void password_result(const pk::PacketZcResultStorePassword& m, PacketVer, Events& out) {
  if (m.result < 4 || m.result > 8) return;
  push(out, ev::StoragePasswordResult{static_cast<std::uint8_t>(m.result - 4), m.error_count});
}

template <class M, bool Dropped>
void floor_item(const M& m, PacketVer, Events& out) {
  push(out, ev::FloorItemAppeared{m.itaid, m.itid, m.x_pos, m.y_pos, m.count, m.sub_x, m.sub_y,
                                  m.is_identified, Dropped});
}

void floor_item_gone(const pk::PacketZcItemDisappear& m, PacketVer, Events& out) {
  push(out, ev::FloorItemVanished{m.itaid});
}

}  // namespace

std::array<std::uint16_t, 4> cards_of(const packets::EQUIPSLOTINFO& slot) {
  return {slot.card1, slot.card2, slot.card3, slot.card4};
}

void register_item_translations(TranslationTable& table) {
  using ev::CartEquipmentReceived;
  using ev::CartItemsReceived;
  using ev::InventoryEquipmentReceived;
  using ev::InventoryItemsReceived;
  using ev::StorageEquipmentReceived;
  using ev::StorageItemsReceived;
  table.on<pk::PacketZcNormalItemlist,
           normal_list<InventoryItemsReceived, pk::PacketZcNormalItemlist>>();
  table.on<pk::PacketZcNormalItemlist2,
           normal_list<InventoryItemsReceived, pk::PacketZcNormalItemlist2>>();
  table.on<pk::PacketZcNormalItemlist3,
           normal_list<InventoryItemsReceived, pk::PacketZcNormalItemlist3>>();
  table.on<pk::PacketZcEquipmentItemlist,
           equipment_list<InventoryEquipmentReceived, pk::PacketZcEquipmentItemlist>>();
  table.on<pk::PacketZcEquipmentItemlist2,
           equipment_list<InventoryEquipmentReceived, pk::PacketZcEquipmentItemlist2>>();
  table.on<pk::PacketZcEquipmentItemlist3,
           equipment_list<InventoryEquipmentReceived, pk::PacketZcEquipmentItemlist3>>();
  table.on<pk::PacketZcCartNormalItemlist,
           normal_list<CartItemsReceived, pk::PacketZcCartNormalItemlist>>();
  table.on<pk::PacketZcCartNormalItemlist2,
           normal_list<CartItemsReceived, pk::PacketZcCartNormalItemlist2>>();
  table.on<pk::PacketZcCartNormalItemlist3,
           normal_list<CartItemsReceived, pk::PacketZcCartNormalItemlist3>>();
  table.on<pk::PacketZcCartEquipmentItemlist,
           equipment_list<CartEquipmentReceived, pk::PacketZcCartEquipmentItemlist>>();
  table.on<pk::PacketZcCartEquipmentItemlist2,
           equipment_list<CartEquipmentReceived, pk::PacketZcCartEquipmentItemlist2>>();
  table.on<pk::PacketZcCartEquipmentItemlist3,
           equipment_list<CartEquipmentReceived, pk::PacketZcCartEquipmentItemlist3>>();
  table.on<pk::PacketZcStoreNormalItemlist,
           normal_list<StorageItemsReceived, pk::PacketZcStoreNormalItemlist>>();
  table.on<pk::PacketZcStoreNormalItemlist2,
           normal_list<StorageItemsReceived, pk::PacketZcStoreNormalItemlist2>>();
  table.on<pk::PacketZcStoreNormalItemlist3,
           normal_list<StorageItemsReceived, pk::PacketZcStoreNormalItemlist3>>();
  table.on<pk::PacketZcStoreEquipmentItemlist,
           equipment_list<StorageEquipmentReceived, pk::PacketZcStoreEquipmentItemlist>>();
  table.on<pk::PacketZcStoreEquipmentItemlist2,
           equipment_list<StorageEquipmentReceived, pk::PacketZcStoreEquipmentItemlist2>>();
  table.on<pk::PacketZcStoreEquipmentItemlist3,
           equipment_list<StorageEquipmentReceived, pk::PacketZcStoreEquipmentItemlist3>>();
  table.on<pk::PacketZcItemPickupAck, picked_up<pk::PacketZcItemPickupAck>>();
  table.on<pk::PacketZcItemPickupAck2, picked_up<pk::PacketZcItemPickupAck2>>();
  table.on<pk::PacketZcItemPickupAck3, picked_up<pk::PacketZcItemPickupAck3>>();
  table.on<pk::PacketZcUseItemAck, used<pk::PacketZcUseItemAck>>();
  table.on<pk::PacketZcUseItemAck2, used<pk::PacketZcUseItemAck2>>();
  table.on<pk::PacketZcReqWearEquipAck, equipped>();
  table.on<pk::PacketZcReqWearEquipAck2, equipped2>();
  table.on<pk::PacketZcEquipArrow, arrow>();
  table.on<pk::PacketZcReqTakeoffEquipAck, unequipped<pk::PacketZcReqTakeoffEquipAck>>();
  table.on<pk::PacketZcReqTakeoffEquipAck2, unequipped<pk::PacketZcReqTakeoffEquipAck2>>();
  table.on<pk::PacketZcItemThrowAck, removed<pk::PacketZcItemThrowAck>>();
  table.on<pk::PacketZcDeleteItemFromBody, removed<pk::PacketZcDeleteItemFromBody>>();
  table.on<pk::PacketZcAddItemToCart, added<ev::CartItemAdded, pk::PacketZcAddItemToCart>>();
  table.on<pk::PacketZcAddItemToCart2, added<ev::CartItemAdded, pk::PacketZcAddItemToCart2>>();
  table.on<pk::PacketZcDeleteItemFromCart,
           taken_out<ev::CartItemRemoved, pk::PacketZcDeleteItemFromCart>>();
  table.on<pk::PacketZcNotifyCartitemCountinfo, cart_counts>();
  table.on<pk::PacketZcCartoff, cart_off>();
  table.on<pk::PacketZcNotifyStoreitemCountinfo, storage_counts>();
  table.on<pk::PacketZcAddItemToStore, added<ev::StorageItemAdded, pk::PacketZcAddItemToStore>>();
  table.on<pk::PacketZcAddItemToStore2, added<ev::StorageItemAdded, pk::PacketZcAddItemToStore2>>();
  table.on<pk::PacketZcDeleteItemFromStore,
           taken_out<ev::StorageItemRemoved, pk::PacketZcDeleteItemFromStore>>();
  table.on<pk::PacketZcCloseStore, storage_closed>();
  table.on<pk::PacketZcReqStorePassword, password_request>();
  table.on<pk::PacketZcResultStorePassword, password_result>();
  table.on<pk::PacketZcItemFallEntry, floor_item<pk::PacketZcItemFallEntry, true>>();
  table.on<pk::PacketZcItemEntry, floor_item<pk::PacketZcItemEntry, false>>();
  table.on<pk::PacketZcItemDisappear, floor_item_gone>();
}

}  // namespace kelvanor::network::handler
