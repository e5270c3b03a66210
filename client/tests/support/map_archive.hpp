// A game archive holding one small map, written by our own writers: a flat
// 4 × 4 ground of cell size 10 under one texture of a known colour, the
// altitude grid of 8 × 8 walkable cells, a world file with white sunlight,
// and the indoor-map table naming "room" indoor. Test-only.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvanor::client_core::testing {

inline constexpr std::array<std::uint8_t, 3> kGroundColor{200, 100, 50};

using ArchiveFiles = std::map<std::string, std::vector<std::uint8_t>>;

// A 24-bit bottom-up BMP of one colour.
inline std::vector<std::uint8_t> solid_bmp(int width, int height, std::array<std::uint8_t, 3> rgb) {
  const int row = (width * 3 + 3) / 4 * 4;
  test_support::FixtureWriter w;
  w.text("BM").u32(static_cast<std::uint32_t>(54 + row * height)).u32(0).u32(54);
  w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0);
  w.u32(static_cast<std::uint32_t>(row * height)).i32(2835).i32(2835).u32(0).u32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) w.u8(rgb[2]).u8(rgb[1]).u8(rgb[0]);
    w.zeros(static_cast<std::size_t>(row - width * 3));
  }
  return w.take();
}

// The files of map `name`, with the world's light as given.
inline void add_map(ArchiveFiles& files, const std::string& name,
                    std::array<float, 3> diffuse = {1, 1, 1},
                    std::array<float, 3> ambient = {0.3F, 0.3F, 0.3F}) {
  namespace mf = test_support::map_files;
  mf::GndLayout g;
  g.width = g.height = 4;
  g.zoom = 10;
  g.textures = {"ground.bmp"};
  g.lightmap_count = 1;
  g.lightmap_bytes.assign(64, 255);
  g.lightmap_bytes.resize(256, 0);
  g.surfaces = {mf::GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}}};
  g.cells.assign(16, mf::GndCellLayout{{0, 0, 0, 0}, 0, -1, -1});
  files["data/" + name + ".gnd"] = mf::write_gnd(g);

  auto gat = mf::write_gat_header(8, 8);
  for (int i = 0; i < 64; ++i) mf::write_gat_cell(gat, {{0, 0, 0, 0}, 0});
  files["data/" + name + ".gat"] = gat.take();

  mf::RswLayout l;
  l.fourth = "map.src";
  l.water_level = 0;
  l.waves = mf::RswLayout::Waves{-1, 0, 0, 0};
  l.water_animation = 3;
  l.light = mf::RswLayout::Light{0, 0, diffuse, ambient};
  l.opacity = 1;
  l.ground = std::array<std::int32_t, 4>{0, 0, 0, 0};
  files["data/" + name + ".rsw"] = mf::write_rsw(l).bytes;
}

inline ArchiveFiles base_files() {
  ArchiveFiles files;
  files["data/texture/ground.bmp"] = solid_bmp(32, 32, kGroundColor);
  const std::string indoor = "room.rsw#\n";
  files["data/indoorrswtable.txt"] = {indoor.begin(), indoor.end()};
  return files;
}

// Writes the files into an archive at `path` and opens it.
inline std::shared_ptr<const formats::GrfArchive> write_archive(const std::filesystem::path& path,
                                                                const ArchiveFiles& files) {
  {
    auto writer = formats::GrfArchive::create(path);
    EXPECT_TRUE(writer.has_value());
    if (!writer) return nullptr;
    for (const auto& [name, bytes] : files) EXPECT_TRUE(writer->add_file(name, bytes));
    EXPECT_TRUE(writer->save());
  }
  auto opened = formats::GrfArchive::open_layered({path}, std::nullopt);
  EXPECT_TRUE(opened.has_value());
  if (!opened) return nullptr;
  return std::make_shared<const formats::GrfArchive>(std::move(*opened));
}

}  // namespace kelvanor::client_core::testing
