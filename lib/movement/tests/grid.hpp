// Walkability grids for the path tests, drawn as text: one string per row,
// row 0 first (so y grows down the listing), '#' a wall, anything else open.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::movement::test {

struct Grid {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint16_t> cells;
};

inline Grid grid_from_rows(std::initializer_list<std::string_view> rows) {
  Grid grid;
  grid.height = static_cast<std::uint32_t>(rows.size());
  grid.width = rows.size() == 0 ? 0 : static_cast<std::uint32_t>(rows.begin()->size());
  for (const auto row : rows) {
    // Bits other than bit 0 are set on open cells so that a search reading
    // more than bit 0 would show.
    for (const char c : row) grid.cells.push_back(c == '#' ? 0x0006 : 0x0003);
  }
  return grid;
}

inline Grid open_grid(std::uint32_t width, std::uint32_t height) {
  return Grid{width, height, std::vector<std::uint16_t>(std::size_t{width} * height, 1)};
}

}  // namespace kelvanor::movement::test
