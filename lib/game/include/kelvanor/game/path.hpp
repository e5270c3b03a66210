// The game's questions to the path search, fed from the current map's
// walkability file: can the player walk to a cell, how to get within range of
// a target, and is a target within attack range.
//
// Owns: `path_search`, `try_move_to`, `try_move_to_range`, `in_attack_range`
// and their result `MovePath`.
// Threads: main thread; nothing here locks or keeps state between calls.
// Failure: none. "No walk" is an empty path or none; a map with no cells
// makes every cell unwalkable.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/movement/path.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::game::path {

using PathNode = kelvanor::movement::path::PathNode;

// A walk the player can take and the cell it ends on.
struct MovePath {
  std::vector<PathNode> path;
  std::uint16_t to_x = 0;
  std::uint16_t to_y = 0;

  friend bool operator==(const MovePath&, const MovePath&) = default;
};

// The search on the map's walkability (bit 0 of each cell's flag word), with
// the map's width and height. Neither the bounds nor the goal's walkability
// are tested here: the search answers an empty walk for those.
[[nodiscard]] std::vector<PathNode> path_search(const formats::gat::GatFile& gat,
                                                std::uint16_t start_x, std::uint16_t start_y,
                                                std::uint16_t goal_x, std::uint16_t goal_y);

// The walk to (to_x, to_y); none when the cell lies outside the map, is not
// walkable, or no walk reaches it (the mover standing on it included).
[[nodiscard]] std::optional<MovePath> try_move_to(const formats::gat::GatFile& gat,
                                                  std::uint16_t from_x, std::uint16_t from_y,
                                                  std::int32_t to_x, std::int32_t to_y);

// A walk that ends `range` cells short of the target on the mover's side:
// the cell pulled back from the target toward the mover (rounded), else the
// first of its eight neighbours that can be walked to, in the order
// (+1,0), (+1,+1), (+1,-1), (-1,0), (-1,+1), (-1,-1), (0,+1), (0,-1).
[[nodiscard]] std::optional<MovePath> try_move_to_range(const formats::gat::GatFile& gat,
                                                        std::uint16_t from_x, std::uint16_t from_y,
                                                        std::int32_t target_x,
                                                        std::int32_t target_y, std::int32_t range);

// Whether the two cells are within `range`: the integer part of the distance
// less 0.1 is at most the range (a negative range counts as 0). A range of 1
// reaches the eight neighbours and the cells two straight steps away.
[[nodiscard]] bool in_attack_range(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2, std::int32_t range);

}  // namespace kelvanor::game::path
