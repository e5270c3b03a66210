#include <kelvanor/network/sender/movement_requests.hpp>

#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/status.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {

namespace p = packets;

RequestBytes build_request_move_packet(std::uint16_t x, std::uint16_t y, std::uint32_t packetver) {
  p::PacketCzRequestMove record;
  set_request_id_at(record, packetver);
  record.dest = p::pack_cell({x, y, 0});
  return finish_request("build_request_move_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_change_direction_packet(std::uint8_t head_direction, std::uint8_t body_direction,
                                           std::uint32_t packetver) {
  p::PacketCzChangeDirection record;
  set_request_id_at(record, packetver);
  record.head_dir = static_cast<std::int16_t>(head_direction);  // 0 to 255, never negative
  record.dir = body_direction;
  return finish_request("build_change_direction_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_action_request_packet(std::uint32_t target_id, std::uint8_t action,
                                         std::uint32_t packetver) {
  p::PacketCzRequestAct record;
  set_request_id_at(record, packetver);
  record.target_gid = target_id;
  record.action = action;
  return finish_request("build_action_request_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_reqname_packet(std::uint32_t unit_id, std::uint32_t packetver) {
  p::PacketCzReqname record;
  set_request_id_at(record, packetver);
  record.aid = unit_id;
  return finish_request("build_reqname_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_solve_char_name_packet(std::uint32_t char_id, std::uint32_t packetver) {
  p::PacketCzReqnameBygid record;
  set_request_id_at(record, packetver);
  record.gid = char_id;
  return finish_request("build_solve_char_name_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_emotion_packet(std::uint8_t emotion) {
  p::PacketCzReqEmotion record;
  set_request_id(record, 0x00bf);
  record.atype = emotion;
  return finish_request("build_emotion_packet", record, kOneIdVersion);
}

RequestBytes build_doridori_packet() {
  return id_only_request<p::PacketCzDoridori>("build_doridori_packet", 0x01e7);
}

RequestBytes build_stat_change_packet(std::uint16_t status_id, std::uint8_t amount) {
  p::PacketCzStatusChange record;
  set_request_id(record, 0x00bb);
  record.status_id = status_id;
  record.change_amount = amount;
  return finish_request("build_stat_change_packet", record, kOneIdVersion);
}

RequestBytes build_lesseffect_packet(bool on) {
  p::PacketCzLesseffect record;
  set_request_id(record, 0x021d);
  record.is_less = on ? 1 : 0;
  return finish_request("build_lesseffect_packet", record, kOneIdVersion);
}

RequestBytes build_standing_resurrection_packet() {
  return id_only_request<p::PacketCzStandingResurrection>("build_standing_resurrection_packet",
                                                          0x0292);
}

}  // namespace kelvanor::network::sender
