// Valid map files for the seeds of the targets that read them: altitude
// grids (GAT), grounds (GND) of the wide and narrow cell forms, and worlds
// (RSW) of several versions, all small.
#pragma once

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::fuzz {

namespace map_files = test_support::map_files;

inline Bytes gat_seed(std::int32_t width, std::int32_t height, std::uint8_t minor = 2) {
  auto w = map_files::write_gat_header(width, height, 1, minor);
  for (std::int32_t i = 0; i < width * height; ++i) {
    const float h = static_cast<float>(i % 5);
    map_files::write_gat_cell(w, {{h, h + 1, h, h - 1}, static_cast<std::uint32_t>(i % 7)});
  }
  return w.take();
}

inline Bytes gnd_seed(std::int32_t width, std::int32_t height, bool wide_cells = true,
                      std::uint8_t minor = 7) {
  map_files::GndLayout g;
  g.minor = minor;
  g.width = width;
  g.height = height;
  g.textures = {"ground\\grass.bmp", "ground\\stone.bmp"};
  g.lightmap_count = 1;
  g.lightmap_bytes.assign(8 * 8 * 4, 0x80);
  g.surfaces.push_back({{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}});
  g.surfaces.push_back({{0, 1, 0, 1}, {0, 0, 1, 1}, 1, 0, {128, 128, 128, 255}});
  for (std::int32_t i = 0; i < width * height; ++i) {
    const float h = static_cast<float>(i % 3);
    g.cells.push_back({{h, h, h + 1, h + 1}, 0, i % 2 == 0 ? 1 : -1, -1});
  }
  g.wide_cells = wide_cells;
  return map_files::write_gnd(g);
}

inline void gat_tokens(Seeds& seeds) {
  seeds.token("GRAT");
  seeds.token(Bytes{'G', 'R', 'A', 'T', 1, 2});
  for (std::uint32_t type = 0; type <= 6; ++type) seeds.le32(type);
}

inline void gnd_tokens(Seeds& seeds) {
  seeds.token("GRGN");
  seeds.token(Bytes{'G', 'R', 'G', 'N', 1, 7});
  seeds.token(Bytes{'G', 'R', 'G', 'N', 1, 6});
  seeds.le32(80);  // the texture names' length
  seeds.le32(8);   // the lightmaps' side
  seeds.le32(0xFFFFFFFF);
}

// Grounds of two sizes, of the wide and the narrow cell form.
inline void gnd_seeds(Seeds& seeds) {
  seeds.input("2x2", gnd_seed(2, 2));
  seeds.input("4x3", gnd_seed(4, 3));
  seeds.input("narrow-cells", gnd_seed(2, 2, false, 6));
  gnd_tokens(seeds);
}

}  // namespace kelvanor::fuzz
