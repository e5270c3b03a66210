#include <kelvanor/network/sender/trade_npc_requests.hpp>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {

namespace p = packets;

namespace {

// Requests of the NPC id alone, or the NPC id and one value.
template <class T>
RequestBytes npc_request(std::string_view builder, RequestId<T> id, std::uint32_t npc_id) {
  T record;
  set_request_id(record, id);
  record.naid = npc_id;
  return finish_request(builder, record, kOneIdVersion);
}

// The list's message, unless its length cannot be described: then nothing,
// so that the server never reads a list cut short or a wrapped length.
template <class T>
RequestBytes finish_list(std::string_view builder, T& record, std::size_t fixed,
                         std::size_t record_size) {
  const auto length = length_field(builder, fixed + record_size * record.item_list.size());
  if (!length) return {};
  record.packet_length = *length;
  return finish_request(builder, record, kOneIdVersion);
}

template <class T>
RequestBytes purchase_frommc_list(std::string_view builder, T& record, std::size_t fixed,
                                  std::uint32_t owner_account_id,
                                  std::span<const VendingPurchase> items) {
  record.aid = owner_account_id;
  record.item_list.reserve(items.size());
  for (const auto& item : items) {
    p::CzPurchaseItemFrommc line;
    line.count = item.count;
    line.index = item.index;
    record.item_list.push_back(line);
  }
  return finish_list(builder, record, fixed, 4);
}

}  // namespace

RequestBytes build_req_exchange_item_packet(std::uint32_t partner_account_id) {
  p::PacketCzReqExchangeItem record;
  set_request_id(record, 0x00e4);
  record.aid = partner_account_id;
  return finish_request("build_req_exchange_item_packet", record, kOneIdVersion);
}

RequestBytes build_ack_exchange_item_packet(std::uint8_t answer) {
  p::PacketCzAckExchangeItem record;
  set_request_id(record, 0x00e6);
  record.result = answer;
  return finish_request("build_ack_exchange_item_packet", record, kOneIdVersion);
}

RequestBytes build_add_exchange_item_packet(std::int16_t index, std::int32_t count) {
  p::PacketCzAddExchangeItem record;
  set_request_id(record, 0x00e8);
  record.index = index;
  record.count = count;
  return finish_request("build_add_exchange_item_packet", record, kOneIdVersion);
}

RequestBytes build_conclude_exchange_item_packet() {
  return id_only_request<p::PacketCzConcludeExchangeItem>("build_conclude_exchange_item_packet",
                                                          0x00eb);
}

RequestBytes build_cancel_exchange_item_packet() {
  return id_only_request<p::PacketCzCancelExchangeItem>("build_cancel_exchange_item_packet",
                                                        0x00ed);
}

RequestBytes build_exec_exchange_item_packet() {
  return id_only_request<p::PacketCzExecExchangeItem>("build_exec_exchange_item_packet", 0x00ef);
}

RequestBytes build_req_openstore2_packet(std::string_view shop_name,
                                         std::span<const VendingShopItem> items) {
  constexpr std::string_view kBuilder = "build_req_openstore2_packet";
  const auto length = length_field(kBuilder, 85 + 8 * items.size());
  if (!length) return {};
  p::PacketCzReqOpenstore2 record;
  set_request_id(record, 0x01b2);
  record.packet_length = *length;
  record.store_name = to_char_array<80>(shop_name);
  record.result = true;
  record.store_list.reserve(items.size());
  for (const auto& item : items) {
    p::StoreItem line;
    line.index = item.index;
    line.count = item.count;
    line.price = item.price;
    record.store_list.push_back(line);
  }
  return finish_request(kBuilder, record, kOneIdVersion);
}

RequestBytes build_req_cancel_openstore_packet() {
  p::PacketCzReqOpenstore2 record;
  set_request_id(record, 0x01b2);
  record.packet_length = 85;
  record.result = false;
  return finish_request("build_req_cancel_openstore_packet", record, kOneIdVersion);
}

RequestBytes build_req_closestore_packet() {
  return id_only_request<p::PacketCzReqClosestore>("build_req_closestore_packet", 0x012e);
}

RequestBytes build_req_buy_frommc_packet(std::uint32_t owner_account_id,
                                         std::uint32_t /*packetver*/) {
  p::PacketCzReqBuyFrommc record;
  set_request_id(record, 0x0130);
  record.aid = owner_account_id;
  return finish_request("build_req_buy_frommc_packet", record, kOneIdVersion);
}

