// The requests about the character's items: using, dropping and picking up,
// equipping, identifying, cards, repair, refining and crafting, the hotkey
// bar, moves between the inventory, the storage and the cart, closing the
// storage, the storage password and the cart itself.
//
// Item positions are the server's inventory, storage or cart indexes; they,
// counts and codes are sent as given (a storage move count is widened with
// its sign). Use, drop, pick up and the two moves between inventory and
// storage choose their id by the packet version and lay out that version's
// zero fillers; close storage and the storage password choose their id by
// it too.
//
// Builders keep no state and never log their arguments (the storage
// passwords are secrets). Where an id means another request to the server at
// the given version, nothing is built: an error line names the builder and
// the version, and the bytes are empty.
//
// Plain functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// ---- using, dropping and picking up

[[nodiscard]] RequestBytes build_use_item_packet(std::uint16_t index, std::uint32_t account_id,
                                                 std::uint32_t packetver);
[[nodiscard]] RequestBytes build_drop_item_packet(std::uint16_t index, std::int16_t count,
                                                  std::uint32_t packetver);
// Picks up the floor item `item_id` (the server's id of the item on the
// ground).
[[nodiscard]] RequestBytes build_pickup_item_packet(std::uint32_t item_id, std::uint32_t packetver);

// ---- equipment and item services

[[nodiscard]] RequestBytes build_equip_item_packet(std::uint16_t index, std::uint16_t location);
[[nodiscard]] RequestBytes build_unequip_item_packet(std::uint16_t index);
[[nodiscard]] RequestBytes build_req_itemidentify_packet(std::int16_t index);
// Asks which equipment the card at `card_index` fits.
[[nodiscard]] RequestBytes build_card_composition_list_packet(std::int16_t card_index);
[[nodiscard]] RequestBytes build_card_composition_packet(std::int16_t card_index,
                                                         std::int16_t equip_index);
// The item to repair as the server listed it: index, item id, refine level
// and its four card ids in slot order.
[[nodiscard]] RequestBytes build_req_itemrepair_packet(std::int16_t index, std::uint16_t item_id,
                                                       std::uint8_t refine_level,
                                                       std::array<std::uint16_t, 4> cards);
[[nodiscard]] RequestBytes build_req_weaponrefine_packet(std::int32_t index);
[[nodiscard]] RequestBytes build_req_makingitem_packet(std::uint16_t item_id,
                                                       std::array<std::uint16_t, 3> materials);
[[nodiscard]] RequestBytes build_req_makingarrow_packet(std::uint16_t item_id);
// Sets hotkey `slot` to a skill (is_skill 1: id and level) or an item
// (is_skill 0: id and count).
[[nodiscard]] RequestBytes build_shortcut_key_change_packet(std::uint16_t slot,
                                                            std::int8_t is_skill, std::uint32_t id,
                                                            std::int16_t count);

// ---- storage and cart

[[nodiscard]] RequestBytes build_move_item_body_to_store_packet(std::int16_t index,
                                                                std::int16_t count,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_move_item_store_to_body_packet(std::int16_t index,
                                                                std::int16_t count,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_move_item_body_to_cart_packet(std::int16_t index,
                                                               std::int16_t count,
                                                               std::uint32_t packetver);
[[nodiscard]] RequestBytes build_move_item_cart_to_body_packet(std::int16_t index,
                                                               std::int16_t count,
                                                               std::uint32_t packetver);
[[nodiscard]] RequestBytes build_move_item_store_to_cart_packet(std::int16_t index,
                                                                std::int16_t count,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_move_item_cart_to_store_packet(std::int16_t index,
                                                                std::int16_t count,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_close_store_packet(std::uint32_t packetver);
// The storage-password window's answer: type 2 when a new password is being
// set, 3 when the storage is being opened; each password at most 15
// characters.
[[nodiscard]] RequestBytes build_ack_store_password_packet(bool new_password_flag,
                                                           std::string_view password,
                                                           std::string_view new_password,
                                                           std::uint32_t packetver);
[[nodiscard]] RequestBytes build_cartoff_packet();
[[nodiscard]] RequestBytes build_change_cart_packet(std::int16_t cart_type);

}  // namespace kelvanor::network::sender
