#include <kelvanor/network/sender/social_requests.hpp>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {
namespace {

namespace p = packets;

// The fixed parts of the text-tail requests: id and length, plus the
// receiver's name for a whisper; and of the chat-room settings before the
// title.
constexpr std::size_t kChatFixed = 4;
constexpr std::size_t kWhisperFixed = 28;
constexpr std::size_t kChatRoomFixed = 15;

template <class T>
RequestBytes chat_room_settings(std::string_view builder, RequestId<T> id, std::string_view title,
                                std::int16_t size, std::uint8_t type, std::string_view password) {
  T record;
  set_request_id(record, id);
  record.title.assign(fit_text_tail(title, kChatRoomFixed));
  record.packet_length =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(kChatRoomFixed + record.title.size()));
  record.size = size;
  record.atype = type;
  record.passwd = passwd_chars(password);
  return finish_request(builder, record, kOneIdVersion);
}

template <class T>
RequestBytes account_request(std::string_view builder, RequestId<T> id, std::uint32_t account_id) {
  T record;
  set_request_id(record, id);
  record.aid = account_id;
  return finish_request(builder, record, kOneIdVersion);
}

// The answers to a marriage or adoption proposal.
template <class T>
RequestBytes proposal_reply(std::string_view builder, RequestId<T> id, std::uint32_t account_id,
                            std::uint32_t char_id, std::uint8_t answer) {
  T record;
  set_request_id(record, id);
  record.aid = account_id;
  record.gid = char_id;
  record.answer = answer;
  return finish_request(builder, record, kOneIdVersion);
}

}  // namespace

RequestBytes build_chat_packet(std::string_view line, std::uint32_t packetver) {
  p::PacketCzPlayerChat record;
  set_request_id_at(record, packetver);
  set_text_tail(record, kChatFixed, line);
  return finish_request("build_chat_packet", record, packetver);
}

RequestBytes build_whisper_packet(std::string_view receiver, std::string_view message) {
  p::PacketCzWhisper record;
  set_request_id(record, 0x0096);
  record.receiver = to_char_array<24>(receiver);
  set_text_tail(record, kWhisperFixed, message);
  return finish_request("build_whisper_packet", record, kOneIdVersion);
}

RequestBytes build_setting_whisper_pc_packet(std::string_view name, bool refuse) {
  p::PacketCzSettingWhisperPc record;
  set_request_id(record, 0x00cf);
  record.name_ = to_char_array<24>(name);
  record.atype = refuse ? 0 : 1;
  return finish_request("build_setting_whisper_pc_packet", record, kOneIdVersion);
}

RequestBytes build_setting_whisper_state_packet(bool refuse) {
  p::PacketCzSettingWhisperState record;
  set_request_id(record, 0x00d0);
  record.atype = refuse ? 0 : 1;
  return finish_request("build_setting_whisper_state_packet", record, kOneIdVersion);
}

RequestBytes build_create_chatroom_packet(std::string_view title, std::int16_t size,
                                          std::uint8_t type, std::string_view password) {
  return chat_room_settings<p::PacketCzCreateChatroom>("build_create_chatroom_packet", 0x00d5,
                                                       title, size, type, password);
}

RequestBytes build_change_chatroom_packet(std::string_view title, std::int16_t size,
                                          std::uint8_t type, std::string_view password) {
  return chat_room_settings<p::PacketCzChangeChatroom>("build_change_chatroom_packet", 0x00de,
                                                       title, size, type, password);
}

RequestBytes build_req_enter_room_packet(std::uint32_t room_id, std::uint32_t) {
  p::PacketCzReqEnterRoom record;
  set_request_id(record, 0x00d9);
  record.room_id = room_id;
  return finish_request("build_req_enter_room_packet", record, kOneIdVersion);
}

RequestBytes build_exit_room_packet() {
  return id_only_request<p::PacketCzExitRoom>("build_exit_room_packet", 0x00e3);
}

RequestBytes build_change_chat_owner_packet(std::string_view member_name) {
  p::PacketCzReqRoleChange record;
  set_request_id(record, 0x00e0);
  record.role = 0;
  record.name_ = to_char_array_full<24>(member_name);
  return finish_request("build_change_chat_owner_packet", record, kOneIdVersion);
}

RequestBytes build_expel_chat_member_packet(std::string_view member_name) {
  p::PacketCzReqExpelMember record;
  set_request_id(record, 0x00e2);
  record.name_ = to_char_array_full<24>(member_name);
  return finish_request("build_expel_chat_member_packet", record, kOneIdVersion);
}

RequestBytes build_make_party_packet(std::string_view party_name) {
  p::PacketCzMakeGroup record;
  set_request_id(record, 0x00f9);
  record.group_name = to_char_array<24>(party_name);
  return finish_request("build_make_party_packet", record, kOneIdVersion);
}

