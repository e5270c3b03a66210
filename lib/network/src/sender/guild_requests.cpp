#include <kelvanor/network/sender/guild_requests.hpp>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {
namespace {

namespace p = packets;

constexpr std::size_t kHeader = 4;  // id and length
constexpr std::size_t kPositionRecord = 40;

// Leaving and expelling differ only in their ids.
template <class T>
RequestBytes member_removal(std::string_view builder, RequestId<T> id, std::uint32_t guild_id,
                            std::uint32_t account_id, std::uint32_t char_id,
                            std::string_view reason) {
  T record;
  set_request_id(record, id);
  record.gdid = guild_id;
  record.aid = static_cast<std::int32_t>(account_id);  // the bits as they are
  record.gid = static_cast<std::int32_t>(char_id);
  record.reason_desc = to_char_array<40>(reason);
  return finish_request(builder, record, kOneIdVersion);
}

// Inviting a player and asking another guild for an alliance.
template <class T>
RequestBytes guild_question(std::string_view builder, RequestId<T> id, std::uint32_t account_id,
                            std::uint32_t own_account_id, std::uint32_t own_char_id) {
  T record;
  set_request_id(record, id);
  record.aid = account_id;
  record.my_aid = own_account_id;
  record.my_gid = own_char_id;
  return finish_request(builder, record, kOneIdVersion);
}

}  // namespace

RequestBytes build_make_guild(std::uint32_t char_id, std::string_view guild_name) {
  p::PacketCzReqMakeGuild record;
  set_request_id(record, 0x0165);
  record.gid = char_id;
  record.gname = to_char_array<24>(guild_name);
  return finish_request("build_make_guild", record, kOneIdVersion);
}

RequestBytes build_guild_notice(std::uint32_t guild_id, std::string_view subject,
                                std::string_view notice) {
  p::PacketCzGuildNotice record;
  set_request_id(record, 0x016e);
  record.gdid = guild_id;
  record.subject = to_char_array<60>(subject);
  record.notice = to_char_array<120>(notice);
  return finish_request("build_guild_notice", record, kOneIdVersion);
}

RequestBytes build_req_ban_guild(std::uint32_t guild_id, std::uint32_t account_id,
                                 std::uint32_t char_id, std::string_view reason) {
  return member_removal<p::PacketCzReqBanGuild>("build_req_ban_guild", 0x015b, guild_id, account_id,
                                                char_id, reason);
}

RequestBytes build_req_leave_guild(std::uint32_t guild_id, std::uint32_t account_id,
                                   std::uint32_t char_id, std::string_view reason) {
  return member_removal<p::PacketCzReqLeaveGuild>("build_req_leave_guild", 0x0159, guild_id,
                                                  account_id, char_id, reason);
}

RequestBytes build_ans_join_guild(std::uint32_t guild_id, std::uint8_t answer) {
  p::PacketCzJoinGuild record;
  set_request_id(record, 0x016b);
  record.gdid = guild_id;
  record.answer = answer;
  return finish_request("build_ans_join_guild", record, kOneIdVersion);
}

RequestBytes build_ally_guild(std::uint32_t other_master_account_id, std::uint8_t answer) {
  p::PacketCzAllyGuild record;
  set_request_id(record, 0x0172);
  record.other_aid = other_master_account_id;
  record.answer = answer;
  return finish_request("build_ally_guild", record, kOneIdVersion);
}

RequestBytes build_req_ally_guild(std::uint32_t other_master_account_id,
                                  std::uint32_t own_account_id, std::uint32_t own_char_id) {
  return guild_question<p::PacketCzReqAllyGuild>(
      "build_req_ally_guild", 0x0170, other_master_account_id, own_account_id, own_char_id);
}

RequestBytes build_req_join_guild(std::uint32_t invited_account_id, std::uint32_t own_account_id,
                                  std::uint32_t own_char_id) {
  return guild_question<p::PacketCzReqJoinGuild>("build_req_join_guild", 0x0168, invited_account_id,
                                                 own_account_id, own_char_id);
}

