// The request builders of the session road: the account-server login, the
// character-server requests, the zone-server entry and session requests, and
// the two keepalive requests.
//
// Each builder encodes one complete message for the packet version given last
// (ignored where the message does not depend on it; the two enter requests
// take the session's) and returns its bytes. Builders keep no state and never
// log their arguments. A request whose id means another request to the server
// at that version is not built: the builder logs an error naming itself and
// the version and returns no bytes, which every caller must handle (an empty
// send is dropped).
//
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <kelvanor/network/session.hpp>

namespace kelvanor::network::sender {

using RequestBytes = std::vector<std::uint8_t>;

// PacketCaLogin: protocol version 20, the name and password cut to 23
// characters each.
[[nodiscard]] RequestBytes build_login_packet(std::string_view account_name,
                                              std::string_view password, std::uint32_t packetver);

// PacketChEnter from the session's account id, authentication code, user
// level and sex.
[[nodiscard]] RequestBytes build_char_enter_packet(const Session& session);

// PacketChSelectChar: the character in `slot`.
[[nodiscard]] RequestBytes build_select_char_packet(std::uint8_t slot, std::uint32_t packetver);

// PacketChMakeChar2: a new character without stats.
[[nodiscard]] RequestBytes build_make_char_packet(std::string_view name, std::uint8_t slot,
                                                  std::uint16_t hair_style,
                                                  std::uint16_t hair_colour,
                                                  std::uint32_t packetver);

// PacketChMakeChar: a new character with its six stats.
[[nodiscard]] RequestBytes build_make_char_with_stats_packet(
    std::string_view name, std::uint8_t str, std::uint8_t agi, std::uint8_t vit, std::uint8_t int_,
    std::uint8_t dex, std::uint8_t luk, std::uint8_t slot, std::uint16_t hair_style,
    std::uint16_t hair_colour, std::uint32_t packetver);

// The timed deletion of a character: reserve, confirm with the birth date as
// typed, cancel.
[[nodiscard]] RequestBytes build_delete_char_reserve_packet(std::uint32_t char_id,
                                                            std::uint32_t packetver);
[[nodiscard]] RequestBytes build_delete_char_confirm_packet(std::uint32_t char_id,
                                                            std::string_view birth_date,
                                                            std::uint32_t packetver);
[[nodiscard]] RequestBytes build_delete_char_cancel_packet(std::uint32_t char_id,
                                                           std::uint32_t packetver);

// PacketChSelectAccessibleMapname: the character in `slot` enters the map at
// `map_index` of the offered list.
[[nodiscard]] RequestBytes build_select_accessible_map_packet(std::uint8_t slot,
                                                              std::uint8_t map_index,
                                                              std::uint32_t packetver);

// The character server's keepalive (PacketCzPing).
[[nodiscard]] RequestBytes build_char_ping_packet(std::uint32_t account_id,
                                                  std::uint32_t packetver);

// PacketCzEnter2 with the session's ids and authentication code, its id and
// layout by the session's packet version; `client_time` 0.
[[nodiscard]] RequestBytes build_zone_enter_packet(const Session& session);

// PacketCzNotifyActorinit: the map is loaded.
[[nodiscard]] RequestBytes build_map_loaded_packet(std::uint32_t packetver);

// The zone server's keepalive (PacketCzRequestTime), its id and layout by the
// packet version.
[[nodiscard]] RequestBytes build_request_time_packet(std::uint32_t client_time,
                                                     std::uint32_t packetver);

// PacketCzReqDisconnect: the player quits.
[[nodiscard]] RequestBytes build_req_disconnect_packet(std::uint32_t packetver);

// PacketCzRestart with type 1 (back to character select) and with type 0
// (back to the save point).
[[nodiscard]] RequestBytes build_restart_packet(std::uint32_t packetver);
[[nodiscard]] RequestBytes build_return_savepoint_packet(std::uint32_t packetver);

}  // namespace kelvanor::network::sender
