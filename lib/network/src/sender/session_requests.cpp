#include <kelvanor/network/sender/session_requests.hpp>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {
namespace {

namespace p = packets;

// The protocol version the login request announces.
constexpr std::uint32_t kLoginVersion = 20;

// The fields both character-creation requests share.
template <class T>
void set_new_character(T& record, std::string_view name, std::uint8_t slot,
                       std::uint16_t hair_style, std::uint16_t hair_colour) {
  record.name_ = to_char_array<24>(name);
  record.char_num = slot;
  record.head = static_cast<std::int16_t>(hair_style);
  record.head_pal = static_cast<std::int16_t>(hair_colour);
}

template <class T>
RequestBytes character_id_request(std::string_view builder, RequestId<T> id, std::uint32_t char_id,
                                  std::uint32_t packetver) {
  T record;
  set_request_id(record, id);
  record.gid = char_id;
  return finish_request(builder, record, packetver);
}

RequestBytes restart_request(std::string_view builder, std::uint8_t type, std::uint32_t packetver) {
  p::PacketCzRestart record;
  set_request_id(record, 0x00b2);
  record.atype = type;
  return finish_request(builder, record, packetver);
}

}  // namespace

RequestBytes build_login_packet(std::string_view account_name, std::string_view password,
                                std::uint32_t packetver) {
  p::PacketCaLogin record;
  set_request_id(record, 0x0064);
  record.version = kLoginVersion;
  record.id_ = to_char_array<24>(account_name);
  record.passwd = to_char_array<24>(password);
  record.client_type = 0;
  return finish_request("build_login_packet", record, packetver);
}

RequestBytes build_char_enter_packet(const Session& session) {
  p::PacketChEnter record;
  set_request_id(record, 0x0065);
  record.aid = session.account_id;
  record.auth_code = static_cast<std::int32_t>(session.auth_code);  // the bits as they are
  record.user_level = session.user_level;
  record.client_type = 0;
  record.sex = session.sex;
  return finish_request("build_char_enter_packet", record, session.packetver);
}

RequestBytes build_select_char_packet(std::uint8_t slot, std::uint32_t packetver) {
  p::PacketChSelectChar record;
  set_request_id(record, 0x0066);
  record.char_num = slot;
  return finish_request("build_select_char_packet", record, packetver);
}

RequestBytes build_make_char_packet(std::string_view name, std::uint8_t slot,
                                    std::uint16_t hair_style, std::uint16_t hair_colour,
                                    std::uint32_t packetver) {
  p::PacketChMakeChar2 record;
  set_request_id(record, 0x0970);
  set_new_character(record, name, slot, hair_style, hair_colour);
  return finish_request("build_make_char_packet", record, packetver);
}

RequestBytes build_make_char_with_stats_packet(std::string_view name, std::uint8_t str,
                                               std::uint8_t agi, std::uint8_t vit,
                                               std::uint8_t int_, std::uint8_t dex,
                                               std::uint8_t luk, std::uint8_t slot,
                                               std::uint16_t hair_style, std::uint16_t hair_colour,
                                               std::uint32_t packetver) {
  p::PacketChMakeChar record;
  set_request_id(record, 0x0067);
  set_new_character(record, name, slot, hair_style, hair_colour);
  record.str = str;
  record.agi = agi;
  record.vit = vit;
  record.int_ = int_;
  record.dex = dex;
  record.luk = luk;
  return finish_request("build_make_char_with_stats_packet", record, packetver);
}

RequestBytes build_delete_char_reserve_packet(std::uint32_t char_id, std::uint32_t packetver) {
  return character_id_request<p::PacketChDeleteChar3Reserved>("build_delete_char_reserve_packet",
                                                              0x0827, char_id, packetver);
}

RequestBytes build_delete_char_confirm_packet(std::uint32_t char_id, std::string_view birth_date,
                                              std::uint32_t packetver) {
  p::PacketChDeleteChar3 record;
  set_request_id(record, 0x0829);
  record.gid = char_id;
  record.birth = birthdate_to_char6(birth_date);
  return finish_request("build_delete_char_confirm_packet", record, packetver);
}

RequestBytes build_delete_char_cancel_packet(std::uint32_t char_id, std::uint32_t packetver) {
  return character_id_request<p::PacketChDeleteChar3Cancel>("build_delete_char_cancel_packet",
                                                            0x082b, char_id, packetver);
}

RequestBytes build_select_accessible_map_packet(std::uint8_t slot, std::uint8_t map_index,
                                                std::uint32_t packetver) {
  p::PacketChSelectAccessibleMapname record;
  set_request_id(record, 0x0841);
  record.char_num = slot;
  record.map_list_num = map_index;
  return finish_request("build_select_accessible_map_packet", record, packetver);
}

RequestBytes build_char_ping_packet(std::uint32_t account_id, std::uint32_t packetver) {
  p::PacketCzPing record;
  set_request_id(record, 0x0187);
  record.aid = account_id;
  return finish_request("build_char_ping_packet", record, packetver);
}

RequestBytes build_zone_enter_packet(const Session& session) {
  p::PacketCzEnter2 record;
  set_request_id_at(record, session.packetver);
  record.aid = session.account_id;
  record.gid = session.char_id;
  record.auth_code = static_cast<std::int32_t>(session.auth_code);  // the bits as they are
  record.client_time = 0;
  record.sex = session.sex;
  return finish_request("build_zone_enter_packet", record, session.packetver, Layout::ByVersion);
}

RequestBytes build_map_loaded_packet(std::uint32_t packetver) {
  p::PacketCzNotifyActorinit record;
  set_request_id(record, 0x007d);
  return finish_request("build_map_loaded_packet", record, packetver);
}

RequestBytes build_request_time_packet(std::uint32_t client_time, std::uint32_t packetver) {
  p::PacketCzRequestTime record;
  set_request_id_at(record, packetver);
  record.client_time = client_time;
  return finish_request("build_request_time_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_req_disconnect_packet(std::uint32_t packetver) {
  p::PacketCzReqDisconnect record;
  set_request_id(record, 0x018a);
  record.atype = 0;
  return finish_request("build_req_disconnect_packet", record, packetver);
}

RequestBytes build_restart_packet(std::uint32_t packetver) {
  return restart_request("build_restart_packet", 1, packetver);
}

RequestBytes build_return_savepoint_packet(std::uint32_t packetver) {
  return restart_request("build_return_savepoint_packet", 0, packetver);
}

}  // namespace kelvanor::network::sender
