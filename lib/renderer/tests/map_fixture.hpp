// Map files for renderer tests that draw a real map: the ground and world
// layouts written by the test-support map writers, read back by the
// client's own readers.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>

#include <array>

namespace kelvanor::renderer::testing {

inline formats::gnd::GndFile parse_test_gnd(const test_support::map_files::GndLayout& layout) {
  auto gnd = formats::gnd::GndFile::parse(test_support::map_files::write_gnd(layout));
  EXPECT_TRUE(gnd.has_value()) << gnd.error().to_string();
  return gnd ? *gnd : formats::gnd::GndFile{};
}

inline formats::rsw::RswFile parse_test_rsw(const test_support::map_files::RswLayout& layout) {
  auto rsw = formats::rsw::RswFile::parse(test_support::map_files::write_rsw(layout).bytes);
  EXPECT_TRUE(rsw.has_value()) << rsw.error().to_string();
  return rsw ? *rsw : formats::rsw::RswFile{};
}

// A flat 4 × 4 ground of cell size 10 (x and z from 0 to 40, at y = 0)
// with one texture, "ground.bmp", white surface colours and one lightmap of
// full brightness and no added colour.
inline test_support::map_files::GndLayout plain_test_ground() {
  test_support::map_files::GndLayout g;
  g.width = g.height = 4;
  g.zoom = 10;
  g.textures = {"ground.bmp"};
  g.lightmap_count = 1;
  g.lightmap_bytes.assign(64, 255);
  g.lightmap_bytes.resize(256, 0);
  g.surfaces = {test_support::map_files::GndSurfaceLayout{
      {0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}}};
  g.cells.assign(16, test_support::map_files::GndCellLayout{{0, 0, 0, 0}, 0, -1, -1});
  return g;
}

// A world file of version 2.1 with the sun at longitude 0 and latitude 0,
// white diffuse light and the given ambient.
inline test_support::map_files::RswLayout lit_world(std::array<float, 3> ambient = {0.3F, 0.3F,
                                                                                    0.3F}) {
  test_support::map_files::RswLayout l;
  l.fourth = "map.src";
  l.water_level = 0;
  l.waves = test_support::map_files::RswLayout::Waves{-1, 0, 0, 0};
  l.water_animation = 3;
  l.light = test_support::map_files::RswLayout::Light{0, 0, {1, 1, 1}, ambient};
  l.opacity = 1;
  l.ground = std::array<std::int32_t, 4>{0, 0, 0, 0};
  return l;
}

}  // namespace kelvanor::renderer::testing
