// The conversion from a map's cell grid (the altitude grid, on which units
// stand and the server addresses them) to the world in which the ground,
// models, sprites and effects are drawn.
//
// World X grows with the cell column and world Z with the cell row, both
// from 0 at the outer corner of cell (0, 0); world Y is the height axis, on
// which heights are used with the sign the files give.
//
// Owns: `MapCoordinates`, a small copyable record. Pure: any thread.
// Failure: none; damaged sizes give clamped or NaN coordinates, never a stop.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/primitives.hpp>

#include <array>
#include <cstdint>

namespace kelvanor::formats {

struct MapCoordinates {
  // World units per ground cube (the ground mesh's zoom).
  float tile_size = 0;
  // The altitude grid's size in cells.
  std::int32_t cell_grid_width = 0;
  std::int32_t cell_grid_height = 0;
  // The ground mesh's size in cubes.
  std::int32_t ground_width = 0;
  std::int32_t ground_height = 0;

  // The world point of a fractional cell position, Y always 0, X and Z
  // clamped to the ground (a NaN stays NaN).
  [[nodiscard]] Vec3 cell_to_world(float x, float y) const;

  // The four corners of cell (column, row) in the order (column, row),
  // (column + 1, row), (column, row + 1), (column + 1, row + 1), each with Y
  // its corner height less 0.2 so that an outline drawn there is not hidden
  // by the ground. A cell outside the grid takes heights of 0.
  [[nodiscard]] std::array<Vec3, 4> cell_corners_world(const gat::GatFile& gat, std::int32_t column,
                                                       std::int32_t row) const;

  friend bool operator==(const MapCoordinates&, const MapCoordinates&) = default;
};

}  // namespace kelvanor::formats
