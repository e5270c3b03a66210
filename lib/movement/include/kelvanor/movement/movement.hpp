// Timed steps built from a found path.
//
// Owns: `Movement`, `MovementStart`. Plain values: any thread.
// Failure: none.
//
// The 128-bit start value is handed in by the caller and carried as it is:
// nothing here gives it a meaning.
#pragma once

#include <kelvanor/movement/path.hpp>
#include <kelvanor/movement/position.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::movement {

// An opaque 128-bit value, held as two halves (a native 128-bit integer is
// not standard C++).
struct MovementStart {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend bool operator==(const MovementStart&, const MovementStart&) = default;
};

// One timed step: the start value, the step's cell (dir 0) and whether the
// step into it is diagonal.
struct Movement {
  MovementStart start;
  Position position;
  std::uint8_t diagonal = 0;

  // One step per node of `path`, the goal first.
  [[nodiscard]] static std::vector<Movement> from_path(std::vector<path::PathNode> path,
                                                       MovementStart start);

  friend bool operator==(const Movement&, const Movement&) = default;
};

}  // namespace kelvanor::movement
