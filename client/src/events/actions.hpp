// What a unit does: attacks (with their arrows and the hits they schedule
// on the target), picking an item up, sitting, standing and a lucky dodge.
//
// Threads: main thread. Failure: an unknown unit changes nothing of its
// own; an attack on an unknown target that is no ground skill unit only
// moves the attacker.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

namespace kelvanor::client_core::events::actions {

void on_unit_acted(App& app, EventLoop& loop, const ev::UnitActed& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::UnitActed, on_unit_acted>(),
};

}  // namespace kelvanor::client_core::events::actions