RequestBytes build_purchase_frommc_dispatch(std::uint32_t owner_account_id, std::uint32_t shop_id,
                                            std::span<const VendingPurchase> items,
                                            std::uint32_t packetver) {
  if (packetver >= 20100105) return build_purchase_frommc2_packet(owner_account_id, shop_id, items);
  return build_purchase_frommc_packet(owner_account_id, items);
}

RequestBytes build_purchase_frommc_packet(std::uint32_t owner_account_id,
                                          std::span<const VendingPurchase> items) {
  p::PacketCzPcPurchaseItemlistFrommc record;
  set_request_id(record, 0x0134);
  return purchase_frommc_list("build_purchase_frommc_packet", record, 8, owner_account_id, items);
}

RequestBytes build_purchase_frommc2_packet(std::uint32_t owner_account_id, std::uint32_t shop_id,
                                           std::span<const VendingPurchase> items) {
  p::PacketCzPcPurchaseItemlistFrommc2 record;
  set_request_id(record, 0x0801);
  record.unique_id = shop_id;
  return purchase_frommc_list("build_purchase_frommc2_packet", record, 12, owner_account_id, items);
}

RequestBytes build_contact_npc_packet(std::uint32_t npc_id, std::uint32_t /*packetver*/) {
  p::PacketCzContactnpc record;
  set_request_id(record, 0x0090);
  record.naid = npc_id;
  record.atype = 1;
  return finish_request("build_contact_npc_packet", record, kOneIdVersion);
}

RequestBytes build_npc_next_packet(std::uint32_t npc_id) {
  return npc_request<p::PacketCzReqNextScript>("build_npc_next_packet", 0x00b9, npc_id);
}

RequestBytes build_npc_close_packet(std::uint32_t npc_id) {
  return npc_request<p::PacketCzCloseDialog>("build_npc_close_packet", 0x0146, npc_id);
}

RequestBytes build_npc_menu_select_packet(std::uint32_t npc_id, std::uint8_t choice) {
  p::PacketCzChooseMenu record;
  set_request_id(record, 0x00b8);
  record.naid = npc_id;
  record.num = choice;
  return finish_request("build_npc_menu_select_packet", record, kOneIdVersion);
}

RequestBytes build_npc_input_number_packet(std::uint32_t npc_id, std::int32_t number) {
  p::PacketCzInputEditdlg record;
  set_request_id(record, 0x0143);
  record.naid = npc_id;
  record.value = number;
  return finish_request("build_npc_input_number_packet", record, kOneIdVersion);
}

RequestBytes build_npc_input_string_packet(std::uint32_t npc_id, std::string_view text) {
  p::PacketCzInputEditdlgstr record;
  set_request_id(record, 0x01d5);
  record.naid = npc_id;
  set_text_tail(record, 8, text);
  return finish_request("build_npc_input_string_packet", record, kOneIdVersion);
}

RequestBytes build_npc_deal_type_packet(std::uint32_t npc_id, std::uint8_t choice) {
  p::PacketCzAckSelectDealtype record;
  set_request_id(record, 0x00c5);
  record.naid = npc_id;
  record.atype = choice;
  return finish_request("build_npc_deal_type_packet", record, kOneIdVersion);
}

RequestBytes build_purchase_item_list_packet(std::span<const NpcPurchase> items) {
  p::PacketCzPcPurchaseItemlist record;
  set_request_id(record, 0x00c8);
  record.item_list.reserve(items.size());
  for (const auto& item : items) {
    p::CzPurchaseItem line;
    line.count = item.count;
    line.itid = item.item_id;
    record.item_list.push_back(line);
  }
  return finish_list("build_purchase_item_list_packet", record, 4, 4);
}

RequestBytes build_sell_item_list_packet(std::span<const NpcSale> items) {
  p::PacketCzPcSellItemlist record;
  set_request_id(record, 0x00c9);
  record.item_list.reserve(items.size());
  for (const auto& item : items) {
    p::CzSellItem line;
    line.index = item.index;
    line.count = item.count;
    record.item_list.push_back(line);
  }
  return finish_list("build_sell_item_list_packet", record, 4, 4);
}

RequestBytes build_progress_done_packet(std::uint32_t /*packetver*/) {
  return id_only_request<p::PacketCzProgress>("build_progress_done_packet", 0x02f1);
}

}  // namespace kelvanor::network::sender
