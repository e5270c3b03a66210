// Units walking, jumping to a cell and turning.
//
// Threads: main thread. Failure: an unknown unit or an unreachable
// destination changes nothing (the server clock is still corrected).
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::movement {

void on_unit_moved(App& app, EventLoop& loop, GameEvent& event);
void on_unit_stopped(App& app, EventLoop& loop, GameEvent& event);
void on_unit_jumped(App& app, EventLoop& loop, GameEvent& event);
void on_unit_turned(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {39, on_unit_moved},
    {41, on_unit_stopped},
    {42, on_unit_jumped},
    {44, on_unit_turned},
};

}  // namespace kelvanor::client_core::events::movement
