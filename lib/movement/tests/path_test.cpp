#include <kelvanor/common/log.hpp>
#include <kelvanor/movement/path.hpp>

#include "grid.hpp"
#include "path_result.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <string>

namespace path_test {
namespace {

using kelvanor::movement::path::add_neighbor;
using kelvanor::movement::path::CellWords;
using kelvanor::movement::path::is_cell_walkable;
using kelvanor::movement::path::path_search_client_side_algorithm;
using kelvanor::movement::path::PathNode;
using kelvanor::movement::test::Grid;
using kelvanor::movement::test::grid_from_rows;
using kelvanor::movement::test::open_grid;

std::vector<PathNode> search(const Grid& grid, std::uint16_t sx, std::uint16_t sy, std::uint16_t gx,
                             std::uint16_t gy) {
  return path_search_client_side_algorithm(grid.width, grid.height, CellWords(grid.cells), sx, sy,
                                           gx, gy);
}

struct Cell {
  std::uint16_t x;
  std::uint16_t y;
  friend bool operator==(const Cell&, const Cell&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.x << "," << c.y << ")";
  }
};

std::vector<Cell> cells_of(const std::vector<PathNode>& path) {
  std::vector<Cell> cells;
  for (const auto& node : path) cells.push_back({node.x, node.y});
  return cells;
}

// Captures the search's log lines at debug level for one test.
class LogCapture {
 public:
  LogCapture() {
    auto filter = kelvanor::common::parse_log_filter("info,movement::path=debug");
    EXPECT_TRUE(kelvanor::common::install_logging(
        *filter, std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)));
  }
  ~LogCapture() {
    (void)kelvanor::common::install_logging(
        kelvanor::common::LogFilter{}, std::make_shared<spdlog::sinks::ostream_sink_mt>(sink_));
  }
  std::string text() {
    kelvanor::common::logger("movement::path")->flush();
    return out_.str();
  }

 private:
  std::ostringstream out_;
  std::ostringstream sink_;
};

TEST(PathSearch, StartOnGoalFindsNoWalk) {
  EXPECT_TRUE(search(open_grid(5, 5), 2, 2, 2, 2).empty());
}

TEST(PathSearch, OneStepGoalIsTheWholeWalk) {
  const auto grid = open_grid(5, 5);
  struct Case {
    Cell goal;
    std::uint16_t g;
    std::uint8_t diagonal;
  };
  for (const Case c :
       {Case{{3, 1}, 14, 1}, Case{{3, 2}, 10, 0}, Case{{1, 1}, 14, 1}, Case{{2, 3}, 10, 0}}) {
    const auto path = search(grid, 2, 2, c.goal.x, c.goal.y);
    ASSERT_EQ(path.size(), 1u) << c.goal;
    // The start (2, 2) has id 12 in a grid 5 wide.
    const PathNode expected{static_cast<std::uint32_t>(c.goal.x + c.goal.y * 5),
                            12,
                            c.goal.x,
                            c.goal.y,
                            c.g,
                            c.g,
                            1,
                            c.diagonal};
    EXPECT_EQ(path[0], expected) << c.goal;
  }
}

TEST(PathSearch, WalksAStraightCorridorWithCostsAndParents) {
  const auto path = search(grid_from_rows({"#####", ".....", "#####"}), 0, 1, 4, 1);
  ASSERT_EQ(cells_of(path), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i].g, 10 * (i + 1));
    EXPECT_EQ(path[i].f, path[i].g + 10 * (4 - path[i].x));
    EXPECT_EQ(path[i].parent_id, path[i].id - 1);
    EXPECT_EQ(path[i].reached, 1);
    EXPECT_EQ(path[i].diagonal, 0);
  }
}

TEST(PathSearch, ExpansionCapCountsTheGoalTestFirst) {
  // A corridor 1 cell high: reaching x takes x expansions before the goal is
  // chosen. 101 expansions are allowed, so x = 101 is still found; x = 102
  // is not, although the corridor leads there.
  const auto grid = open_grid(200, 1);
  const auto found = search(grid, 0, 0, 101, 0);
  ASSERT_EQ(found.size(), 101u);
  EXPECT_EQ(found.back().x, 101);
  EXPECT_EQ(found.back().reached, 1);
  EXPECT_TRUE(search(grid, 0, 0, 102, 0).empty());
  EXPECT_TRUE(search(grid, 0, 0, 150, 0).empty());
}

