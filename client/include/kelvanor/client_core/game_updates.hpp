// The per-frame updates' lookups that other parts of the client share: a
// unit's facing, a unit's world position, whether a world point is on
// screen, and the ground height at a fractional cell position. Plain
// functions over the current `App`, read afresh on every call.
//
// Threads: main thread only.
// Failure: nothing fails; an unknown unit, a missing renderer, walk grid or
// map coordinates give none (or false, or 0 for the height).
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::client_core {

struct App;

namespace game_updates {

using WorldPoint = std::array<float, 3>;

// The unit's facing angle in radians; none for an unknown unit.
[[nodiscard]] std::optional<float> unit_facing_radians(const App& app, std::uint32_t unit_id);

// The world point of the centre of the unit's cell, with the ground height
// there (0 outside the walk grid); none for an unknown unit or without a
// walk grid or map coordinates.
[[nodiscard]] std::optional<WorldPoint> unit_world_position(const App& app, std::uint32_t unit_id);

// Whether the point is on screen with a margin of 0.25; false without a
// renderer.
[[nodiscard]] bool is_world_point_visible(const App& app, const WorldPoint& point);

// The ground height at fractional cell (x, y), blended between the corners
// of the cell it lies in; 0 for a negative position, a position outside the
// grid or no grid.
[[nodiscard]] float ground_height_at(const formats::gat::GatFile* walk_grid, float x, float y);

// The names of the effects that fly from the attacker to the target of a
// hit (a data file turned into a constant list at build time).
[[nodiscard]] std::span<const std::string_view> travelling_effect_names();
// Whether a hit's effect flies from the attacker to the target.
[[nodiscard]] bool is_travelling_effect(models::enums::EffectId id);

}  // namespace game_updates
}  // namespace kelvanor::client_core
