// The input side's work in map and screen space: the map cell under the
// mouse cursor, where the camera looks when it follows a cell, and the
// animated target cursor.
//
// Threads: main thread only.
// Failure: nothing fails. A ray that meets no ground inside the map gives
// no cell; a walk grid with no cells, or with fewer cells than its width ×
// height, gives no cell rather than reading past its list; outside the walk
// grid the ground is at height 0.
#pragma once

#include <kelvanor/client_core/frame.hpp>
#include <kelvanor/client_core/hover.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::client_core::input {

// While the button is held, a click on the ground repeats this often, and an
// attack on a unit this often.
inline constexpr float kHoldClickRepeatSeconds = 0.5F;
inline constexpr float kAttackRepeatSeconds = 0.3F;

// A cell of the walk grid: column, row.
using Cell = std::array<std::int32_t, 2>;

// The first cell whose ground the ray reaches within `far` world units.
// Without a walk grid the ground is the plane y = 0 over the whole grid of
// `coordinates`; with one, the ray is walked cell by cell over the grid's
// corner heights (heights grow downward: the ray reaches the ground where
// its y is at least the ground's).
[[nodiscard]] std::optional<Cell> cell_along_ray(const renderer::Ray& ray, float far,
                                                 const formats::MapCoordinates& coordinates,
                                                 const formats::gat::GatFile* walk_grid);

// The cell under the cursor (logical pixels) for a viewport of that size.
[[nodiscard]] std::optional<Cell> hovered_cell(double cursor_x, double cursor_y,
                                               const renderer::Camera& camera, float viewport_width,
                                               float viewport_height,
                                               const formats::MapCoordinates& coordinates,
                                               const formats::gat::GatFile* walk_grid);

// Points the camera's goal target at the centre of cell (x, y), on the
// ground there (height 0 without a walk grid or outside it).
void position_camera_at(renderer::Camera& camera, const formats::gat::GatFile* walk_grid,
                        const formats::MapCoordinates& coordinates, float x, float y);

}  // namespace kelvanor::client_core::input

namespace kelvanor::client_core::cursor {

// A frame delay used when the animation gives none for the action.
inline constexpr float kDefaultCursorFrameDelayMs = 150.0F;

// Advances `state` by `seconds` on `action` of the cursor animation (a new
// action restarts at frame 0) and returns the current frame's layers as
// quads around `position`; empty for an action the file lacks or one
// without frames. Layers showing an image the textures lack are left out.
[[nodiscard]] std::vector<SpriteQuad> target_cursor_clips(const formats::act::ActFile& animation,
                                                          const renderer::SpriteTextures& images,
                                                          CursorAnimation& state,
                                                          std::uint8_t action, float seconds,
                                                          renderer::Float2 position);

}  // namespace kelvanor::client_core::cursor
