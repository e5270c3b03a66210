// A unit's timed walk along a cell path, and the game's eight directions.
//
// Owns: `MovementState` (one per unit), `CellPoint`, `direction_from_positions`.
// Each path node gets an arrival time from the unit's walking speed; the
// unit's position at a moment is interpolated between the node it left and
// the node it walks toward. A server correction does not make the drawn unit
// jump: the jump becomes a display offset that fades out over 0.15 s.
// Threads: main thread; nothing here locks.
// Failure: none. An empty path is ignored; times are the client clock in
// seconds as the caller passes them.
//
// Directions are 0..7 from the signs of a step (dx, dy), y growing to the
// north: 0 (0,+), 1 (-,+), 2 (-,0), 3 (-,-), 4 (0,-), 5 (+,-), 6 (+,0), 7 (+,+).
#pragma once

#include <kelvanor/movement/path.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::game::movement {

using PathNode = kelvanor::movement::path::PathNode;

// A fractional cell position.
struct CellPoint {
  float x = 0;
  float y = 0;

  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// Seconds a correction's display offset takes to fade out.
inline constexpr float kCorrectionFadeSeconds = 0.15f;

struct MovementState {
  // Nodes still to walk, in walking order (only x, y and diagonal are read),
  // and the arrival time of each.
  std::vector<PathNode> path;
  std::vector<float> arrival_times;
  // The server's tick (ms) at which the walk began, when walks run on server
  // time; the client core turns it into a start time every frame.
  std::optional<std::uint32_t> server_start_tick;
  std::size_t segment = 0;  // index of the node being walked toward
  CellPoint correction_offset;
  CellPoint position_;  // the current cell position, without the offset
  CellPoint source_position;
  float source_time = 0;
  float correction_left = 0;  // seconds of the correction fade still to run
  std::uint16_t ms_per_cell = 0;
  bool moving = false;

  MovementState() = default;
  // A unit standing on `cell` that walks a straight step in `ms_per_cell`.
  MovementState(CellPoint cell, std::uint16_t ms_per_cell);

  // Takes the path and starts walking it from the current position at
  // `start_time`; clears the server start tick. An empty path is discarded
  // and nothing changes.
  void start_move(std::vector<PathNode> new_path, float start_time);

  // Advances the walk to `now` and returns the position (the stored position,
  // unchanged, when not walking). The walk ends once the last node's arrival
  // time has passed.
  CellPoint update(float now);

  // Where to draw the unit: the position plus the correction offset scaled by
  // the fade still left.
  [[nodiscard]] CellPoint position() const;

  // The server places the unit on (x, y): any walk stops there. The unit is
  // drawn from where it was seen and slides onto the cell; answers whether a
  // display offset was set for that. A negligible jump clears any earlier
  // offset, so the unit is drawn exactly on the cell.
  bool correct_to_cell(float x, float y);

  // Gives the current walk a new start time and recomputes every arrival
  // time from the source position; segment, moving and the tick stay.
  void rebase_source_time(float start_time);

  // The direction from the position toward the node being walked to; none
  // when not walking, past the path's end, or closer than 0.01 on both axes.
  [[nodiscard]] std::optional<std::uint8_t> movement_direction() const;

 private:
  void compute_arrival_times();
};

// The direction of the step between two cells; none when they are equal.
[[nodiscard]] std::optional<std::uint8_t> direction_from_positions(std::uint16_t from_x,
                                                                   std::uint16_t from_y,
                                                                   std::uint16_t to_x,
                                                                   std::uint16_t to_y);

}  // namespace kelvanor::game::movement
