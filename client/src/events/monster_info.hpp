// The monster information the server sends on request, shown in its window,
// and the emotion icons over units.
//
// Threads: main thread. Failure: none; a monster class without a named unit
// in view is shown by its number, an emotion of an unknown unit changes
// nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <cstdint>
#include <string>

namespace kelvanor::client_core::events::monster_info {

// The name of the first named monster of the class in the collection's
// order, else "#" and the class number.
[[nodiscard]] std::string monster_class_name(const game::EntityCollection& units,
                                             std::uint16_t class_id);

void on_monster_info_received(App& app, EventLoop& loop, const ev::MonsterInfoReceived& p);
void on_unit_emoted(App& app, EventLoop& loop, const ev::UnitEmoted& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::MonsterInfoReceived, on_monster_info_received>(),
    arm<ev::UnitEmoted, on_unit_emoted>(),
};

}  // namespace kelvanor::client_core::events::monster_info
