// The search against a second, deliberately plain implementation written
// from the description of its steps, over random grids: any difference in a
// node (cell, cost, parent or flags) fails.
#include <kelvanor/movement/path.hpp>

#include "grid.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace path_differential_test {
namespace {

using kelvanor::movement::path::CellWords;
using kelvanor::movement::path::path_search_client_side_algorithm;
using kelvanor::movement::path::PathNode;
using kelvanor::movement::test::Grid;

std::vector<PathNode> plain_search(const Grid& grid, int sx, int sy, int gx, int gy) {
  const int w = static_cast<int>(grid.width);
  const int h = static_cast<int>(grid.height);
  if (sx >= w || sy >= h) return {};
  auto open_cell = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(x + y * w);
    return i < grid.cells.size() && (grid.cells[i] % 2) == 1;
  };
  auto f_of = [&](int g, int x, int y) {
    return static_cast<std::uint16_t>((g + 10 * (std::abs(gx - x) + std::abs(gy - y))) & 0xFFFF);
  };

  PathNode first;
  first.id = static_cast<std::uint32_t>(sx + sy * w);
  first.parent_id = first.id;
  first.x = static_cast<std::uint16_t>(sx);
  first.y = static_cast<std::uint16_t>(sy);
  first.g = 0;
  first.f = f_of(0, sx, sy);
  first.reached = 1;
  first.diagonal = 0;
  std::vector<PathNode> waiting{first};
  std::vector<PathNode> seen{first};

  int expansions = 0;
  PathNode last;
  for (;;) {
    std::size_t pick = 0;
    for (std::size_t i = 0; i < waiting.size(); i++) {
      if (waiting[i].f < waiting[pick].f) pick = i;
    }
    const PathNode cur = waiting[pick];
    if (cur.x == gx && cur.y == gy) {
      last = cur;
      break;
    }
    if (expansions == 101) return {};
    waiting[pick] = waiting[waiting.size() - 1];
    waiting.pop_back();

    const bool north = cur.y < h - 1;
    const bool west = cur.x > 0;
    const bool south = cur.y > 0;
    const bool east = cur.x < w - 1;
    auto visit = [&](bool allowed, int x, int y, int cost) {
      if (!allowed || !open_cell(x, y)) return;
      for (const auto& s : seen) {
        if (s.x == x && s.y == y) return;
      }
      PathNode n;
      n.id = static_cast<std::uint32_t>(x + y * w);
      n.parent_id = cur.id;
      n.x = static_cast<std::uint16_t>(x);
      n.y = static_cast<std::uint16_t>(y);
      n.g = static_cast<std::uint16_t>((cur.g + cost) & 0xFFFF);
      n.f = f_of(n.g, x, y);
      n.reached = 1;
      n.diagonal = cost == 14 ? 1 : 0;
      waiting.push_back(n);
      seen.push_back(n);
    };
    visit(east && south, cur.x + 1, cur.y - 1, 14);
    visit(east, cur.x + 1, cur.y, 10);
    visit(east && north, cur.x + 1, cur.y + 1, 14);
    visit(north, cur.x, cur.y + 1, 10);
    visit(west && north, cur.x - 1, cur.y + 1, 14);
    visit(west, cur.x - 1, cur.y, 10);
    visit(west && south, cur.x - 1, cur.y - 1, 14);
    visit(south, cur.x, cur.y - 1, 10);
    expansions++;
    if (waiting.empty()) {
      last = cur;
      last.reached = 0;
      break;
    }
  }

  std::vector<PathNode> backwards;
  if (last.id == last.parent_id) return backwards;
  backwards.push_back(last);
  std::uint32_t look_for = last.parent_id;
  for (;;) {
    const PathNode* found = nullptr;
    for (const auto& s : seen) {
      if (s.id == look_for) {
        found = &s;
        break;
      }
    }
    if (found == nullptr || found->id == found->parent_id) break;
    backwards.push_back(*found);
    look_for = found->parent_id;
  }
  return std::vector<PathNode>(backwards.rbegin(), backwards.rend());
}

