// Skills placed on the ground and the skill units the server puts on map
// cells: a ground skill's placed effects, arrow shower and falcon; fire
// walls, portals and traps appearing, moving, being revealed and vanishing;
// graffiti; and a cell whose walkability changes.
//
// A skill unit's id is also the key of its keyed effect, so that a unit
// that moves or vanishes takes its effect along by its id alone.
//
// Threads: main thread. Failure: without a loaded map the events that need
// one change nothing of the map; unknown unit ids change nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::client_core::events::skill_units {

// At most this many ground texts have a picture (384 × 384 texels each, about
// 576 KiB): a further one is kept without a picture, and so draws nothing,
// until a pictured text goes and the place is its turn (the longest waiting
// first); the bound's warning is logged once.
inline constexpr std::size_t kMaxGraffitiPictures = 128;

// The unit types kept as trap records without an effect of their own.
[[nodiscard]] bool is_trap_like(std::uint8_t unit_type);

// The sound a newly shown skill unit of `unit_type` makes; `random` is the
// client's next random number, drawn only for the type that sounds one time
// in eight.
[[nodiscard]] std::optional<std::string_view> appearance_sound(std::uint8_t unit_type,
                                                               Xorshift32& random);

void on_ground_skill_used(App& app, EventLoop& loop, const ev::GroundSkillUsed& p);
void on_skill_unit_appeared(App& app, EventLoop& loop, const ev::SkillUnitAppeared& p);
void on_skill_unit_vanished(App& app, EventLoop& loop, const ev::SkillUnitVanished& p);
void on_graffiti_appeared(App& app, EventLoop& loop, ev::GraffitiAppeared& p);
void on_cell_type_changed(App& app, EventLoop& loop, const ev::CellTypeChanged& p);
void on_skill_unit_revealed(App& app, EventLoop& loop, const ev::SkillUnitChanged& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::GroundSkillUsed, on_ground_skill_used>(),
    arm<ev::SkillUnitAppeared, on_skill_unit_appeared>(),
    arm<ev::SkillUnitVanished, on_skill_unit_vanished>(),
    arm<ev::GraffitiAppeared, on_graffiti_appeared>(),
    arm<ev::CellTypeChanged, on_cell_type_changed>(),
    arm<ev::SkillUnitChanged, on_skill_unit_revealed>(),
};

}  // namespace kelvanor::client_core::events::skill_units
