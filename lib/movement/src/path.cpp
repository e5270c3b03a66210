#include <kelvanor/common/log.hpp>
#include <kelvanor/movement/path.hpp>

#include "path_result.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kelvanor::movement::path {
namespace {

constexpr std::string_view kLogTarget = "movement::path";

std::uint32_t cell_id(std::uint16_t x, std::uint16_t y, std::uint32_t width) {
  return static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * width;
}

// Ten times the Manhattan distance, wrapping in 16 bits like the costs.
std::uint16_t heuristic(std::uint16_t x, std::uint16_t y, std::uint16_t goal_x,
                        std::uint16_t goal_y) {
  const auto dx = static_cast<std::uint16_t>(std::abs(int{goal_x} - int{x}));
  const auto dy = static_cast<std::uint16_t>(std::abs(int{goal_y} - int{y}));
  return static_cast<std::uint16_t>(10u * static_cast<std::uint16_t>(dx + dy));
}

struct Neighbour {
  int dx;
  int dy;
  std::uint8_t sides;
  bool diagonal;
};

// The order of this table decides which route first reaches a cell, and so
// the path: it is part of the search's contract.
constexpr Neighbour kNeighbours[] = {
    {1, -1, DIR_EAST | DIR_SOUTH, true},  {1, 0, DIR_EAST, false},
    {1, 1, DIR_EAST | DIR_NORTH, true},   {0, 1, DIR_NORTH, false},
    {-1, 1, DIR_WEST | DIR_NORTH, true},  {-1, 0, DIR_WEST, false},
    {-1, -1, DIR_WEST | DIR_SOUTH, true}, {0, -1, DIR_SOUTH, false},
};

bool is_recorded(const std::vector<PathNode>& records, std::uint16_t x, std::uint16_t y) {
  return std::any_of(records.begin(), records.end(),
                     [x, y](const PathNode& node) { return node.x == x && node.y == y; });
}

// The cells a search has recorded, for the "already known" test of every
// neighbour: a small open-addressing table of indices into the record list,
// in place of a scan of the whole list per neighbour.
class RecordedCells {
 public:
  // Whether (x, y) is recorded; if not, the caller records it next, at
  // index `next` of the record list.
  bool contains_else_add(const std::vector<PathNode>& records, std::uint16_t x, std::uint16_t y,
                         std::size_t next) {
    const std::uint32_t key = std::uint32_t{x} | (std::uint32_t{y} << 16);
    for (std::uint32_t slot = (key * 0x9E3779B1U) >> (32 - kBits);; slot = (slot + 1) & kMask) {
      const std::uint16_t at = slots_[slot];
      if (at == 0) {
        slots_[slot] = static_cast<std::uint16_t>(next + 1);
        return false;
      }
      const auto& node = records[at - 1];
      if (node.x == x && node.y == y) return true;
    }
  }
  // Records the start cell, at index 0.
  void add_start(std::uint16_t x, std::uint16_t y) {
    const std::uint32_t key = std::uint32_t{x} | (std::uint32_t{y} << 16);
    slots_[(key * 0x9E3779B1U) >> (32 - kBits)] = 1;
  }

 private:
  static constexpr unsigned kBits = 11;
  static constexpr std::uint32_t kMask = (1U << kBits) - 1;
  // A search records the start and at most eight cells per expansion; the
  // table stays under three quarters full, so a probe always ends.
  static_assert(1 + 8 * std::size_t{kMaxExpansions} < (std::size_t{1} << kBits) * 3 / 4);
  std::array<std::uint16_t, std::size_t{1} << kBits> slots_{};
};

// A newly reached cell, at the end of both lists.
void push_node(std::vector<PathNode>& open, std::vector<PathNode>& records, std::uint32_t width,
               std::uint16_t x, std::uint16_t y, std::uint16_t goal_x, std::uint16_t goal_y,
               std::uint16_t step_cost, std::uint32_t parent_id, std::uint16_t parent_g,
               std::uint8_t diagonal) {
  const auto g = static_cast<std::uint16_t>(parent_g + step_cost);
  const auto f = static_cast<std::uint16_t>(g + heuristic(x, y, goal_x, goal_y));
  const PathNode node{cell_id(x, y, width), parent_id, x, y, g, f, 1, diagonal};
  open.push_back(node);
  records.push_back(node);
}

}  // namespace

bool is_cell_walkable(const CellWords& grid, std::uint16_t x, std::uint16_t y,
                      std::uint32_t width) {
  if (grid.empty()) {
    common::logger(kLogTarget)
        ->warn("Cannot call is_cell_walkable as cells are not initialized, returning false");
    return false;
  }
  const std::size_t index = std::size_t{x} + std::size_t{y} * width;
  // A grid shorter than its declared size: the missing cells are walls.
  if (index >= grid.size()) return false;
  return (grid[index] & 1u) != 0;
}

