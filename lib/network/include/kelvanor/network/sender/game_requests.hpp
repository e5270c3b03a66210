// The requests of skills and companions that the
// client's mouse and hotkey actions send.
//
// Until their encoders are written, each returns a short marker instead of a
// message: 0xFF, the builder's own number (below), then every argument
// little-endian at its own width. The markers are never valid messages, so
// a server drops them; tests tell the calls apart by them.
//
// Plain functions; any thread.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include <cstdint>

namespace kelvanor::network::sender {

// The builder numbers the markers carry.
enum class PendingRequest : std::uint8_t {
  CancelLockon = 1,
  CompanionMove,
  CompanionMoveToOwner,
  CompanionAttack,
  Trycapture = 11,
  UseSkill,
  UseSkillToGround,
};

[[nodiscard]] RequestBytes build_cancel_lockon_packet(std::uint32_t packetver);
[[nodiscard]] RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                                       std::uint16_t y);
[[nodiscard]] RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_companion_attack_packet(std::uint32_t companion_id,
                                                         std::uint32_t target_id,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_trycapture_packet(std::uint32_t target_id,
                                                   std::uint32_t packetver);
[[nodiscard]] RequestBytes build_use_skill_packet(models::enums::SkillEnum skill,
                                                  std::uint16_t level, std::uint32_t target_id,
                                                  std::uint32_t packetver);
[[nodiscard]] RequestBytes build_use_skill_to_ground_packet(models::enums::SkillEnum skill,
                                                            std::uint16_t level, std::uint16_t x,
                                                            std::uint16_t y,
                                                            std::uint32_t packetver);

}  // namespace kelvanor::network::sender
