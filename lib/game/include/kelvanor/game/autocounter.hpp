// The auto-counter stance: how long a unit holds it and where it faces, and
// whether the local player is in it.
//
// Owns: `ChannelParams`, `channel_params`, `player_in_autocounter`.
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/game/skill.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::game {
class EntityCollection;
}  // namespace kelvanor::game

namespace kelvanor::game::autocounter {

struct ChannelParams {
  std::optional<std::uint32_t> facing;
  float duration = 0;  // seconds
};

// 0.4 s per level of the character's auto-counter, `autocounter` (0.4 s
// without it); a facing only for the local player: the override, else the
// pending one.
[[nodiscard]] ChannelParams channel_params(const skill::SkillData* autocounter,
                                           bool is_local_player,
                                           std::optional<std::uint32_t> facing_override,
                                           std::optional<std::uint32_t> pending_facing);

// The local player's unit is casting the auto-counter.
[[nodiscard]] bool player_in_autocounter(const EntityCollection& units);

}  // namespace kelvanor::game::autocounter
