// The pieces of the unit animation pass that stand alone: the camera's
// view sector, the ACT row a unit shows from it, the sounds of the ACT
// frame events a clock crossed, and the clip of a skinned unit model.
//
// Threads: main thread only (the sound queue and the random state belong to
// the `App`).
// Failure: nothing fails; event ids outside the ACT's names, empty names and
// names that are not ".wav" files are skipped.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/sound.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::client_core {

struct Xorshift32;

namespace game_updates::animation {

// The eighth of the turn the camera looks along (0 to 7); 0 without a
// camera. The yaw is in radians, any value.
[[nodiscard]] std::uint8_t camera_sector(std::optional<float> camera_yaw);

// The ACT action a unit of `direction` shows in `action_group` from camera
// sector `sector`; 0 for an ACT without actions.
[[nodiscard]] std::size_t act_row(const formats::act::ActFile& act, std::uint32_t action_group,
                                  std::uint8_t sector, std::uint32_t direction);

// Queues the ".wav" sounds named by the crossed frame events at the world
// position (nothing without one). Below 100 percent each eligible event
// takes one draw of `random` and plays when the draw modulo 100 is below
// `act_percent`; at 100 or more every one plays and nothing is drawn.
void emit_act_events(std::span<const std::int32_t> event_ids, const formats::act::ActFile& act,
                     const std::optional<formats::Vec3>& world_position, Xorshift32& random,
                     std::uint32_t act_percent, game::sound::SoundQueue& sounds);

// Picks the skinned model's clip for the unit's state (the idle clip when
// the model lacks that one; a new clip starts at `t`), and starts a dead
// unit's fade-out once its clip has played and no hits are pending.
void choose_gr2_clip(game::gr2_model::Gr2ModelInstance& instance, game::Entity& unit, float t);

}  // namespace game_updates::animation
}  // namespace kelvanor::client_core
