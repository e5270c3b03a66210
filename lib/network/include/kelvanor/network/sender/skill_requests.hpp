// The skill requests (a skill on a unit, on the ground, on the ground with a
// talk-box text, raising a skill level, choosing and remembering a warp
// point, choosing an auto-cast skill, confirming a star place, stopping a
// lock-on) and the companion requests (homunculus menu and renaming,
// mercenary commands, moving a companion, its attack, calling it back, and
// the pet's performance, commands, renaming, egg choice and capture).
//
// Skills are sent as their numeric id, kept to 16 bits where the field has
// 16. Levels, cells, command codes and pet performances pass through; a
// companion's cell keeps 10 bits of each coordinate. The three skill-use
// requests choose their id by the packet version; the unit and ground forms
// also lay out that version's zero fillers.
//
// Builders keep no state and never log their arguments. Where an id means
// another request to the server at the given version, nothing is built: an
// error line names the builder and the version, and the bytes are empty.
//
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// ---- skills

// The level's bits fill the 16-bit signed level field.
[[nodiscard]] RequestBytes build_use_skill_packet(models::enums::SkillEnum skill,
                                                  std::uint16_t level, std::uint32_t target_id,
                                                  std::uint32_t packetver);
[[nodiscard]] RequestBytes build_use_skill_to_ground_packet(models::enums::SkillEnum skill,
                                                            std::uint16_t level, std::uint16_t x,
                                                            std::uint16_t y,
                                                            std::uint32_t packetver);
// The text's bytes as they are, at most 79 (a character may be cut).
[[nodiscard]] RequestBytes build_use_skill_to_ground_with_talkbox_packet(
    models::enums::SkillEnum skill, std::int16_t level, std::int16_t x, std::int16_t y,
    std::string_view text, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_upgrade_skill_packet(models::enums::SkillEnum skill);
// The map name as the server listed it, at most 15 characters, each up to
// U+00FF as its own byte.
[[nodiscard]] RequestBytes build_select_warppoint_packet(models::enums::SkillEnum skill,
                                                         std::string_view map_name);
[[nodiscard]] RequestBytes build_remember_warppoint_packet();
// No skill: none chosen (id 0).
[[nodiscard]] RequestBytes build_select_autospell_packet(
    std::optional<models::enums::SkillEnum> skill);
[[nodiscard]] RequestBytes build_agree_star_place_packet(std::int8_t which);
[[nodiscard]] RequestBytes build_cancel_lockon_packet(std::uint32_t packetver);

// ---- companions

[[nodiscard]] RequestBytes build_homun_menu_packet(std::int8_t command);
[[nodiscard]] RequestBytes build_rename_homun_packet(std::string_view name);
[[nodiscard]] RequestBytes build_mercenary_command_packet(std::int8_t command);
[[nodiscard]] RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                                       std::uint16_t y);
[[nodiscard]] RequestBytes build_companion_attack_packet(std::uint32_t companion_id,
                                                         std::uint32_t target_id,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_pet_act_packet(std::int32_t performance);
[[nodiscard]] RequestBytes build_command_pet_packet(std::int8_t command);
[[nodiscard]] RequestBytes build_rename_pet_packet(std::string_view name);
[[nodiscard]] RequestBytes build_select_petegg_packet(std::int16_t index);
[[nodiscard]] RequestBytes build_trycapture_packet(std::uint32_t monster_id,
                                                   std::uint32_t packetver);

}  // namespace kelvanor::network::sender