std::string describe(const std::vector<PathNode>& path) {
  std::ostringstream out;
  for (const auto& n : path) {
    out << "[" << n.id << "<-" << n.parent_id << " (" << n.x << "," << n.y << ") g" << n.g << " f"
        << n.f << " r" << int{n.reached} << " d" << int{n.diagonal} << "] ";
  }
  return out.str();
}

// Random walls at a density, and some walled boxes that make closed pockets.
Grid random_grid(std::mt19937& rng) {
  std::uniform_int_distribution<int> size(1, 48);
  Grid grid;
  grid.width = static_cast<std::uint32_t>(size(rng));
  grid.height = static_cast<std::uint32_t>(size(rng));
  const double density = std::uniform_real_distribution<double>(0.0, 0.55)(rng);
  std::bernoulli_distribution wall(density);
  std::uniform_int_distribution<int> open_word(0, 0x7FFF);
  for (std::uint32_t i = 0; i < grid.width * grid.height; ++i) {
    // Open cells carry other bits too; walls are even words.
    grid.cells.push_back(
        static_cast<std::uint16_t>(wall(rng) ? open_word(rng) * 2 : open_word(rng) * 2 + 1));
  }
  const int boxes = std::uniform_int_distribution<int>(0, 3)(rng);
  for (int b = 0; b < boxes; ++b) {
    const int x0 = std::uniform_int_distribution<int>(0, static_cast<int>(grid.width) - 1)(rng);
    const int y0 = std::uniform_int_distribution<int>(0, static_cast<int>(grid.height) - 1)(rng);
    const int side = std::uniform_int_distribution<int>(3, 12)(rng);
    for (int x = x0; x < x0 + side && x < static_cast<int>(grid.width); ++x) {
      for (int y = y0; y < y0 + side && y < static_cast<int>(grid.height); ++y) {
        if (x == x0 || y == y0 || x == x0 + side - 1 || y == y0 + side - 1) {
          grid.cells[static_cast<std::size_t>(x + y * static_cast<int>(grid.width))] = 0;
        }
      }
    }
  }
  return grid;
}

TEST(PathSearchDifferential, AgreesWithAPlainSearchOnRandomGrids) {
  std::mt19937 rng(20240611);
  int partial = 0;
  int reached = 0;
  int empty = 0;
  for (int round = 0; round < 400; ++round) {
    const Grid grid = random_grid(rng);
    std::uniform_int_distribution<int> x_of(0, static_cast<int>(grid.width));
    std::uniform_int_distribution<int> y_of(0, static_cast<int>(grid.height));
    for (int query = 0; query < 6; ++query) {
      // One past each edge now and then: starts and goals outside the grid.
      const int sx = x_of(rng);
      const int sy = y_of(rng);
      const bool same = query == 0;
      const int gx = same ? sx : x_of(rng);
      const int gy = same ? sy : y_of(rng);
      const auto expected = plain_search(grid, sx, sy, gx, gy);
      const auto actual = path_search_client_side_algorithm(
          grid.width, grid.height, CellWords(grid.cells), static_cast<std::uint16_t>(sx),
          static_cast<std::uint16_t>(sy), static_cast<std::uint16_t>(gx),
          static_cast<std::uint16_t>(gy));
      ASSERT_EQ(actual, expected) << "round " << round << " grid " << grid.width << "x"
                                  << grid.height << " from (" << sx << "," << sy << ") to (" << gx
                                  << "," << gy << ")\n got  " << describe(actual) << "\n want "
                                  << describe(expected);
      if (actual.empty()) {
        ++empty;
      } else if (actual.back().reached == 0) {
        ++partial;
      } else {
        ++reached;
      }
    }
  }
  // The grids must exercise every outcome for the comparison to mean much.
  EXPECT_GT(partial, 50);
  EXPECT_GT(reached, 50);
  EXPECT_GT(empty, 50);
}

}  // namespace
}  // namespace path_differential_test
