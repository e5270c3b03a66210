// The requests of commerce and NPC conversation: trading with a player,
// opening and closing an own vending shop, browsing and buying from another
// player's shop, the NPC dialog steps (talk, next, close, menu choice, number
// and text input), the NPC shop's buy-or-sell choice and its buy and sell
// lists, and the end of a progress bar.
//
// Answer codes, menu choices and deal types are the server's and pass
// through. A list whose message would pass 65535 bytes is not built (an
// error line, no bytes: a list is never cut); the NPC text input is cut at a
// character boundary so that it fits.
//
// Builders keep no state and never log their arguments. Where nothing is
// built the bytes are empty, which every caller must handle (an empty send
// is dropped).
//
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// ---- trade

[[nodiscard]] RequestBytes build_req_exchange_item_packet(std::uint32_t partner_account_id);
[[nodiscard]] RequestBytes build_ack_exchange_item_packet(std::uint8_t answer);
[[nodiscard]] RequestBytes build_add_exchange_item_packet(std::int16_t index, std::int32_t count);
[[nodiscard]] RequestBytes build_conclude_exchange_item_packet();
[[nodiscard]] RequestBytes build_cancel_exchange_item_packet();
[[nodiscard]] RequestBytes build_exec_exchange_item_packet();

// ---- vending shops

// One item of an own shop: inventory (cart) index, count and unit price.
struct VendingShopItem {
  std::int16_t index;
  std::int16_t count;
  std::int32_t price;
};

// One line of a purchase from a player's shop: count, then the shop's index.
struct VendingPurchase {
  std::int16_t count;
  std::int16_t index;
};

// Opens the shop: its name (at most 79 characters) and its items.
[[nodiscard]] RequestBytes build_req_openstore2_packet(std::string_view shop_name,
                                                       std::span<const VendingShopItem> items);
// Cancels the shop's set-up: the opening message, empty and not confirmed.
[[nodiscard]] RequestBytes build_req_cancel_openstore_packet();
[[nodiscard]] RequestBytes build_req_closestore_packet();
// Asks for the item list of the shop of `owner_account_id`.
[[nodiscard]] RequestBytes build_req_buy_frommc_packet(std::uint32_t owner_account_id,
                                                       std::uint32_t packetver);
// The purchase from a player's shop in the form the packet version speaks:
// with the shop id from 20100105 on, without it before.
[[nodiscard]] RequestBytes build_purchase_frommc_dispatch(std::uint32_t owner_account_id,
                                                          std::uint32_t shop_id,
                                                          std::span<const VendingPurchase> items,
                                                          std::uint32_t packetver);
[[nodiscard]] RequestBytes build_purchase_frommc_packet(std::uint32_t owner_account_id,
                                                        std::span<const VendingPurchase> items);
[[nodiscard]] RequestBytes build_purchase_frommc2_packet(std::uint32_t owner_account_id,
                                                         std::uint32_t shop_id,
                                                         std::span<const VendingPurchase> items);

// ---- NPC dialogs and shops

// One line of an NPC purchase: count, then the item id.
struct NpcPurchase {
  std::int16_t count;
  std::uint16_t item_id;
};

// One line of an NPC sale: inventory index, then count.
struct NpcSale {
  std::int16_t index;
  std::int16_t count;
};

// Starts talking to the NPC `npc_id`.
[[nodiscard]] RequestBytes build_contact_npc_packet(std::uint32_t npc_id, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_next_packet(std::uint32_t npc_id);
[[nodiscard]] RequestBytes build_npc_close_packet(std::uint32_t npc_id);
[[nodiscard]] RequestBytes build_npc_menu_select_packet(std::uint32_t npc_id, std::uint8_t choice);
[[nodiscard]] RequestBytes build_npc_input_number_packet(std::uint32_t npc_id, std::int32_t number);
// The text typed into an NPC's input box: its UTF-8 bytes and one NUL.
[[nodiscard]] RequestBytes build_npc_input_string_packet(std::uint32_t npc_id,
                                                         std::string_view text);
// The NPC shop's buy-or-sell choice.
[[nodiscard]] RequestBytes build_npc_deal_type_packet(std::uint32_t npc_id, std::uint8_t choice);
[[nodiscard]] RequestBytes build_purchase_item_list_packet(std::span<const NpcPurchase> items);
[[nodiscard]] RequestBytes build_sell_item_list_packet(std::span<const NpcSale> items);
// The progress bar has run out.
[[nodiscard]] RequestBytes build_progress_done_packet(std::uint32_t packetver);

}  // namespace kelvanor::network::sender