TEST(PathSearch, ClosedPocketGivesAPartialWalkEndingUnreached) {
  // The start's pocket holds six cells; the goal lies beyond the wall.
  const auto grid = grid_from_rows({
      "#######",
      "#...#..",
      "#...#..",
      "#######",
  });
  const auto path = search(grid, 1, 1, 6, 2);
  // Every cell of the pocket is expanded; the last is (3, 1), reached
  // diagonally from (2, 2) and of the highest f (28 + 40). The walk ends there.
  EXPECT_EQ(cells_of(path), (std::vector<Cell>{{2, 2}, {3, 1}}));
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].reached, 1);
  EXPECT_EQ(path[1], (PathNode{3 + 1 * 7, 2 + 2 * 7, 3, 1, 28, 68, 0, 1}));
}

TEST(PathSearch, StartWithNoOpenNeighbourFindsNoWalk) {
  EXPECT_TRUE(search(grid_from_rows({"###", "#.#", "###"}), 1, 1, 0, 0).empty());
}

TEST(PathSearch, TakesADiagonalBetweenTwoBlockedCells) {
  const auto path = search(grid_from_rows({".#", "#."}), 0, 0, 1, 1);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(cells_of(path)[0], (Cell{1, 1}));
  EXPECT_EQ(path[0].diagonal, 1);
}

TEST(PathSearch, StartOutsideTheGridReadsNothing) {
  // An empty grid would log on any read: no line shows nothing was read.
  LogCapture log;
  const Grid grid{10, 8, {}};
  for (const Cell start : {Cell{10, 0}, Cell{0, 8}, Cell{65535, 3}, Cell{3, 65535}}) {
    EXPECT_TRUE(search(grid, start.x, start.y, 1, 1).empty()) << start;
  }
  EXPECT_EQ(log.text(), "");
}

TEST(PathSearch, CellsPastTheEndOfAShortGridAreWalls) {
  // Declared 6 × 6, but only two rows given: the walk cannot leave them.
  Grid grid = open_grid(6, 6);
  grid.cells.resize(12);
  const auto path = search(grid, 0, 0, 5, 5);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back().reached, 0);
  for (const auto& node : path) EXPECT_LT(node.id, 12u);
}

TEST(PathSearch, EmptyGridWarnsOnEveryQuery) {
  LogCapture log;
  EXPECT_TRUE(search(Grid{4, 4, {}}, 1, 1, 3, 3).empty());
  const std::string line =
      "warning movement::path: Cannot call is_cell_walkable as cells are not initialized, "
      "returning false\n";
  const auto text = log.text();
  // All eight neighbours of (1, 1) are inside the grid and each is asked.
  std::size_t count = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  EXPECT_EQ(count, 8u) << text;
}

TEST(PathSearch, MissingParentEndsTheWalkWithADebugLine) {
  LogCapture log;
  const std::vector<PathNode> records = {
      {7, 7, 7, 0, 0, 0, 1, 0}, {9, 8, 9, 0, 20, 20, 1, 0},  // its parent 8 was never recorded
  };
  const auto walk =
      kelvanor::movement::path::detail::walk_back(records, PathNode{10, 9, 10, 0, 30, 30, 1, 0});
  EXPECT_EQ(cells_of(walk), (std::vector<Cell>{{9, 0}, {10, 0}}));
  EXPECT_THAT(log.text(),
              testing::HasSubstr("debug movement::path: current_node_option.is_none()"));
}

TEST(PathCells, WalkableReadsBitZeroOnly) {
  const std::vector<std::uint16_t> words = {0x0001, 0xFFFE, 0x8003, 0x0000};
  const CellWords grid(words);
  EXPECT_TRUE(is_cell_walkable(grid, 0, 0, 2));
  EXPECT_FALSE(is_cell_walkable(grid, 1, 0, 2));
  EXPECT_TRUE(is_cell_walkable(grid, 0, 1, 2));
  EXPECT_FALSE(is_cell_walkable(grid, 1, 1, 2));
  EXPECT_FALSE(is_cell_walkable(grid, 0, 2, 2));  // past the end
}

TEST(PathCells, FirstRecordedRouteWinsAndCostsWrapIn16Bits) {
  std::vector<PathNode> open;
  std::vector<PathNode> records;
  add_neighbor(open, records, 100, 3, 4, 0, 0, 14, 99, 65530, 1);
  ASSERT_EQ(records.size(), 1u);
  // g = 65530 + 14 wraps to 8; h = 10 × 7.
  EXPECT_EQ(records[0], (PathNode{403, 99, 3, 4, 8, 78, 1, 1}));
  EXPECT_EQ(open, records);
  // A cheaper route to the same cell changes nothing.
  add_neighbor(open, records, 100, 3, 4, 0, 0, 10, 5, 0, 0);
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(open.size(), 1u);
  // The heuristic wraps too: 10 × (6000 + 1000) = 70000 → 4464.
  add_neighbor(open, records, 100, 0, 0, 6000, 1000, 10, 0, 0, 0);
  EXPECT_EQ(records.back().f, 10 + 4464);
}

}  // namespace
}  // namespace path_test
