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

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::client_core::events::skill_units {

// The unit types kept as trap records without an effect of their own.
[[nodiscard]] bool is_trap_like(std::uint8_t unit_type);

// The sound a newly shown skill unit of `unit_type` makes; `random` is the
// client's next random number, drawn only for the type that sounds one time
// in eight.
[[nodiscard]] std::optional<std::string_view> appearance_sound(std::uint8_t unit_type,
                                                               Xorshift32& random);

void on_ground_skill_used(App& app, EventLoop& loop, GameEvent& event);
void on_skill_unit_appeared(App& app, EventLoop& loop, GameEvent& event);
void on_skill_unit_vanished(App& app, EventLoop& loop, GameEvent& event);
void on_graffiti_appeared(App& app, EventLoop& loop, GameEvent& event);
void on_cell_type_changed(App& app, EventLoop& loop, GameEvent& event);
void on_skill_unit_revealed(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {77, on_ground_skill_used}, {79, on_skill_unit_appeared}, {80, on_skill_unit_vanished},
    {81, on_graffiti_appeared}, {82, on_cell_type_changed},   {83, on_skill_unit_revealed},
};

}  // namespace kelvanor::client_core::events::skill_units
