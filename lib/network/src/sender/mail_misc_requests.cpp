#include <kelvanor/network/sender/mail_misc_requests.hpp>

#include <algorithm>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {

namespace p = packets;

namespace {

template <class T>
RequestBytes mail_id_request(std::string_view builder, RequestId<T> id, std::int32_t mail_id) {
  T record;
  set_request_id(record, id);
  record.mail_id = mail_id;
  return finish_request(builder, record, kOneIdVersion);
}

template <class T>
RequestBytes char_name_request(std::string_view builder, RequestId<T> id,
                               std::string_view char_name) {
  T record;
  set_request_id(record, id);
  record.char_name = to_char_array<24>(char_name);
  return finish_request(builder, record, kOneIdVersion);
}

// The text's first bytes, at most `limit`, as they are; then NUL up to
// `width` bytes.
void put_bytes_field(RequestBytes& out, std::string_view text, std::size_t limit,
                     std::size_t width) {
  const std::size_t n = std::min(text.size(), limit);
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  out.insert(out.end(), width - n, 0);
}

}  // namespace

RequestBytes build_mail_get_list_packet() {
  return id_only_request<p::PacketCzMailGetList>("build_mail_get_list_packet", 0x023f);
}

RequestBytes build_mail_open_packet(std::int32_t mail_id) {
  return mail_id_request<p::PacketCzMailOpen>("build_mail_open_packet", 0x0241, mail_id);
}

RequestBytes build_mail_get_item_packet(std::int32_t mail_id) {
  return mail_id_request<p::PacketCzMailGetItem>("build_mail_get_item_packet", 0x0244, mail_id);
}

RequestBytes build_mail_delete_packet(std::int32_t mail_id) {
  return mail_id_request<p::PacketCzMailDelete>("build_mail_delete_packet", 0x0243, mail_id);
}

RequestBytes build_mail_reset_item_packet(std::uint8_t what) {
  p::PacketCzMailResetItem record;
  set_request_id(record, 0x0246);
  record.atype = what;
  return finish_request("build_mail_reset_item_packet", record, kOneIdVersion);
}

RequestBytes build_mail_add_item_packet(std::int16_t index, std::int32_t count) {
  p::PacketCzMailAddItem record;
  set_request_id(record, 0x0247);
  record.index = index;
  record.count = count;
  return finish_request("build_mail_add_item_packet", record, kOneIdVersion);
}

// The server reads this request with a one-byte body length, unlike the
// decoder's type of the same id: laid out here byte by byte.
RequestBytes build_mail_send_packet(std::string_view receiver, std::string_view title,
                                    std::string_view body) {
  constexpr std::size_t kFixed = 69;
  constexpr std::size_t kMaxBody = 199;
  std::size_t n = std::min(body.size(), kMaxBody);
  // Whole characters only: back off while the cut falls inside one.
  while (n > 0 && n < body.size() && (static_cast<unsigned char>(body[n]) & 0xC0) == 0x80) --n;
  const std::size_t total = kFixed + n;
  RequestBytes out;
  out.reserve(total);
  out.push_back(0x48);
  out.push_back(0x02);
  out.push_back(static_cast<std::uint8_t>(total & 0xff));
  out.push_back(static_cast<std::uint8_t>(total >> 8));
  put_bytes_field(out, receiver, 23, 24);
  put_bytes_field(out, title, 39, 40);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

RequestBytes build_req_mail_return_packet(std::int32_t mail_id, std::string_view receiver) {
  p::PacketCzReqMailReturn record;
  set_request_id(record, 0x0273);
  record.mail_id = mail_id;
  record.receive_name = to_char_array_full<24>(receiver);
  return finish_request("build_req_mail_return_packet", record, kOneIdVersion);
}

RequestBytes build_active_quest_packet(std::uint32_t quest_id, bool active) {
  p::PacketCzActiveQuest record;
  set_request_id(record, 0x02b6);
  record.quest_id = quest_id;
  record.active = active;
  return finish_request("build_active_quest_packet", record, kOneIdVersion);
}

RequestBytes build_config_packet(std::int32_t config, std::int32_t value) {
  p::PacketCzConfig record;
  set_request_id(record, 0x02d8);
  record.config = config;
  record.value = value;
  return finish_request("build_config_packet", record, kOneIdVersion);
}

RequestBytes build_user_count_packet() {
  return id_only_request<p::PacketCzReqUserCount>("build_user_count_packet", 0x00c1);
}

RequestBytes build_account_name_packet(std::uint32_t account_id) {
  p::PacketCzReqAccountname record;
  set_request_id(record, 0x01df);
  record.aid = account_id;
  return finish_request("build_account_name_packet", record, kOneIdVersion);
}

RequestBytes build_status_gm_packet(std::string_view char_name) {
  return char_name_request<p::PacketCzReqStatusGm>("build_status_gm_packet", 0x0213, char_name);
}

RequestBytes build_give_manner_point_packet(std::uint32_t account_id, std::uint8_t flag,
                                            std::int32_t points) {
  p::PacketCzReqGiveMannerPoint record;
  set_request_id(record, 0x0149);
  record.other_aid = account_id;
  record.atype = static_cast<std::uint8_t>(flag ^ 1);
  record.point = static_cast<std::int16_t>(std::clamp(points, 0, 30000));
  return finish_request("build_give_manner_point_packet", record, kOneIdVersion);
}

RequestBytes build_give_manner_byname_packet(std::string_view char_name) {
  return char_name_request<p::PacketCzReqGiveMannerByname>("build_give_manner_byname_packet",
                                                           0x0212, char_name);
}

RequestBytes build_blacksmith_rank_packet() {
  return id_only_request<p::PacketCzBlacksmithRank>("build_blacksmith_rank_packet", 0x0217);
}

RequestBytes build_alchemist_rank_packet() {
  return id_only_request<p::PacketCzAlchemistRank>("build_alchemist_rank_packet", 0x0218);
}

RequestBytes build_taekwon_rank_packet() {
  return id_only_request<p::PacketCzTaekwonRank>("build_taekwon_rank_packet", 0x0225);
}

}  // namespace kelvanor::network::sender