RequestBytes build_req_guild_menu(std::int32_t page_type) {
  p::PacketCzReqGuildMenu record;
  set_request_id(record, 0x014f);
  record.atype = page_type;
  return finish_request("build_req_guild_menu", record, kOneIdVersion);
}

RequestBytes build_req_guild_menuinterface() {
  return id_only_request<p::PacketCzReqGuildMenuinterface>("build_req_guild_menuinterface", 0x014d);
}

RequestBytes build_req_guild_emblem_img(std::int32_t guild_id) {
  p::PacketCzReqGuildEmblemImg record;
  set_request_id(record, 0x0151);
  record.gdid = guild_id;
  return finish_request("build_req_guild_emblem_img", record, kOneIdVersion);
}

// The image never passes through the record's text field: it is appended to
// the header as it is.
RequestBytes build_register_guild_emblem(std::vector<std::uint8_t> image) {
  constexpr std::string_view kBuilder = "build_register_guild_emblem";
  const auto length = length_field(kBuilder, kHeader + image.size());
  if (!length) return {};
  p::PacketCzRegisterGuildEmblemImg record;
  set_request_id(record, 0x0153);
  record.packet_length = *length;
  RequestBytes bytes = finish_request(kBuilder, record, kOneIdVersion);
  if (bytes.empty()) return bytes;
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

RequestBytes build_req_change_memberpos(std::uint32_t account_id, std::uint32_t char_id,
                                        std::int32_t position_id) {
  p::PacketCzReqChangeMemberpos record;
  set_request_id(record, 0x0155);
  p::MemberPositionInfo change;
  change.aid = static_cast<std::int32_t>(account_id);
  change.gid = static_cast<std::int32_t>(char_id);
  change.position_id = position_id;
  record.member_info = {change};
  record.packet_length = 16;
  return finish_request("build_req_change_memberpos", record, kOneIdVersion);
}

RequestBytes build_reg_change_guild_positioninfo(std::span<const game::GuildPosition> positions) {
  constexpr std::string_view kBuilder = "build_reg_change_guild_positioninfo";
  const auto length = length_field(kBuilder, kHeader + kPositionRecord * positions.size());
  if (!length) return {};
  p::PacketCzRegChangeGuildPositioninfo record;
  set_request_id(record, 0x0161);
  record.packet_length = *length;
  record.member_list.reserve(positions.size());
  for (const auto& position : positions) {
    p::GuildRegPositionInfo info;
    info.position_id = position.position_id;
    info.right = static_cast<std::int32_t>(position.rights);
    info.ranking = static_cast<std::int32_t>(position.ranking);
    info.pay_rate = position.pay_rate;
    info.pos_name = to_char_array<24>(position.name);
    record.member_list.push_back(std::move(info));
  }
  return finish_request(kBuilder, record, kOneIdVersion);
}

RequestBytes build_req_disorganize_guild(std::string_view key) {
  p::PacketCzReqDisorganizeGuild record;
  set_request_id(record, 0x015d);
  record.key = to_char_array<40>(key);
  return finish_request("build_req_disorganize_guild", record, kOneIdVersion);
}

RequestBytes build_req_hostile_guild(std::uint32_t account_id) {
  p::PacketCzReqHostileGuild record;
  set_request_id(record, 0x0180);
  record.aid = account_id;
  return finish_request("build_req_hostile_guild", record, kOneIdVersion);
}

RequestBytes build_req_delete_related_guild(std::uint32_t guild_id, std::int32_t relation) {
  p::PacketCzReqDeleteRelatedGuild record;
  set_request_id(record, 0x0183);
  record.opponent_gdid = guild_id;
  record.relation = relation;
  return finish_request("build_req_delete_related_guild", record, kOneIdVersion);
}

RequestBytes build_guild_chat_packet(std::string_view line) {
  p::PacketCzGuildChat record;
  set_request_id(record, 0x017e);
  set_text_tail(record, kHeader, line);
  return finish_request("build_guild_chat_packet", record, kOneIdVersion);
}

}  // namespace kelvanor::network::sender
