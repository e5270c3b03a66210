// What the client shows about a unit once it is in view: its names, its HP
// as the party messages report it, and its option and shown effect-state
// bits (`App::handle_entity_option_changed`, `App::handle_entity_opt3_changed`
// in options.cpp), with the table of auras the shown effect-state bits wear.
//
// Threads: main thread. Failure: an unknown unit changes nothing but the
// sounds and auras that need no unit; a bad row of the aura table is logged
// and left out.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::unit_state {

// The rows of the aura table, as written (generated from the data file).
[[nodiscard]] std::span<const std::string_view> opt3_aura_rows();

// What one shown effect-state bit does on one kind of unit.
struct Opt3Aura {
  // The players' row, else the row of every other kind of unit.
  bool player = false;
  std::uint32_t value = 0;
  // The bit holds the unit in place and wears no effect.
  bool held = false;
  // Spawned under one key while the bit is set.
  std::vector<models::enums::EffectId> effects;
  std::optional<std::uint8_t> count;
  // Played once on the unit when the bit goes.
  std::optional<models::enums::EffectId> on_removal;
};

// The table, read once from its rows.
[[nodiscard]] const std::vector<Opt3Aura>& opt3_auras();
// The row of `value` for players or for the other kinds; none when the
// table has none.
[[nodiscard]] const Opt3Aura* find_opt3_aura(bool player, std::uint32_t value);

// The local player's blind overlay follows its health bit (options.cpp).
void follow_blind_overlay(App& app, std::uint32_t id);

void on_unit_name(App& app, EventLoop& loop, ev::UnitNameReceived& p);
void on_character_name(App& app, EventLoop& loop, ev::CharacterNameReceived& p);
void on_unit_names(App& app, EventLoop& loop, ev::UnitNamesReceived& p);
void on_unit_hp(App& app, EventLoop& loop, ev::UnitHpChanged& p);
void on_unit_state(App& app, EventLoop& loop, ev::UnitStateChanged& p);
void on_unit_effect_state(App& app, EventLoop& loop, ev::UnitEffectStateChanged& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::UnitNameReceived, on_unit_name>(),
    arm<ev::CharacterNameReceived, on_character_name>(),
    arm<ev::UnitNamesReceived, on_unit_names>(),
    arm<ev::UnitHpChanged, on_unit_hp>(),
    arm<ev::UnitStateChanged, on_unit_state>(),
    arm<ev::UnitEffectStateChanged, on_unit_effect_state>(),
};

}  // namespace kelvanor::client_core::events::unit_state
