// The statuses of the units in view and the local character's parameters:
// status icons, keyed status auras, start and end effects and status sounds,
// the pushcart, the devil status, the night and ripple switches, the
// status icons that are also shown effect-state bits; parameter values,
// recovery numbers and experience lines (`App::track_player_status`,
// `App::play_status_sound`, `App::handle_devil_blind_status` and
// `App::refresh_player_status_buffs` in status.cpp).
//
// Threads: main thread. Failure: a status value that is neither a known icon
// nor one of the built-in values changes nothing; a status for an unknown
// unit still tracks the local icons and removes its keyed auras; a bad row
// of the bit table is logged and left out.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::client_core::events::status {

// The rows of the bit table, as written (generated from the data file).
[[nodiscard]] std::span<const std::string_view> status_opt3_bit_rows();

// The shown effect-state bit a status icon also sets; none for most icons.
[[nodiscard]] std::optional<std::uint32_t> opt3_bit_of_icon(std::uint16_t icon);

void on_status_changed(App& app, EventLoop& loop, ev::StatusIconChanged& p);
void on_parameter_changed(App& app, EventLoop& loop, ev::ParameterChanged& p);
void on_recovered(App& app, EventLoop& loop, ev::HpSpRecovered& p);
void on_experience_gained(App& app, EventLoop& loop, ev::ExpGained& p);
void on_stat_value_changed(App& app, EventLoop& loop, ev::StatValueChanged& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::StatusIconChanged, on_status_changed>(),
    arm<ev::ParameterChanged, on_parameter_changed>(),
    arm<ev::HpSpRecovered, on_recovered>(),
    arm<ev::ExpGained, on_experience_gained>(),
    arm<ev::StatValueChanged, on_stat_value_changed>(),
};

}  // namespace kelvanor::client_core::events::status
