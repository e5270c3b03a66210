// The companion engine's small arithmetic: cells, the three distance
// measures, percentages, the homunculus family, and the two rotations of a
// cell around a target that the dance step walks.
//
// Owns: `Cell`, `cell_distance`, `square_distance`, `step_sum`,
// `midpoint`, `percentage`, `homunculus_family`, `adjust_cw`, `adjust_ccw`.
// Threads: pure functions. Failure: none; sums are taken in 64 bits and the
// cell distance saturates.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace kelvanor::ai {

// A map cell. Cells from the client lie in 0..65535; cells from commands
// may be anywhere in the 32-bit range.
struct Cell {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell the client gives as an unsigned pair (values above the signed
// range saturate; the client never sends them).
[[nodiscard]] Cell to_cell(const std::pair<std::uint32_t, std::uint32_t>& cell);

// floor(sqrt(dx² + dy²)), saturated to the signed 32-bit range.
[[nodiscard]] std::int32_t cell_distance(Cell a, Cell b);
// max(|dx|, |dy|).
[[nodiscard]] std::int64_t square_distance(Cell a, Cell b);
// |dx| + |dy|.
[[nodiscard]] std::int64_t step_sum(Cell a, Cell b);

// round(current / maximum × 100) in single precision, saturated; 0 when
// the maximum is 0.
[[nodiscard]] std::int32_t percentage(std::uint32_t current, std::uint32_t maximum);

// A homunculus type from 1 to 16 has a family, type mod 4 (1 healer,
// 2 guard, 3 flyer, 0 caster); any other type has none.
[[nodiscard]] std::optional<std::int32_t> homunculus_family(std::uint16_t type);

// Halfway between two cells, each axis halved towards zero.
[[nodiscard]] Cell midpoint(Cell a, Cell b);

// -1, 0 or 1.
[[nodiscard]] constexpr std::int32_t sign(std::int64_t value) {
  return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// The next cell of a walk around `target`, clockwise and counter-clockwise
// (a cell on the target steps off it first).
[[nodiscard]] Cell adjust_cw(Cell cell, Cell target);
[[nodiscard]] Cell adjust_ccw(Cell cell, Cell target);

}  // namespace kelvanor::ai