void add_neighbor(std::vector<PathNode>& open, std::vector<PathNode>& records, std::uint32_t width,
                  std::uint16_t x, std::uint16_t y, std::uint16_t goal_x, std::uint16_t goal_y,
                  std::uint16_t step_cost, std::uint32_t parent_id, std::uint16_t parent_g,
                  std::uint8_t diagonal) {
  if (is_recorded(records, x, y)) return;
  push_node(open, records, width, x, y, goal_x, goal_y, step_cost, parent_id, parent_g, diagonal);
}

std::vector<PathNode> path_search_client_side_algorithm(std::uint32_t width, std::uint32_t height,
                                                        const CellWords& grid,
                                                        std::uint16_t start_x,
                                                        std::uint16_t start_y, std::uint16_t goal_x,
                                                        std::uint16_t goal_y) {
  // Server cells can lie outside the map; the search never reads beyond it.
  if (start_x >= width || start_y >= height) return {};
  // Cells beyond 16-bit coordinates cannot be named, so they are no sides.
  const std::uint32_t last_x = std::min<std::uint32_t>(width - 1, 0xFFFF);
  const std::uint32_t last_y = std::min<std::uint32_t>(height - 1, 0xFFFF);

  std::vector<PathNode> open;
  std::vector<PathNode> records;
  open.reserve(kSearchCapacity);
  records.reserve(kSearchCapacity);
  const std::uint32_t start_id = cell_id(start_x, start_y, width);
  const PathNode start{
      start_id, start_id, start_x, start_y, 0, heuristic(start_x, start_y, goal_x, goal_y), 1, 0};
  open.push_back(start);
  records.push_back(start);
  RecordedCells recorded;
  recorded.add_start(start_x, start_y);

  std::uint32_t expanded = 0;
  for (;;) {
    // The least f; among equals the one nearest the front.
    std::size_t best = 0;
    for (std::size_t i = 1; i < open.size(); ++i) {
      if (open[i].f < open[best].f) best = i;
    }
    PathNode current = open[best];
    if (current.x == goal_x && current.y == goal_y) return detail::walk_back(records, current);
    if (expanded >= kMaxExpansions) return {};
    open[best] = open.back();
    open.pop_back();

    std::uint8_t sides = 0;
    if (current.y < last_y) sides |= DIR_NORTH;
    if (current.x > 0) sides |= DIR_WEST;
    if (current.y > 0) sides |= DIR_SOUTH;
    if (current.x < last_x) sides |= DIR_EAST;
    for (const auto& n : kNeighbours) {
      if ((sides & n.sides) != n.sides) continue;
      const auto x = static_cast<std::uint16_t>(current.x + n.dx);
      const auto y = static_cast<std::uint16_t>(current.y + n.dy);
      if (!is_cell_walkable(grid, x, y, width)) continue;
      // `add_neighbor`, with the known-cell test answered by the table.
      if (recorded.contains_else_add(records, x, y, records.size())) continue;
      push_node(open, records, width, x, y, goal_x, goal_y,
                n.diagonal ? MOVE_DIAGONAL_COST : MOVE_COST, current.id, current.g,
                n.diagonal ? 1 : 0);
    }

    ++expanded;
    if (open.empty()) {
      // Everything reachable is expanded: walk as far as the last cell.
      current.reached = 0;
      return detail::walk_back(records, current);
    }
  }
}

namespace detail {

std::vector<PathNode> walk_back(const std::vector<PathNode>& records, const PathNode& final_node) {
  std::vector<PathNode> walk;
  if (final_node.id == final_node.parent_id) return walk;
  walk.reserve(kResultCapacity);
  walk.push_back(final_node);
  std::uint32_t parent_id = final_node.parent_id;
  // Parents are recorded before their children, so a well-formed list ends at
  // the start within its own length; the bound only guards a damaged one.
  for (std::size_t step = 0; step < records.size(); ++step) {
    const auto parent =
        std::find_if(records.begin(), records.end(),
                     [parent_id](const PathNode& node) { return node.id == parent_id; });
    if (parent == records.end()) {
      common::logger(kLogTarget)->debug("current_node_option.is_none()");
      break;
    }
    if (parent->id == parent->parent_id) break;
    walk.push_back(*parent);
    parent_id = parent->parent_id;
  }
  std::reverse(walk.begin(), walk.end());
  return walk;
}

}  // namespace detail
}  // namespace kelvanor::movement::path
