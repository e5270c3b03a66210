#include <kelvanor/network/sender/skill_requests.hpp>

#include <type_traits>

#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>

#include "sender/request.hpp"

namespace kelvanor::network::sender {

namespace p = packets;
using models::enums::SkillEnum;

namespace {

// Every skill id fits the 16-bit field; the low bits are the id.
std::uint16_t skid16(SkillEnum skill) { return static_cast<std::uint16_t>(skill.id()); }

// A request of one field beside its id, the same in every version.
template <class T, class F>
RequestBytes one_value_request(std::string_view builder, RequestId<T> id, F T::*field,
                               std::type_identity_t<F> value) {
  T record;
  set_request_id(record, id);
  record.*field = value;
  return finish_request(builder, record, kOneIdVersion);
}

}  // namespace

RequestBytes build_use_skill_packet(SkillEnum skill, std::uint16_t level, std::uint32_t target_id,
                                    std::uint32_t packetver) {
  p::PacketCzUseSkill record;
  set_request_id_at(record, packetver);
  record.selected_level = static_cast<std::int16_t>(level);
  record.skid = skid16(skill);
  record.target_id = target_id;
  return finish_request("build_use_skill_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_use_skill_to_ground_packet(SkillEnum skill, std::uint16_t level, std::uint16_t x,
                                              std::uint16_t y, std::uint32_t packetver) {
  p::PacketCzUseSkillToground record;
  set_request_id_at(record, packetver);
  record.selected_level = static_cast<std::int16_t>(level);
  record.skid = skid16(skill);
  record.x_pos = static_cast<std::int16_t>(x);
  record.y_pos = static_cast<std::int16_t>(y);
  return finish_request("build_use_skill_to_ground_packet", record, packetver, Layout::ByVersion);
}

RequestBytes build_use_skill_to_ground_with_talkbox_packet(SkillEnum skill, std::int16_t level,
                                                           std::int16_t x, std::int16_t y,
                                                           std::string_view text,
                                                           std::uint32_t packetver) {
  p::PacketCzUseSkillTogroundWithtalkbox record;
  set_request_id_at(record, packetver);
  record.selected_level = level;
  record.skid = skid16(skill);
  record.x_pos = x;
  record.y_pos = y;
  record.contents = bytes_to_char_array<80>(text);
  return finish_request("build_use_skill_to_ground_with_talkbox_packet", record, packetver,
                        Layout::ByVersion);
}

RequestBytes build_upgrade_skill_packet(SkillEnum skill) {
  return one_value_request<p::PacketCzUpgradeSkilllevel>(
      "build_upgrade_skill_packet", 0x0112, &p::PacketCzUpgradeSkilllevel::skid, skid16(skill));
}

// The names come from the server's warp list, read one byte per character:
// writing each character back as its byte sends the name the server gave.
RequestBytes build_select_warppoint_packet(SkillEnum skill, std::string_view map_name) {
  p::PacketCzSelectWarppoint record;
  set_request_id(record, 0x011b);
  record.skid = skid16(skill);
  record.map_name = to_char_array<16>(map_name);
  return finish_request("build_select_warppoint_packet", record, kOneIdVersion);
}

RequestBytes build_remember_warppoint_packet() {
  return id_only_request<p::PacketCzRememberWarppoint>("build_remember_warppoint_packet", 0x011d);
}

RequestBytes build_select_autospell_packet(std::optional<SkillEnum> skill) {
  return one_value_request<p::PacketCzSelectautospell>(
      "build_select_autospell_packet", 0x01ce, &p::PacketCzSelectautospell::skid,
      static_cast<std::int32_t>(skill ? skill->id() : 0));
}

RequestBytes build_agree_star_place_packet(std::int8_t which) {
  return one_value_request<p::PacketCzAgreeStarplace>("build_agree_star_place_packet", 0x0254,
                                                      &p::PacketCzAgreeStarplace::which, which);
}

RequestBytes build_cancel_lockon_packet(std::uint32_t /*packetver*/) {
  return id_only_request<p::PacketCzCancelLockon>("build_cancel_lockon_packet", 0x0118);
}

RequestBytes build_homun_menu_packet(std::int8_t command) {
  p::PacketCzCommandMer record;
  set_request_id(record, 0x022d);
  record.atype = 0;
  record.command = command;
  return finish_request("build_homun_menu_packet", record, kOneIdVersion);
}

RequestBytes build_rename_homun_packet(std::string_view name) {
  return one_value_request<p::PacketCzRenameMer>(
      "build_rename_homun_packet", 0x0231, &p::PacketCzRenameMer::name_, to_char_array<24>(name));
}

RequestBytes build_mercenary_command_packet(std::int8_t command) {
  return one_value_request<p::PacketCzMerCommand>("build_mercenary_command_packet", 0x029f,
                                                  &p::PacketCzMerCommand::command, command);
}

RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                         std::uint16_t y) {
  p::PacketCzRequestMovenpc record;
  set_request_id(record, 0x0232);
  record.gid = companion_id;
  record.dest = p::pack_cell({x, y, 0});
  return finish_request("build_companion_move_packet", record, kOneIdVersion);
}

RequestBytes build_companion_attack_packet(std::uint32_t companion_id, std::uint32_t target_id,
                                           std::uint32_t /*packetver*/) {
  p::PacketCzRequestActnpc record;
  set_request_id(record, 0x0233);
  record.gid = companion_id;
  record.target_gid = target_id;
  record.action = 0;
  return finish_request("build_companion_attack_packet", record, kOneIdVersion);
}

RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                  std::uint32_t /*packetver*/) {
  return one_value_request<p::PacketCzRequestMovetoowner>(
      "build_companion_move_to_owner_packet", 0x0234, &p::PacketCzRequestMovetoowner::gid,
      companion_id);
}

RequestBytes build_pet_act_packet(std::int32_t performance) {
  return one_value_request<p::PacketCzPetAct>("build_pet_act_packet", 0x01a9,
                                              &p::PacketCzPetAct::data, performance);
}

RequestBytes build_command_pet_packet(std::int8_t command) {
  return one_value_request<p::PacketCzCommandPet>("build_command_pet_packet", 0x01a1,
                                                  &p::PacketCzCommandPet::c_sub, command);
}

RequestBytes build_rename_pet_packet(std::string_view name) {
  return one_value_request<p::PacketCzRenamePet>(
      "build_rename_pet_packet", 0x01a5, &p::PacketCzRenamePet::sz_name, to_char_array<24>(name));
}

RequestBytes build_select_petegg_packet(std::int16_t index) {
  return one_value_request<p::PacketCzSelectPetegg>("build_select_petegg_packet", 0x01a7,
                                                    &p::PacketCzSelectPetegg::index, index);
}

RequestBytes build_trycapture_packet(std::uint32_t monster_id, std::uint32_t /*packetver*/) {
  return one_value_request<p::PacketCzTrycaptureMonster>(
      "build_trycapture_packet", 0x019f, &p::PacketCzTrycaptureMonster::target_aid, monster_id);
}

}  // namespace kelvanor::network::sender
