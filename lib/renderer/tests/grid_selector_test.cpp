#include <kelvanor/renderer/grid_selector.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvanor::renderer::grid_selector_test {
namespace {

using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;
using kelvanor::renderer::GridSelectorRenderer;
using kelvanor::renderer::GridSelectorVertex;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::WorldMode;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::pixel_is;
using kelvanor::test_support::Rgba;
namespace grid_selector = kelvanor::renderer::grid_selector;
namespace gpu = kelvanor::renderer::gpu;

GatFile grid(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> flags) {
  GatFile gat;
  gat.width = width;
  gat.height = height;
  for (auto f : flags) gat.cells.push_back(GatCell{{0, 0, 0, 0}, f});
  return gat;
}

TEST(GridMesh, ColoursPositionsAndRefusals) {
  constexpr auto walk = GatCell::kWalkable;
  constexpr auto water = GatCell::kWater;
  // Row 0: blocked, walkable; row 1: water and walkable, water only.
  auto gat = grid(2, 2, {0, walk, static_cast<std::uint16_t>(walk | water), water});
  gat.cells[1].heights = {1, 2, 3, 4};
  // A 4 × 4-tile ground of tile size 10 over a 2 × 2 grid: cells 20 wide.
  const auto mesh = grid_selector::build_grid_mesh(gat, 4, 4, 10.0F);
  ASSERT_EQ(mesh.vertices.size(), 12U);
  ASSERT_EQ(mesh.indices.size(), 18U);
  EXPECT_EQ(std::vector(mesh.indices.begin() + 6, mesh.indices.begin() + 12),
            (std::vector<std::uint32_t>{4, 5, 6, 6, 5, 7}));
  EXPECT_EQ(mesh.vertices[0].color, grid_selector::kWalkableColor);
  EXPECT_EQ(mesh.vertices[4].color, grid_selector::kWaterColor);  // both flags
  EXPECT_EQ(mesh.vertices[4].color, (std::array<float, 4>{0.2F, 0.4F, 0.9F, 0.4F}));
  EXPECT_EQ(mesh.vertices[8].color, grid_selector::kWaterColor);
  // Cell (1, 0): x 20..40, z 0..20, heights lifted by 0.2.
  EXPECT_EQ(mesh.vertices[0],
            (GridSelectorVertex{{20, 0.8F, 0}, {0, 0}, grid_selector::kWalkableColor}));
  EXPECT_EQ(mesh.vertices[3],
            (GridSelectorVertex{{40, 3.8F, 20}, {1, 1}, grid_selector::kWalkableColor}));

  // Refused: no cells, an empty grid, a cell list shorter than the grid.
  EXPECT_TRUE(grid_selector::build_grid_mesh(grid(2, 1, {0, 0}), 2, 1, 10).indices.empty());
  EXPECT_TRUE(grid_selector::build_grid_mesh(grid(0, 3, {}), 2, 1, 10).indices.empty());
  EXPECT_TRUE(grid_selector::build_grid_mesh(grid(2, 2, {walk, walk}), 2, 2, 10).indices.empty());
}

TEST(GridMesh, FallbackPictureHasATwoTexelFrame) {
  const auto picture = grid_selector::fallback_picture();
  ASSERT_EQ(picture.width, 32U);
  ASSERT_EQ(picture.height, 32U);
  const auto alpha = [&](std::uint32_t x, std::uint32_t y) {
    return picture.pixels[(y * 32 + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(alpha(1, 16), 255);
  EXPECT_EQ(alpha(16, 30), 255);
  EXPECT_EQ(alpha(31, 31), 255);
  EXPECT_EQ(alpha(2, 2), 0);
  EXPECT_EQ(alpha(29, 16), 0);
  EXPECT_EQ(picture.pixels[(16 * 32 + 16) * 4], 255);  // white, even where clear
}

constexpr int kWidth = 128;
constexpr int kHeight = 96;

class GridSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(archive.ok());
    renderer->camera().aspect = static_cast<float>(kWidth) / kHeight;
  }

  std::vector<std::uint8_t> draw() {
    renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                          kWidth, kHeight, renderer->clear_color(), {});
    return renderer->device().read_pixels();
  }

  std::pair<int, int> pixel_of(float x, float z) const {
    const auto p = renderer->camera().world_to_screen(x, 0, z, kWidth, kHeight);
    EXPECT_TRUE(p.has_value());
    return p ? std::pair{static_cast<int>(p->x), static_cast<int>(p->y)} : std::pair{0, 0};
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kWidth, kHeight);
  TestArchive archive{{}};
};

grid_selector::Corners cell_corners(float x, float z, float size) {
  return {{{x, 0, z}, {x + size, 0, z}, {x, 0, z + size}, {x + size, 0, z + size}}};
}

TEST_F(GridSelectorTest, HoverQuadColoursItsCellOnlyWithTheFallbackFrame) {
  auto& selector = renderer->grid_selector();
  selector = GridSelectorRenderer::create(renderer->device(), renderer->device().view_format(),
                                          renderer->global_uniforms(), renderer->texture_cache(),
                                          *archive);
  ASSERT_TRUE(renderer->texture_cache().get(grid_selector::kTextureName));
  renderer->set_world_mode(WorldMode::Map);  // no map: nothing under the quads
  const auto target = renderer->camera().target;
  // A big cell round the camera's target, so its frame and its inside both
  // cover several pixels.
  const float size = 40.0F;
  const float x0 = target.x - size / 2;
  const float z0 = target.z - size / 2;
  selector->update_hover(cell_corners(x0, z0, size));
  const auto before = draw();
  selector->hover_shown = true;
  const auto after = draw();

  const Rgba clear = pixel_at(before, kWidth, 0, 0);
  // Inside the frame the picture is clear: the background stays.
  const auto [cx, cy] = pixel_of(target.x, target.z);
  EXPECT_TRUE(pixel_is(after, kWidth, kHeight, cx, cy, pixel_at(before, kWidth, cx, cy)));
  // On the frame: white × hover colour at alpha 0.6 over the background.
  const auto [ex, ey] = pixel_of(x0 + 0.5F, target.z);
  const auto mix = [](float c, std::uint8_t dst) {
    return static_cast<std::uint8_t>(std::lround(c * 255 * 0.6 + dst * 0.4));
  };
  const Rgba framed{mix(grid_selector::kHoverColor[0], clear.r),
                    mix(grid_selector::kHoverColor[1], clear.g),
                    mix(grid_selector::kHoverColor[2], clear.b), clear.a};
  EXPECT_TRUE(pixel_is(after, kWidth, kHeight, ex, ey, framed, 2));
  // Outside the cell nothing changed.
  const auto [ox, oy] = pixel_of(x0 - 10.0F, target.z);
  EXPECT_TRUE(pixel_is(after, kWidth, kHeight, ox, oy, pixel_at(before, kWidth, ox, oy)));
  EXPECT_TRUE(pixel_is(after, kWidth, kHeight, 0, 0, clear));
}

TEST_F(GridSelectorTest, OnlyMarkerOneDrawsTheThirdQuad) {
  auto& selector = renderer->grid_selector();
  selector = GridSelectorRenderer::create(renderer->device(), renderer->device().view_format(),
                                          renderer->global_uniforms(), renderer->texture_cache(),
                                          *archive);
  renderer->set_world_mode(WorldMode::Map);  // no map: nothing under the quads
  const auto target = renderer->camera().target;
  const float size = 40.0F;
  selector->update_hover(cell_corners(target.x - 60, target.z - 20, size));
  selector->update_marker(0, cell_corners(target.x - 20, target.z - 20, size));
  selector->update_marker(1, cell_corners(target.x + 20, target.z - 20, size));
  const auto before = draw();
  selector->marker_shown[1] = true;
  const auto after = draw();
  const auto changed = [&](float x) {
    const auto [px, py] = pixel_of(x, target.z);
    return !pixel_is(after, kWidth, kHeight, px, py, pixel_at(before, kWidth, px, py));
  };
  EXPECT_FALSE(changed(target.x - 60 + 0.5F));
  EXPECT_FALSE(changed(target.x - 20 + 0.5F));
  EXPECT_TRUE(changed(target.x + 20 + 0.5F));

  // No walkable cell: no overlay, and showing it draws nothing.
  selector->build_grid_mesh(grid(1, 1, {0}), 1, 1, 10.0F);
  EXPECT_FALSE(selector->has_overlay());
  selector->overlay_shown = true;
  selector->marker_shown[1] = false;
  const auto none = draw();
  EXPECT_EQ(none, before);
}

TEST_F(GridSelectorTest, GroundProxyDrawsACheckerboardOnlyInWorldModeOne) {
  renderer->enable_ground_proxy();
  ASSERT_TRUE(renderer->has_ground_proxy());
  renderer->set_world_mode(WorldMode::Nothing);
  const auto empty = draw();
  renderer->set_world_mode(WorldMode::GroundProxy);
  const auto proxy = draw();
  const auto target = renderer->camera().target;
  // Around the nearest corner where four 50-unit squares meet.
  const float bx = std::round(target.x / 50) * 50;
  const float bz = std::round(target.z / 50) * 50;
  const auto at = [&](const std::vector<std::uint8_t>& pixels, float x, float z) {
    const auto [px, py] = pixel_of(x, z);
    EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight);
    return pixel_at(pixels, kWidth, std::clamp(px, 0, kWidth - 1), std::clamp(py, 0, kHeight - 1));
  };
  const Rgba a = at(proxy, bx - 5, bz - 5);
  const Rgba b = at(proxy, bx + 5, bz - 5);
  const Rgba c = at(proxy, bx + 5, bz + 5);
  const Rgba d = at(proxy, bx - 5, bz + 5);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
  EXPECT_NE(a, at(empty, bx - 5, bz - 5));
}

}  // namespace
}  // namespace kelvanor::renderer::grid_selector_test
