// Arrows in flight, the flight time of an arrow over a distance, and the
// nine target cells of an arrow shower.
//
// Owns: `ArrowProjectile`, `flight_secs_for_cell_distance`,
// `arrow_shower_cells`. Plain values and pure functions: any thread.
// Failure: none.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace kelvanor::game::arrow {

struct Point3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Point3&, const Point3&) = default;
};

struct ArrowProjectile {
  Point3 from;
  Point3 to;
  float age = 0;     // seconds, advanced by the caller
  float delay = 0;   // seconds before the arrow leaves
  float flight = 0;  // seconds in the air

  // Where the arrow is: at `from` until it leaves, at `to` once it lands.
  [[nodiscard]] Point3 current_position() const;
};

[[nodiscard]] float flight_secs_for_cell_distance(float cells);

// The centre, then its east, north-east, south-east, west, north-west,
// south-west, north and south neighbours (a centre on row 0 gives y = -1).
[[nodiscard]] std::array<std::pair<std::int32_t, std::int32_t>, 9> arrow_shower_cells(
    std::uint16_t x, std::uint16_t y);

}  // namespace kelvanor::game::arrow
