// Units walking, jumping to a cell and turning.
//
// Threads: main thread. Failure: an unknown unit or an unreachable
// destination changes nothing (the server clock is still corrected).
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

namespace kelvanor::client_core::events::movement {

void on_unit_moved(App& app, EventLoop& loop, ev::UnitMoved& p);
void on_unit_stopped(App& app, EventLoop& loop, ev::UnitStopped& p);
void on_unit_jumped(App& app, EventLoop& loop, ev::UnitJumped& p);
void on_unit_turned(App& app, EventLoop& loop, ev::UnitTurned& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::UnitMoved, on_unit_moved>(),
    arm<ev::UnitStopped, on_unit_stopped>(),
    arm<ev::UnitJumped, on_unit_jumped>(),
    arm<ev::UnitTurned, on_unit_turned>(),
};

}  // namespace kelvanor::client_core::events::movement