RequestBytes build_make_party2_packet(std::string_view party_name, std::uint8_t item_pickup_rule,
                                      std::uint8_t item_division_rule) {
  p::PacketCzMakeGroup2 record;
  set_request_id(record, 0x01e8);
  record.group_name = to_char_array<24>(party_name);
  record.item_pickup_rule = item_pickup_rule;
  record.item_division_rule = item_division_rule;
  return finish_request("build_make_party2_packet", record, kOneIdVersion);
}

RequestBytes build_req_join_party_packet(std::uint32_t account_id) {
  return account_request<p::PacketCzReqJoinGroup>("build_req_join_party_packet", 0x00fc,
                                                  account_id);
}

RequestBytes build_party_invite_by_name_packet(std::string_view character_name,
                                               std::uint32_t packetver) {
  p::PacketCzPartyJoinReq record;
  set_request_id_at(record, packetver);
  record.character_name = to_char_array<24>(character_name);
  return finish_request("build_party_invite_by_name_packet", record, packetver);
}

RequestBytes build_join_party_reply_packet(std::uint32_t party_id, std::uint8_t answer) {
  p::PacketCzJoinGroup record;
  set_request_id(record, 0x00ff);
  record.grid = party_id;
  record.answer = answer;
  return finish_request("build_join_party_reply_packet", record, kOneIdVersion);
}

RequestBytes build_leave_party_packet() {
  return id_only_request<p::PacketCzReqLeaveGroup>("build_leave_party_packet", 0x0100);
}

RequestBytes build_change_party_exp_option_packet(std::uint32_t option) {
  p::PacketCzChangeGroupexpoption record;
  set_request_id(record, 0x0102);
  record.exp_option = option;
  return finish_request("build_change_party_exp_option_packet", record, kOneIdVersion);
}

RequestBytes build_expel_party_member_packet(std::uint32_t account_id,
                                             std::string_view character_name) {
  p::PacketCzReqExpelGroupMember record;
  set_request_id(record, 0x0103);
  record.aid = account_id;
  record.character_name = to_char_array<24>(character_name);
  return finish_request("build_expel_party_member_packet", record, kOneIdVersion);
}

RequestBytes build_party_chat_packet(std::string_view line) {
  p::PacketCzRequestChatParty record;
  set_request_id(record, 0x0108);
  set_text_tail(record, kChatFixed, line);
  return finish_request("build_party_chat_packet", record, kOneIdVersion);
}

RequestBytes build_change_party_leader_packet(std::uint32_t account_id) {
  return account_request<p::PacketCzChangeGroupMaster>("build_change_party_leader_packet", 0x07da,
                                                       account_id);
}

RequestBytes build_add_friend_packet(std::string_view character_name, std::uint32_t packetver) {
  p::PacketCzAddFriends record;
  set_request_id_at(record, packetver);
  record.name_ = to_char_array<24>(character_name);
  return finish_request("build_add_friend_packet", record, packetver);
}

RequestBytes build_ack_add_friend_packet(std::uint32_t requester_account_id,
                                         std::uint32_t requester_char_id, std::uint8_t answer) {
  p::PacketCzAckReqAddFriends record;
  set_request_id(record, 0x0208);
  record.req_aid = requester_account_id;
  record.req_gid = requester_char_id;
  record.result = answer;
  return finish_request("build_ack_add_friend_packet", record, kOneIdVersion);
}

RequestBytes build_delete_friend_packet(std::uint32_t account_id, std::uint32_t char_id) {
  p::PacketCzDeleteFriends record;
  set_request_id(record, 0x0203);
  record.aid = account_id;
  record.gid = char_id;
  return finish_request("build_delete_friend_packet", record, kOneIdVersion);
}

RequestBytes build_marry_request_packet(std::uint32_t account_id, std::uint32_t) {
  return account_request<p::PacketCzReqJoinCouple>("build_marry_request_packet", 0x01e5,
                                                   account_id);
}

RequestBytes build_marry_reply_packet(std::uint32_t account_id, std::uint32_t char_id,
                                      std::uint8_t answer) {
  return proposal_reply<p::PacketCzJoinCouple>("build_marry_reply_packet", 0x01e3, account_id,
                                               char_id, answer);
}

RequestBytes build_adopt_request_packet(std::uint32_t account_id) {
  return account_request<p::PacketCzReqJoinBaby>("build_adopt_request_packet", 0x01f9, account_id);
}

RequestBytes build_adopt_reply_packet(std::uint32_t account_id, std::uint32_t char_id,
                                      std::uint8_t answer) {
  return proposal_reply<p::PacketCzJoinBaby>("build_adopt_reply_packet", 0x01f7, account_id,
                                             char_id, answer);
}

}  // namespace kelvanor::network::sender
