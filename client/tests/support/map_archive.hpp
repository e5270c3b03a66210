// A game archive holding small maps, written by our own writers: a flat
// 4 × 4 ground of cell size 10 under one texture of a known colour (or a
// colour per cell and one model), the altitude grid of 8 × 8 walkable cells,
// a world file with white sunlight, and the indoor-map table naming "room"
// indoor. Test-only.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/map_writers.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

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

// A 24-bit bottom-up BMP whose pixel (x, y), counted from the top-left, has
// the colour `colour(x, y)` gives.
template <class Colour>
std::vector<std::uint8_t> drawn_bmp(int width, int height, Colour colour) {
  const int row = (width * 3 + 3) / 4 * 4;
  test_support::FixtureWriter w;
  w.text("BM").u32(static_cast<std::uint32_t>(54 + row * height)).u32(0).u32(54);
  w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0);
  w.u32(static_cast<std::uint32_t>(row * height)).i32(2835).i32(2835).u32(0).u32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::array<std::uint8_t, 3> rgb = colour(x, y);
      w.u8(rgb[2]).u8(rgb[1]).u8(rgb[0]);
    }
    w.zeros(static_cast<std::size_t>(row - width * 3));
  }
  return w.take();
}

// A 24-bit bottom-up BMP of one colour.
inline std::vector<std::uint8_t> solid_bmp(int width, int height, std::array<std::uint8_t, 3> rgb) {
  return drawn_bmp(width, height, [&](int, int) { return rgb; });
}

// The files of map `name` over the ground `g` (its size, textures, surfaces
// and cells), with the altitude grid of its walkable cells (two per ground
// cell each way) and the world's light as given.
inline void add_map_files(ArchiveFiles& files, const std::string& name,
                          test_support::map_files::GndLayout g, std::array<float, 3> diffuse,
                          std::array<float, 3> ambient,
                          std::vector<test_support::map_files::RswObjectLayout> objects = {}) {
  namespace mf = test_support::map_files;
  g.zoom = 10;
  g.lightmap_count = 1;
  g.lightmap_bytes.assign(64, 255);
  g.lightmap_bytes.resize(256, 0);
  files["data/" + name + ".gnd"] = mf::write_gnd(g);

  auto gat = mf::write_gat_header(g.width * 2, g.height * 2);
  for (int i = 0; i < g.width * g.height * 4; ++i) mf::write_gat_cell(gat, {{0, 0, 0, 0}, 0});
  files["data/" + name + ".gat"] = gat.take();

  mf::RswLayout l;
  l.fourth = "map.src";
  l.water_level = 0;
  l.waves = mf::RswLayout::Waves{-1, 0, 0, 0};
  l.water_animation = 3;
  l.light = mf::RswLayout::Light{0, 0, diffuse, ambient};
  l.opacity = 1;
  l.ground = std::array<std::int32_t, 4>{0, 0, 0, 0};
  l.objects = std::move(objects);
  files["data/" + name + ".rsw"] = mf::write_rsw(l).bytes;
}

// The files of map `name`: a flat 4 × 4 ground under "ground.bmp", with the
// world's light and objects as given.
inline void add_map(ArchiveFiles& files, const std::string& name,
                    std::array<float, 3> diffuse = {1, 1, 1},
                    std::array<float, 3> ambient = {0.3F, 0.3F, 0.3F},
                    std::vector<test_support::map_files::RswObjectLayout> objects = {}) {
  namespace mf = test_support::map_files;
  mf::GndLayout g;
  g.width = g.height = 4;
  g.textures = {"ground.bmp"};
  g.surfaces = {mf::GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}}};
  g.cells.assign(16, mf::GndCellLayout{{0, 0, 0, 0}, 0, -1, -1});
  add_map_files(files, name, std::move(g), diffuse, ambient, std::move(objects));
}

// The colour of ground cell (x, y) of a patchwork map: every cell its own,
// each channel far from the others' and from the clear colour.
inline std::array<std::uint8_t, 3> patch_color(int x, int y) {
  return {static_cast<std::uint8_t>(40 + 60 * x), static_cast<std::uint8_t>(40 + 60 * y), 160};
}
// The texture colour of the patchwork map's one model.
inline constexpr std::array<std::uint8_t, 3> kModelColor{230, 40, 200};

// Map `name` whose 4 × 4 ground cells each lie under a texture of their own
// colour (`patch_color`), in white sunlight, with one static model: a flat
// triangle 8 units wide lying 1 unit above the far right of the ground, lit
// at half its texture's colour. Its files are added too.
inline void add_patchwork_map(ArchiveFiles& files, const std::string& name) {
  namespace mf = test_support::map_files;
  mf::GndLayout g;
  g.width = g.height = 4;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::string texture = "patch_" + std::to_string(x) + "_" + std::to_string(y) + ".bmp";
      files["data/texture/" + texture] = solid_bmp(8, 8, patch_color(x, y));
      const auto id = static_cast<std::int16_t>(g.textures.size());
      g.textures.push_back(texture);
      g.surfaces.push_back({{0, 1, 0, 1}, {0, 0, 1, 1}, id, 0, {255, 255, 255, 255}});
      g.cells.push_back({{0, 0, 0, 0}, id, -1, -1});
    }
  }
  files["data/texture/model.bmp"] = solid_bmp(8, 8, kModelColor);
  files["data\\model\\tri.rsm"] = test_support::write_rsm(
      test_support::kRsmV15, test_support::flat_triangle_model("model.bmp"));
  mf::RswModelLayout model;
  model.details = mf::RswModelLayout::Details{"tri", 0, 1.0F, 0};
  model.file_name = "tri.rsm";
  // Positions count from the middle of the map.
  model.position = {11, -1, 11};
  model.scale = {4, 4, 4};
  add_map_files(files, name, std::move(g), {1, 1, 1}, {0.3F, 0.3F, 0.3F}, {model});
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
