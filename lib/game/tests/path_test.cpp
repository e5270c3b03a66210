#include <kelvanor/game/path.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace path_test {
namespace {

using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;
using kelvanor::game::path::in_attack_range;
using kelvanor::game::path::path_search;
using kelvanor::game::path::try_move_to;
using kelvanor::game::path::try_move_to_range;

// A map drawn as rows (row 0 first): '#' a wall, '.' walkable, '~' walkable
// water (more flag bits than bit 0).
GatFile map_from_rows(std::initializer_list<std::string_view> rows) {
  GatFile gat;
  gat.height = static_cast<std::int32_t>(rows.size());
  gat.width = static_cast<std::int32_t>(rows.begin()->size());
  for (const auto row : rows) {
    for (const char c : row) {
      GatCell cell;
      cell.flags = c == '#'   ? GatCell::kShootable
                   : c == '~' ? GatCell::kWalkable | GatCell::kWater
                              : GatCell::kWalkable | GatCell::kShootable;
      gat.cells.push_back(cell);
    }
  }
  return gat;
}

GatFile open_map(std::int32_t width, std::int32_t height) {
  GatFile gat;
  gat.width = width;
  gat.height = height;
  GatCell cell;
  cell.flags = GatCell::kWalkable;
  gat.cells.assign(static_cast<std::size_t>(width * height), cell);
  return gat;
}

TEST(GamePath, SearchReadsBitZeroOfTheMapFlags) {
  const auto gat = map_from_rows({
      "..#",
      "~~#",
      "...",
  });
  const auto walk = path_search(gat, 0, 0, 2, 2);
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0].x, 1);
  EXPECT_EQ(walk[0].y, 1);
  EXPECT_EQ(walk[1].x, 2);
  EXPECT_EQ(walk[1].y, 2);
  EXPECT_EQ(walk[1].id, 8u);
  // No map loaded: nothing to walk.
  EXPECT_TRUE(path_search(GatFile{}, 0, 0, 1, 1).empty());
}

TEST(GamePath, TryMoveToRefusesWithoutSearching) {
  const auto gat = map_from_rows({
      "....",
      ".#..",
      "....",
  });
  struct Case {
    std::int32_t x;
    std::int32_t y;
  };
  for (const Case c : {Case{4, 0}, Case{0, 3}, Case{-1, 0}, Case{0, -1}, Case{1, 1},
                       Case{std::numeric_limits<std::int32_t>::min(), 0},
                       Case{std::numeric_limits<std::int32_t>::max(), 0}}) {
    EXPECT_FALSE(try_move_to(gat, 0, 0, c.x, c.y)) << c.x << "," << c.y;
  }
  EXPECT_FALSE(try_move_to(gat, 2, 2, 2, 2));  // already there
  const auto walk = try_move_to(gat, 0, 0, 3, 2);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 3);
  EXPECT_EQ(walk->to_y, 2);
  EXPECT_EQ(walk->path, path_search(gat, 0, 0, 3, 2));
}

TEST(GamePath, TryMoveToWithAnUnreachableTarget) {
  // The target is walkable but walled off: the search stops short, and a
  // partial walk is still a walk toward it.
  const auto gat = map_from_rows({
      "..#.",
      "..#.",
  });
  const auto walk = try_move_to(gat, 0, 0, 3, 0);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->path.back().reached, 0);
  EXPECT_EQ(walk->to_x, 3);
}

TEST(GamePath, TryMoveToRangeStopsShortOnTheMoversSide) {
  auto gat = open_map(40, 20);
  auto walk = try_move_to_range(gat, 10, 10, 20, 10, 3);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 17);
  EXPECT_EQ(walk->to_y, 10);

  // (17, 10) blocked: its neighbours follow in their fixed order.
  const auto cell = [&](int x, int y) -> GatCell& {
    return gat.cells[static_cast<std::size_t>(x + y * gat.width)];
  };
  cell(17, 10).flags = 0;
  walk = try_move_to_range(gat, 10, 10, 20, 10, 3);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 18);
  EXPECT_EQ(walk->to_y, 10);
  cell(18, 10).flags = 0;
  cell(18, 11).flags = 0;
  walk = try_move_to_range(gat, 10, 10, 20, 10, 3);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 18);
  EXPECT_EQ(walk->to_y, 9);
  for (const auto& [x, y] : {std::pair{18, 9}, {16, 10}, {16, 11}, {16, 9}, {17, 11}}) {
    cell(x, y).flags = 0;
  }
  walk = try_move_to_range(gat, 10, 10, 20, 10, 3);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 17);
  EXPECT_EQ(walk->to_y, 9);
  cell(17, 9).flags = 0;
  EXPECT_FALSE(try_move_to_range(gat, 10, 10, 20, 10, 3));
}

TEST(GamePath, TryMoveToRangeRoundsAndSaturates) {
  const auto gat = open_map(40, 40);
  // Toward (20, 20) from (10, 10), 3 cells short: 20 − 2.12 rounds to 18.
  auto walk = try_move_to_range(gat, 10, 10, 20, 20, 3);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 18);
  EXPECT_EQ(walk->to_y, 18);
  // On the target: the target itself is no walk, its east neighbour is.
  walk = try_move_to_range(gat, 5, 5, 5, 5, 2);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->to_x, 6);
  EXPECT_EQ(walk->to_y, 5);
  // Goals far beyond 32 bits saturate instead of overflowing.
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(try_move_to_range(gat, 0, 0, -2000000000, 0, kMin));
  EXPECT_FALSE(try_move_to_range(gat, 0, 0, kMax, kMax, kMin));
  EXPECT_FALSE(try_move_to_range(gat, 0, 0, kMin, kMin, kMax));
}

TEST(GamePath, AttackRange) {
  struct Case {
    std::int32_t x1, y1, x2, y2, range;
    bool expected;
  };
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {0, 0, 1, 1, 1, true},    // 1.414 − 0.1 → 1
      {0, 0, 2, 1, 1, false},   // 2.236 − 0.1 → 2
      {0, 0, 2, 0, 1, true},    // 1.9 → 1
      {0, 0, 0, 0, -5, true},   // a negative range counts as 0
      {0, 0, 1, 1, -1, false},  //
      {0, 0, 1, 0, 0, true},    // 0.9 → 0: an edge neighbour is within range 0
      {3, 4, 0, 0, 4, true},    // 4.9 → 4
      {3, 4, 0, 0, 3, false},
      {kMin, kMin, kMax, kMax, kMax, true},  // saturates at the range's maximum
      {kMin, 0, kMax, 0, kMax - 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(in_attack_range(c.x1, c.y1, c.x2, c.y2, c.range), c.expected)
        << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") range " << c.range;
  }
}

}  // namespace
}  // namespace path_test
