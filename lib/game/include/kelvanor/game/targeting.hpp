// Whether a unit can be attacked or chosen as a skill target, and which
// cursor a hovered unit shows.
//
// Owns: `MapProperty`, the cursor type numbers, `can_attack`,
// `skill_target_allowed`, `hover_cursor`. Pure functions over the unit
// model: main thread, like the units they read. Nothing fails.
#pragma once

#include <kelvanor/game/entity.hpp>
#include <kelvanor/models/enums/skill.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::game::targeting {

// The current map's property, as the map-property message gives it.
struct MapProperty {
  std::uint32_t flags = 0;
  std::uint8_t type = 0;

  friend bool operator==(const MapProperty&, const MapProperty&) = default;
};

// Cursor types: the mouse cursor's look over a unit or a cell.
inline constexpr std::uint8_t kCursorDefault = 0;
inline constexpr std::uint8_t kCursorTalk = 1;
// A unit that a click does not attack (pet, homunculus, mercenary).
inline constexpr std::uint8_t kCursorNoAttack = 2;
inline constexpr std::uint8_t kCursorAttack = 5;
inline constexpr std::uint8_t kCursorWarp = 7;
inline constexpr std::uint8_t kCursorForbidden = 8;
inline constexpr std::uint8_t kCursorSkillTarget = 10;
// This unit gives no cursor.
inline constexpr std::uint8_t kCursorNone = 255;

// Players are attackable on the PvP and siege map types (1 to 5) or when the
// map flags allow it (bit 0 or 1), never the local player's own unit;
// monsters unless they are pets; NPCs, homunculi and mercenaries never.
[[nodiscard]] bool can_attack(const Entity& unit, std::uint32_t map_flags, std::uint8_t map_type,
                              std::optional<std::uint32_t> local_player);

// Target mode 0: an attackable unit; 1: any unit but an NPC (of dead units,
// only players); 2: only the local player's own unit; others: none.
[[nodiscard]] bool skill_target_allowed(std::uint8_t mode, const Entity& unit,
                                        const MapProperty& map,
                                        std::optional<std::uint32_t> local_player);

// The cursor over `unit` with the target type of the armed skill, or none
// when no skill is armed.
[[nodiscard]] std::uint8_t hover_cursor(const Entity& unit, const MapProperty& map,
                                        std::optional<models::enums::SkillTargetType> skill,
                                        std::optional<std::uint32_t> local_player);

}  // namespace kelvanor::game::targeting
