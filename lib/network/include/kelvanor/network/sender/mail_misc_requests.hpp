// The mail requests (list, open, take the attachment, delete, attach and
// detach an item, send, return to sender), the quest activation switch, and
// the remaining requests: the configuration switches sent to the server, the
// user count, an account's name, a game master's status request, manner
// points by account or by name, and the three ranking lists.
//
// Switch numbers, detach codes and manner-point types are the server's and
// pass through. Names go into fixed fields, at most 23 characters, except
// the mail-return receiver, which fills all 24 places. The mail send lays out
// its own bytes: receiver and title as UTF-8 bytes (at most 23 and 39), the
// body cut to at most 199 bytes on a character boundary.
//
// Builders keep no state and never log their arguments. None depends on the
// packet version.
//
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// ---- mail

[[nodiscard]] RequestBytes build_mail_get_list_packet();
[[nodiscard]] RequestBytes build_mail_open_packet(std::int32_t mail_id);
[[nodiscard]] RequestBytes build_mail_get_item_packet(std::int32_t mail_id);
[[nodiscard]] RequestBytes build_mail_delete_packet(std::int32_t mail_id);
// Detaches the zeny, the item or both from the mail being written.
[[nodiscard]] RequestBytes build_mail_reset_item_packet(std::uint8_t what);
[[nodiscard]] RequestBytes build_mail_add_item_packet(std::int16_t index, std::int32_t count);
[[nodiscard]] RequestBytes build_mail_send_packet(std::string_view receiver, std::string_view title,
                                                  std::string_view body);
[[nodiscard]] RequestBytes build_req_mail_return_packet(std::int32_t mail_id,
                                                        std::string_view receiver);

// ---- quests and the rest

[[nodiscard]] RequestBytes build_active_quest_packet(std::uint32_t quest_id, bool active);
[[nodiscard]] RequestBytes build_config_packet(std::int32_t config, std::int32_t value);
[[nodiscard]] RequestBytes build_user_count_packet();
[[nodiscard]] RequestBytes build_account_name_packet(std::uint32_t account_id);
[[nodiscard]] RequestBytes build_status_gm_packet(std::string_view char_name);
// Manner points for an account: the type sent is the flag with its low bit
// flipped (the server counts the other way round); the points are clamped
// to 0 .. 30000.
[[nodiscard]] RequestBytes build_give_manner_point_packet(std::uint32_t account_id,
                                                          std::uint8_t flag, std::int32_t points);
[[nodiscard]] RequestBytes build_give_manner_byname_packet(std::string_view char_name);
[[nodiscard]] RequestBytes build_blacksmith_rank_packet();
[[nodiscard]] RequestBytes build_alchemist_rank_packet();
[[nodiscard]] RequestBytes build_taekwon_rank_packet();

}  // namespace kelvanor::network::sender
