// Cell picking over small hand-made walk grids, and the animated target
// cursor.
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace kelvanor::client_core {
namespace {

using input::Cell;

// A flat W × H walk grid with some cells raised (heights grow downward, so
// a raised cell has negative corners).
formats::gat::GatFile walk_grid(std::int32_t width, std::int32_t height,
                                const std::map<std::pair<int, int>, float>& raised = {}) {
  formats::gat::GatFile grid;
  grid.width = width;
  grid.height = height;
  grid.cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (const auto& [cell, level] : raised) {
    grid.cells[static_cast<std::size_t>(cell.first + cell.second * width)].heights = {level, level,
                                                                                      level, level};
  }
  return grid;
}

// Two walk cells per ground tile of 10 world units: one cell is 5 units.
formats::MapCoordinates coordinates_for(std::int32_t width, std::int32_t height) {
  return {10.0F, width, height, width / 2, height / 2};
}

renderer::Ray ray(std::array<float, 3> origin, std::array<float, 3> direction) {
  const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                 direction[2] * direction[2]);
  renderer::Ray out;
  out.origin = {origin[0], origin[1], origin[2]};
  out.direction = {direction[0] / length, direction[1] / length, direction[2] / length};
  return out;
}

TEST(CellPicking, WalksTheRayOverTheGroundHeights) {
  const auto flat = walk_grid(6, 6);
  // Cell 2 of row 2 is a cliff rising 6 units; cells (0, 1) and (1, 0)
  // both rise, to tell which way a tie steps.
  const auto cliff = walk_grid(6, 6, {{{2, 2}, -6.0F}});
  const auto diagonal = walk_grid(6, 6, {{{0, 1}, -6.0F}, {{1, 0}, -6.0F}});
  const auto empty = walk_grid(0, 0);
  auto short_list = walk_grid(6, 6);
  short_list.cells.resize(20);
  // 2 units down for each cell walked in x, from the middle of row 2.
  const auto descending = ray({2.5F, -8.0F, 12.5F}, {5.0F, 2.0F, 0.0F});

  struct Case {
    const char* name;
    const formats::gat::GatFile* grid;
    renderer::Ray ray;
    float far;
    std::optional<Cell> expected;
  };
  const Case cases[] = {
      {"a falling ray meets flat ground where it reaches height 0", &flat, descending, 5000.0F,
       Cell{4, 2}},
      {"a cliff top in the way is the cell the ray meets first", &cliff, descending, 5000.0F,
       Cell{2, 2}},
      {"a ray leaving the map before the ground gives none", &flat,
       ray({2.5F, -8.0F, 12.5F}, {5.0F, 0.5F, 0.0F}), 5000.0F, std::nullopt},
      {"the far distance ends the ray", &flat, descending, 10.0F, std::nullopt},
      {"a ray starting outside while parallel to an axis gives none", &flat,
       ray({-5.0F, -8.0F, 12.5F}, {0.0F, 1.0F, 1.0F}), 5000.0F, std::nullopt},
      {"a ray starting outside enters the map", &flat,
       ray({-5.0F, -3.5F, 12.5F}, {5.0F, 1.0F, 0.0F}), 5000.0F, Cell{2, 2}},
      {"a vertical ray tests the cell under its start", &cliff,
       ray({13.0F, -20.0F, 12.0F}, {0.0F, 1.0F, 0.0F}), 5000.0F, Cell{2, 2}},
      {"a vertical ray that ends above the ground gives none", &flat,
       ray({13.0F, -20.0F, 12.0F}, {0.0F, 1.0F, 0.0F}), 15.0F, std::nullopt},
      {"a ray already under the ground gives its start cell", &flat,
       ray({7.5F, 1.0F, 7.5F}, {1.0F, 0.0F, 0.0F}), 5000.0F, Cell{1, 1}},
      {"a tie of both crossings steps in z first", &diagonal,
       ray({2.5F, -6.5F, 2.5F}, {5.0F, 1.5F, 5.0F}), 5000.0F, Cell{0, 1}},
      {"a walk grid without cells gives none", &empty, descending, 5000.0F, std::nullopt},
      {"a cell list shorter than the grid gives none", &short_list, descending, 5000.0F,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(input::cell_along_ray(c.ray, c.far, coordinates_for(6, 6), c.grid), c.expected);
  }
}

TEST(CellPicking, WithoutAWalkGridMeetsThePlaneAtHeightZero) {
  struct Case {
    const char* name;
    renderer::Ray ray;
    std::optional<Cell> expected;
  };
  const Case cases[] = {
      {"falling onto the plane", ray({0.0F, -10.0F, 12.5F}, {12.0F, 10.0F, 0.0F}), Cell{2, 2}},
      {"parallel to the plane", ray({0.0F, -10.0F, 12.5F}, {1.0F, 0.0F, 0.0F}), std::nullopt},
      {"rising away from the plane", ray({0.0F, -10.0F, 12.5F}, {1.0F, -1.0F, 0.0F}), std::nullopt},
      {"meeting the plane outside the grid", ray({0.0F, -10.0F, 12.5F}, {-1.0F, 1.0F, 0.0F}),
       std::nullopt},
      {"meeting the plane beyond the last cell", ray({25.0F, -10.0F, 12.5F}, {1.0F, 1.0F, 0.0F}),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(input::cell_along_ray(c.ray, 5000.0F, coordinates_for(6, 6), nullptr), c.expected);
  }
}

TEST(CellPicking, TheCameraPicksTheCellAtTheCentreOfTheView) {
  const auto grid = walk_grid(6, 6);
  renderer::Camera camera;
  camera.target = {17.5F, 0.0F, 12.5F};  // the middle of cell (3, 2)
  camera.yaw = 0.7F;
  EXPECT_EQ(input::hovered_cell(200.0, 150.0, camera, 400.0F, 300.0F, coordinates_for(6, 6), &grid),
            (Cell{3, 2}));
}

// One action per entry, each with `frames` frames of one layer showing
// image `image`.
formats::act::ActFile cursor_animation(std::size_t actions, std::size_t frames,
                                       std::int32_t image = 0) {
  formats::act::ActFile act;
  act.actions.resize(actions);
  for (auto& action : act.actions) {
    action.frames.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
      formats::act::SpriteFrame layer;
      layer.sprite_index = image;
      layer.x = static_cast<std::int32_t>(i);  // tells the frames apart
      action.frames[i].layers.push_back(layer);
    }
  }
  return act;
}

TEST(TargetCursor, RunsEachFrameForItsDelay) {
  const auto images = kelvanor::test_support::textures_of_sizes({{8, 8}}, 1);
  struct Case {
    const char* name;
    std::vector<float> intervals;
    float before_change;  // seconds that stay on frame 0
  };
  const Case cases[] = {
      {"no delay in the file", {}, 0.149F},
      {"a zero delay", {0.0F}, 0.149F},
      {"four units of 25 ms", {4.0F}, 0.099F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto act = cursor_animation(1, 3);
    act.intervals = c.intervals;
    CursorAnimation state{0, 0, 0.0F};
    (void)cursor::target_cursor_clips(act, images, state, 0, c.before_change, {50.0F, 50.0F});
    EXPECT_EQ(state.frame, 0U);
    (void)cursor::target_cursor_clips(act, images, state, 0, 0.002F, {50.0F, 50.0F});
    EXPECT_EQ(state.frame, 1U);
  }
}

TEST(TargetCursor, ANewActionRestartsAtItsFirstFrame) {
  const auto images = kelvanor::test_support::textures_of_sizes({{8, 8}}, 1);
  const auto act = cursor_animation(4, 3);
  CursorAnimation state{1, 2, 120.0F};
  const auto quads = cursor::target_cursor_clips(act, images, state, 3, 0.0F, {50.0F, 50.0F});
  EXPECT_EQ(state.shape, 3);
  EXPECT_EQ(state.frame, 0U);
  EXPECT_EQ(state.frame_time_ms, 0.0F);
  ASSERT_EQ(quads.size(), 1U);
  // The same action keeps its frame and wraps after the last.
  state = {3, 2, 0.0F};
  (void)cursor::target_cursor_clips(act, images, state, 3, 0.15F, {50.0F, 50.0F});
  EXPECT_EQ(state.frame, 0U);
}

TEST(TargetCursor, DrawsNothingForAMissingActionOrImage) {
  const auto images = kelvanor::test_support::textures_of_sizes({{8, 8}}, 1);
  CursorAnimation state;
  EXPECT_TRUE(
      cursor::target_cursor_clips(cursor_animation(2, 1), images, state, 5, 0.0F, {0, 0}).empty());
  EXPECT_TRUE(
      cursor::target_cursor_clips(cursor_animation(1, 0), images, state, 0, 0.0F, {0, 0}).empty());
  EXPECT_TRUE(cursor::target_cursor_clips(cursor_animation(1, 1, 3), images, state, 0, 0.0F, {0, 0})
                  .empty());
  const auto quads =
      cursor::target_cursor_clips(cursor_animation(1, 1), images, state, 0, 0.0F, {40.0F, 30.0F});
  ASSERT_EQ(quads.size(), 1U);
  EXPECT_EQ(quads[0].texture_index, 0U);
}

}  // namespace
}  // namespace kelvanor::client_core
