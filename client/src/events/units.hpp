// Units coming into view and leaving it: the unit-in-view messages and the
// vanish message, with the helpers every unit topic uses (the unit's world
// point, the despawn of all its effects).
//
// Threads: main thread. Failure: an unknown unit id changes nothing; missing
// map data leaves out the effects that need a world point.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <cstddef>
#include <cstdint>

namespace kelvanor::client_core::events::units {

// The option bit of a unit that carries a falcon, and the class of a warp
// portal NPC: both read when a unit comes into view and at the map entry.
inline constexpr std::uint32_t kFalconBit = 0x10;
inline constexpr std::uint16_t kWarpPortalClass = 45;
// Option bits of a unit hidden from view (hiding, cloaking, chase walk).
inline constexpr std::uint32_t kHiddenBits = 0x4006;
// The most units kept in view; a new unit beyond it is refused.
inline constexpr std::size_t kMaxUnitsInView = game::kMaxInView;

// The pushcart of option bits: exactly one of the cart bits 0x8, 0x80,
// 0x100, 0x200, 0x400 gives cart type 1 to 5; none or several give 0 (no
// cart).
[[nodiscard]] std::uint8_t single_cart_type(std::uint32_t option);

// The unit dies: at once when it has no hits left to show, else once they
// have played. Its level, boss and PK-rank auras go; the local player's
// death also raises the escape menu.
void apply_death(App& app, std::uint32_t id);

void on_unit_appeared(App& app, EventLoop& loop, ev::UnitAppeared& p);
void on_unit_vanished(App& app, EventLoop& loop, ev::UnitVanished& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::UnitAppeared, on_unit_appeared>(),
    arm<ev::UnitVanished, on_unit_vanished>(),
};

}  // namespace kelvanor::client_core::events::units
