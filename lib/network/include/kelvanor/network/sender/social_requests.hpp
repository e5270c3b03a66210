// The social requests: public chat, whispers and the whisper-refusal
// settings, chat rooms, the party, the friend list, marriage and adoption.
//
// Chat lines are sent as the caller formed them (UTF-8 bytes, then one NUL),
// chat-room titles as their bytes without NUL; both are cut at a character
// boundary when the message would pass 65535 bytes. Names go into fixed
// fields, at most 23 characters, except the chat-room member names, which
// fill all 24 places. Flags (yes/no answers) are sent widened. The codes of
// whisper settings, chat-room types and party rules are the server's and pass
// through.
//
// Builders keep no state and never log their arguments (the room password is
// a secret). Where an id means another request to the server at the given
// version, nothing is built: an error line names the builder and the version,
// and the bytes are empty.
//
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// ---- chat and chat rooms

// A public chat line, its id by the packet version.
[[nodiscard]] RequestBytes build_chat_packet(std::string_view line, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_whisper_packet(std::string_view receiver,
                                                std::string_view message);
// Refuses (`refuse` true) or accepts again whispers from one name, or
// from everyone: the message's type byte is 0 to refuse and 1 to accept.
[[nodiscard]] RequestBytes build_setting_whisper_pc_packet(std::string_view name, bool refuse);
[[nodiscard]] RequestBytes build_setting_whisper_state_packet(bool refuse);
[[nodiscard]] RequestBytes build_create_chatroom_packet(std::string_view title, std::int16_t size,
                                                        std::uint8_t type,
                                                        std::string_view password);
[[nodiscard]] RequestBytes build_change_chatroom_packet(std::string_view title, std::int16_t size,
                                                        std::uint8_t type,
                                                        std::string_view password);
// Always with an empty password. The packet version is not used.
[[nodiscard]] RequestBytes build_req_enter_room_packet(std::uint32_t room_id,
                                                       std::uint32_t packetver);
[[nodiscard]] RequestBytes build_exit_room_packet();
[[nodiscard]] RequestBytes build_change_chat_owner_packet(std::string_view member_name);
[[nodiscard]] RequestBytes build_expel_chat_member_packet(std::string_view member_name);

// ---- party

[[nodiscard]] RequestBytes build_make_party_packet(std::string_view party_name);
[[nodiscard]] RequestBytes build_make_party2_packet(std::string_view party_name,
                                                    std::uint8_t item_pickup_rule,
                                                    std::uint8_t item_division_rule);
[[nodiscard]] RequestBytes build_req_join_party_packet(std::uint32_t account_id);
// Invites by character name, its id by the packet version.
[[nodiscard]] RequestBytes build_party_invite_by_name_packet(std::string_view character_name,
                                                             std::uint32_t packetver);
[[nodiscard]] RequestBytes build_join_party_reply_packet(std::uint32_t party_id,
                                                         std::uint8_t answer);
[[nodiscard]] RequestBytes build_leave_party_packet();
[[nodiscard]] RequestBytes build_change_party_exp_option_packet(std::uint32_t option);
[[nodiscard]] RequestBytes build_expel_party_member_packet(std::uint32_t account_id,
                                                           std::string_view character_name);
[[nodiscard]] RequestBytes build_party_chat_packet(std::string_view line);
[[nodiscard]] RequestBytes build_change_party_leader_packet(std::uint32_t account_id);

// ---- friends, marriage and adoption

// Asks a character to be a friend, its id by the packet version.
[[nodiscard]] RequestBytes build_add_friend_packet(std::string_view character_name,
                                                   std::uint32_t packetver);
[[nodiscard]] RequestBytes build_ack_add_friend_packet(std::uint32_t requester_account_id,
                                                       std::uint32_t requester_char_id,
                                                       std::uint8_t answer);
[[nodiscard]] RequestBytes build_delete_friend_packet(std::uint32_t account_id,
                                                      std::uint32_t char_id);
// The packet version is not used.
[[nodiscard]] RequestBytes build_marry_request_packet(std::uint32_t account_id,
                                                      std::uint32_t packetver);
[[nodiscard]] RequestBytes build_marry_reply_packet(std::uint32_t account_id, std::uint32_t char_id,
                                                    std::uint8_t answer);
[[nodiscard]] RequestBytes build_adopt_request_packet(std::uint32_t account_id);
[[nodiscard]] RequestBytes build_adopt_reply_packet(std::uint32_t account_id, std::uint32_t char_id,
                                                    std::uint8_t answer);

}  // namespace kelvanor::network::sender
