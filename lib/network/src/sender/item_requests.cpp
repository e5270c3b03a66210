#include <kelvanor/network/sender/item_requests.hpp>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {

namespace p = packets;

namespace {

// The moves between inventory, storage and cart share one layout: the
// index, then the count widened with its sign (-1 stays all ones).
template <class T>
RequestBytes item_move(std::string_view builder, RequestId<T> id, std::int16_t index,
                       std::int16_t count, std::uint32_t packetver, Layout layout) {
  T record;
  set_request_id(record, id);
  record.index = index;
  record.count = count;
  return finish_request(builder, record, packetver, layout);
}

}  // namespace

RequestBytes build_use_item_packet(std::uint16_t index, std::uint32_t account_id,
                                   std::uint32_t packetver) {
  p::PacketCzUseItem record;
  set_request_id_at(record, packetver);
  record.index = index;
  record.aid = account_id;
  return finish_request("build_use_item_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_drop_item_packet(std::uint16_t index, std::int16_t count,
                                    std::uint32_t packetver) {
  p::PacketCzItemThrow record;
  set_request_id_at(record, packetver);
  record.index = index;
  record.count = count;
  return finish_request("build_drop_item_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_pickup_item_packet(std::uint32_t item_id, std::uint32_t packetver) {
  p::PacketCzItemPickup record;
  set_request_id_at(record, packetver);
  record.itaid = item_id;
  return finish_request("build_pickup_item_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_equip_item_packet(std::uint16_t index, std::uint16_t location) {
  p::PacketCzReqWearEquip record;
  set_request_id(record, 0x00a9);
  record.index = index;
  record.wear_location = location;
  return finish_request("build_equip_item_packet", record, kOneIdVersion);
}

RequestBytes build_unequip_item_packet(std::uint16_t index) {
  p::PacketCzReqTakeoffEquip record;
  set_request_id(record, 0x00ab);
  record.index = index;
  return finish_request("build_unequip_item_packet", record, kOneIdVersion);
}

RequestBytes build_req_itemidentify_packet(std::int16_t index) {
  p::PacketCzReqItemidentify record;
  set_request_id(record, 0x0178);
  record.index = index;
  return finish_request("build_req_itemidentify_packet", record, kOneIdVersion);
}

RequestBytes build_card_composition_list_packet(std::int16_t card_index) {
  p::PacketCzReqItemcompositionList record;
  set_request_id(record, 0x017a);
  record.card_index = card_index;
  return finish_request("build_card_composition_list_packet", record, kOneIdVersion);
}

RequestBytes build_card_composition_packet(std::int16_t card_index, std::int16_t equip_index) {
  p::PacketCzReqItemcomposition record;
  set_request_id(record, 0x017c);
  record.card_index = card_index;
  record.equip_index = equip_index;
  return finish_request("build_card_composition_packet", record, kOneIdVersion);
}

RequestBytes build_req_itemrepair_packet(std::int16_t index, std::uint16_t item_id,
                                         std::uint8_t refine_level,
                                         std::array<std::uint16_t, 4> cards) {
  p::EQUIPSLOTINFO slot;
  slot.card1 = cards[0];
  slot.card2 = cards[1];
  slot.card3 = cards[2];
  slot.card4 = cards[3];
  p::RepairitemInfo item;
  item.index = index;
  item.itid = item_id;
  item.refining_level = refine_level;
  item.slot = slot;
  p::PacketCzReqItemrepair record;
  set_request_id(record, 0x01fd);
  record.target_item_info = item;
  return finish_request("build_req_itemrepair_packet", record, kOneIdVersion);
}

RequestBytes build_req_weaponrefine_packet(std::int32_t index) {
  p::PacketCzReqWeaponrefine record;
  set_request_id(record, 0x0222);
  record.index = index;
  return finish_request("build_req_weaponrefine_packet", record, kOneIdVersion);
}

RequestBytes build_req_makingitem_packet(std::uint16_t item_id,
                                         std::array<std::uint16_t, 3> materials) {
  p::MakableitemInfo info;
  info.itid = item_id;
  info.material_id = materials;
  p::PacketCzReqmakingitem record;
  set_request_id(record, 0x018e);
  record.info = info;
  return finish_request("build_req_makingitem_packet", record, kOneIdVersion);
}

RequestBytes build_req_makingarrow_packet(std::uint16_t item_id) {
  p::PacketCzReqMakingarrow record;
  set_request_id(record, 0x01ae);
  record.id_ = item_id;
  return finish_request("build_req_makingarrow_packet", record, kOneIdVersion);
}

RequestBytes build_shortcut_key_change_packet(std::uint16_t slot, std::int8_t is_skill,
                                              std::uint32_t id, std::int16_t count) {
  p::ShortCutKey key;
  key.is_skill = is_skill;
  key.id = id;
  key.count = count;
  p::PacketCzShortcutKeyChange record;
  set_request_id(record, 0x02ba);
  record.index = slot;
  record.short_cut_key = key;
  return finish_request("build_shortcut_key_change_packet", record, kOneIdVersion);
}

RequestBytes build_move_item_body_to_store_packet(std::int16_t index, std::int16_t count,
                                                  std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromBodyToStore>(
      "build_move_item_body_to_store_packet",
      RequestId<p::PacketCzMoveItemFromBodyToStore>::at(packetver), index, count, packetver,
      Layout::ByVersion);
}

RequestBytes build_move_item_store_to_body_packet(std::int16_t index, std::int16_t count,
                                                  std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromStoreToBody>(
      "build_move_item_store_to_body_packet",
      RequestId<p::PacketCzMoveItemFromStoreToBody>::at(packetver), index, count, packetver,
      Layout::ByVersion);
}

RequestBytes build_move_item_body_to_cart_packet(std::int16_t index, std::int16_t count,
                                                 std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromBodyToCart>("build_move_item_body_to_cart_packet", 0x0126,
                                                      index, count, packetver, Layout::ByVersion);
}

RequestBytes build_move_item_cart_to_body_packet(std::int16_t index, std::int16_t count,
                                                 std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromCartToBody>("build_move_item_cart_to_body_packet", 0x0127,
                                                      index, count, packetver, Layout::ByVersion);
}

RequestBytes build_move_item_store_to_cart_packet(std::int16_t index, std::int16_t count,
                                                  std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromStoreToCart>(
      "build_move_item_store_to_cart_packet", 0x0128, index, count, packetver, Layout::ByVersion);
}

RequestBytes build_move_item_cart_to_store_packet(std::int16_t index, std::int16_t count,
                                                  std::uint32_t packetver) {
  return item_move<p::PacketCzMoveItemFromCartToStore>(
      "build_move_item_cart_to_store_packet", 0x0129, index, count, packetver, Layout::ByVersion);
}

RequestBytes build_close_store_packet(std::uint32_t packetver) {
  p::PacketCzCloseStore record;
  set_request_id_at(record, packetver);
  return finish_request("build_close_store_packet", record, packetver);
}

RequestBytes build_ack_store_password_packet(bool new_password_flag, std::string_view password,
                                             std::string_view new_password,
                                             std::uint32_t packetver) {
  p::PacketCzAckStorePassword record;
  set_request_id_at(record, packetver);
  record.atype = new_password_flag ? 2 : 3;
  record.password = to_char_array<16>(password);
  record.new_password = to_char_array<16>(new_password);
  return finish_request("build_ack_store_password_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_cartoff_packet() {
  return id_only_request<p::PacketCzReqCartoff>("build_cartoff_packet", 0x012a);
}

RequestBytes build_change_cart_packet(std::int16_t cart_type) {
  p::PacketCzReqChangecart record;
  set_request_id(record, 0x01af);
  record.num = cart_type;
  return finish_request("build_change_cart_packet", record, kOneIdVersion);
}

}  // namespace kelvanor::network::sender
