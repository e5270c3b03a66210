// The client's own walk planner: a small, bounded A* search over a grid of
// 16-bit cell words, run on every click and every confirmed move.
//
// Owns: `PathNode`, the step costs, the side bits and the search
// (`path_search_client_side_algorithm` with `add_neighbor` and
// `is_cell_walkable`). Its results decide which walk the client draws, so the
// order of its scans and ties is part of the contract: a different open-list
// order or heuristic gives different paths.
// Threads: main thread; nothing here locks or keeps state between calls.
// Failure: never fails. No walk is an empty list; an empty grid makes every
// cell unwalkable (with a warning per query), cells past the end of a short
// grid are unwalkable, and a start outside the grid finds no walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kelvanor::movement::path {

inline constexpr std::uint16_t MOVE_COST = 10;
inline constexpr std::uint16_t MOVE_DIAGONAL_COST = 14;

// Sides of a cell that lie inside the grid (y grows to the north).
inline constexpr std::uint8_t DIR_NORTH = 1;
inline constexpr std::uint8_t DIR_WEST = 2;
inline constexpr std::uint8_t DIR_SOUTH = 4;
inline constexpr std::uint8_t DIR_EAST = 8;

// The most nodes a search expands before it gives up.
inline constexpr std::uint32_t kMaxExpansions = 101;
// Room the record and open lists start with, and that of a result.
inline constexpr std::size_t kSearchCapacity = 196;
inline constexpr std::size_t kResultCapacity = 28;

// One cell of a search and of its result.
struct PathNode {
  std::uint32_t id = 0;         // x + y × width
  std::uint32_t parent_id = 0;  // the node it was first reached from; the start holds its own id
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t g = 0;  // cost from the start
  std::uint16_t f = 0;  // g + ten times the Manhattan distance to the goal
  // 1 in every recorded node; the last node of a result holds 0 when the walk
  // stops short of the goal.
  std::uint8_t reached = 1;
  std::uint8_t diagonal = 0;  // 1 when the step into this cell was diagonal

  friend bool operator==(const PathNode&, const PathNode&) = default;
};

// The cell words a search reads, row-major: an array of words, or one
// 16-bit member of an array of larger cell records, read in place so that a
// map's cells are not copied for every search.
class CellWords {
 public:
  CellWords() = default;
  explicit CellWords(std::span<const std::uint16_t> words)
      : first_(reinterpret_cast<const std::byte*>(words.data())),
        stride_(sizeof(std::uint16_t)),
        size_(words.size()) {}
  // The word `member` of every record.
  template <class Record>
  static CellWords members(std::span<const Record> records, std::uint16_t Record::*member) {
    CellWords out;
    if (records.empty()) return out;
    out.first_ = reinterpret_cast<const std::byte*>(&(records.front().*member));
    out.stride_ = sizeof(Record);
    out.size_ = records.size();
    return out;
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] std::uint16_t operator[](std::size_t i) const {
    std::uint16_t word = 0;
    std::memcpy(&word, first_ + i * stride_, sizeof word);
    return word;
  }

 private:
  const std::byte* first_ = nullptr;
  std::size_t stride_ = sizeof(std::uint16_t);
  std::size_t size_ = 0;
};

// The walk from the first step after the start to the goal, in walking order;
// the start cell is never part of it. Empty when the goal is the start, when
// it lies more than `kMaxExpansions` expansions away, when nothing around the
// start can be walked, or when the start lies outside the grid. When every
// reachable cell has been expanded without meeting the goal, the walk ends at
// the last cell expanded, whose `reached` is 0.
// `grid` is row-major, one word per cell, bit 0 meaning walkable.
[[nodiscard]] std::vector<PathNode> path_search_client_side_algorithm(
    std::uint32_t width, std::uint32_t height, const CellWords& grid, std::uint16_t start_x,
    std::uint16_t start_y, std::uint16_t goal_x, std::uint16_t goal_y);

// Bit 0 of the cell's word; false for a cell past the end of the grid. An
// empty grid (no map loaded) logs a warning and answers false.
[[nodiscard]] bool is_cell_walkable(const CellWords& grid, std::uint16_t x, std::uint16_t y,
                                    std::uint32_t width);

// Records the neighbour (x, y) reached from the node `parent_id` (of cost
// `parent_g`) by a step of `step_cost`, in 16-bit unsigned arithmetic. A cell
// already recorded keeps the route by which it was first reached: nothing
// changes then. Otherwise the new node goes to the end of both lists.
void add_neighbor(std::vector<PathNode>& open, std::vector<PathNode>& records, std::uint32_t width,
                  std::uint16_t x, std::uint16_t y, std::uint16_t goal_x, std::uint16_t goal_y,
                  std::uint16_t step_cost, std::uint32_t parent_id, std::uint16_t parent_g,
                  std::uint8_t diagonal);

}  // namespace kelvanor::movement::path
