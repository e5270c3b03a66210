// A game archive of real size for the client benchmarks, written by the
// project's own writers into a temporary folder: filler entries of
// incompressible bytes up to the size asked for, plus whatever files the
// benchmark adds. Benchmark-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/map_writers.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include "../../client/tests/support/map_archive.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace kelvanor::bench {

using ArchiveFiles = std::map<std::string, std::vector<std::uint8_t>>;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvanor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(EXIT_FAILURE);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes `files` and filler entries ("data/filler/NNNN.bin", 256 KiB each)
// until the archive holds about `total_bytes`; exits on a write failure.
inline void write_bench_archive(const std::filesystem::path& path, const ArchiveFiles& files,
                                std::uint64_t total_bytes) {
  auto writer = formats::GrfArchive::create(path);
  if (!writer) {
    std::fprintf(stderr, "archive: %s\n", writer.error().to_string().c_str());
    std::exit(EXIT_FAILURE);
  }
  std::uint64_t written = 0;
  for (const auto& [name, bytes] : files) {
    if (!writer->add_file(name, bytes)) std::exit(EXIT_FAILURE);
    written += bytes.size();
  }
  constexpr std::size_t kFiller = 256 * 1024;
  std::mt19937_64 random(128);
  std::vector<std::uint8_t> filler(kFiller);
  for (int i = 0; written < total_bytes; ++i) {
    for (std::size_t j = 0; j < kFiller; j += 8) {
      const auto v = random();
      for (std::size_t k = 0; k < 8; ++k) filler[j + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    char name[48];
    std::snprintf(name, sizeof name, "data/filler/%05d.bin", i);
    if (!writer->add_file(name, filler)) std::exit(EXIT_FAILURE);
    written += kFiller;
  }
  if (!writer->save()) std::exit(EXIT_FAILURE);
}

// An archive written once into a temporary folder, which is also the
// client's folder (where it keeps its settings and caches).
struct ArchiveFolder {
  TempFolder dir;
  std::filesystem::path archive = dir.path() / "data.grf";
  ArchiveFolder(const ArchiveFiles& files, std::uint64_t total_bytes) {
    write_bench_archive(archive, files, total_bytes);
  }
};

// Creates the client working in `folder`, opens its window (and archive)
// and shows its first frame; without a network.
inline std::unique_ptr<client_core::App> start_client(client::config::Config config,
                                                      const std::filesystem::path& folder,
                                                      client_core::EventLoop& loop) {
  auto app = client_core::App::create(std::move(config), kelvanor::audio::SoundManager::disabled());
  app->screens.config_path = folder / "config.json";
  app->network.body = [](client_core::NetworkStart) {};
  app->resumed(loop);
  app->run_frame(loop);
  return app;
}

// The client started on the folder's archive; nothing when it did not open
// its window or the archive.
inline std::unique_ptr<client_core::App> start_client_on(const ArchiveFolder& folder,
                                                         client_core::EventLoop& loop) {
  auto config = client::config::Config::default_();
  config.grf_paths = {folder.archive.string()};
  auto app = start_client(std::move(config), folder.dir.path(), loop);
  if (loop.error() || !app->assets.archive) return nullptr;
  return app;
}

// A textured box, as a static model of version 1.5.
inline std::vector<std::uint8_t> box_model(const std::string& texture, float size) {
  namespace rsm = formats::rsm;
  rsm::RsmFile f;
  f.version_major = 1;
  f.version_minor = 5;
  f.shade_type = 1;
  f.alpha = 255;
  f.textures = {texture};
  f.root_node_names = {"box"};
  rsm::RsmNode n;
  n.name = "box";
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.first_translation = formats::Vec3{};
  n.rotation_angle = 0.0F;
  n.rotation_axis = formats::Vec3{};
  n.scale = formats::Vec3{1, 1, 1};
  n.texture_ids = {0};
  for (int i = 0; i < 8; ++i) {
    n.vertices.push_back({(i & 1) != 0 ? size : -size, (i & 2) != 0 ? -2 * size : 0.0F,
                          (i & 4) != 0 ? size : -size});
  }
  n.texture_vertices = {rsm::TexVertex{0xFFFFFFFFU, 0, 0}, rsm::TexVertex{0xFFFFFFFFU, 1, 0},
                        rsm::TexVertex{0xFFFFFFFFU, 0, 1}, rsm::TexVertex{0xFFFFFFFFU, 1, 1}};
  constexpr std::array<std::array<std::uint16_t, 4>, 6> kSides{
      {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}}};
  for (const auto& q : kSides) {
    n.faces.push_back(rsm::RsmFace{{q[0], q[1], q[2]}, {0, 1, 2}, 0, 0, 0, 0, {}});
    n.faces.push_back(rsm::RsmFace{{q[1], q[3], q[2]}, {1, 3, 2}, 0, 0, 0, 0, {}});
  }
  f.nodes = {n};
  constexpr test_support::RsmLayout kV15{1,    5,    true,  false, true,  false,
                                         true, true, false, false, false, false};
  return test_support::write_rsm(kV15, f);
}

// The files of map `name` of `side` × `side` cells (cell size 10): one top
// surface with its own lightmap per cell over 16 ground textures, a gently
// rolling ground, the altitude grid (all walkable), and `models` placements
// of 50 box models with textures of their own.
inline void add_big_map(ArchiveFiles& files, const std::string& name, int side, int models) {
  namespace mf = test_support::map_files;
  constexpr int kGroundTextures = 16;
  constexpr int kModelFiles = 50;
  mf::GndLayout g;
  g.width = g.height = side;
  g.zoom = 10;
  for (int t = 0; t < kGroundTextures; ++t) {
    const std::string file = "bench/ground" + std::to_string(t) + ".bmp";
    g.textures.push_back(file);
    files["data/texture/" + file] = client_core::testing::solid_bmp(
        128, 128, {static_cast<std::uint8_t>(60 + 10 * t), 120, 80});
  }
  const int cells = side * side;
  // Surfaces name their lightmap in 16 bits.
  const int lightmaps = std::min(cells, 32767);
  g.lightmap_count = lightmaps;
  g.lightmap_bytes.reserve(static_cast<std::size_t>(lightmaps) * 256);
  for (int i = 0; i < lightmaps; ++i) {
    for (int k = 0; k < 64; ++k)
      g.lightmap_bytes.push_back(static_cast<std::uint8_t>(200 + k % 50));
    for (int k = 0; k < 192; ++k)
      g.lightmap_bytes.push_back(static_cast<std::uint8_t>((i + k) % 256));
  }
  g.surfaces.reserve(static_cast<std::size_t>(cells));
  g.cells.reserve(static_cast<std::size_t>(cells));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int i = y * side + x;
      g.surfaces.push_back(mf::GndSurfaceLayout{{0, 1, 0, 1},
                                                {0, 0, 1, 1},
                                                static_cast<std::int16_t>(i % kGroundTextures),
                                                static_cast<std::int16_t>(i % lightmaps),
                                                {255, 255, 255, 255}});
      const auto h = [&](int cx, int cy) {
        return static_cast<float>(((cx * 7 + cy * 13) % 11) - 5);
      };
      g.cells.push_back(
          mf::GndCellLayout{{h(x, y), h(x + 1, y), h(x, y + 1), h(x + 1, y + 1)}, i, -1, -1});
    }
  }
  files["data/" + name + ".gnd"] = mf::write_gnd(g);

  auto gat = mf::write_gat_header(side * 2, side * 2);
  for (int i = 0; i < side * side * 4; ++i) mf::write_gat_cell(gat, {{0, 0, 0, 0}, 0});
  files["data/" + name + ".gat"] = gat.take();

  for (int m = 0; m < kModelFiles; ++m) {
    const std::string texture = "bench/model" + std::to_string(m) + ".bmp";
    files["data/texture/" + texture] =
        client_core::testing::solid_bmp(128, 128, {120, static_cast<std::uint8_t>(40 + 4 * m), 60});
    files["data/model/bench/box" + std::to_string(m) + ".rsm"] =
        box_model(texture, 5.0F + static_cast<float>(m % 10));
  }
  auto l = mf::full_rsw_layout();
  l.light->longitude = 45;
  l.light->latitude = 45;
  const float half = static_cast<float>(side) * 5.0F;
  for (int m = 0; m < models; ++m) {
    mf::RswModelLayout model;
    model.details = mf::RswModelLayout::Details{"model" + std::to_string(m), 0, 1.0F, 0};
    model.file_name = "bench\\box" + std::to_string(m % kModelFiles) + ".rsm";
    model.node_name = "box";
    const float x = static_cast<float>((m * 37) % side) * 10.0F - half;
    const float z = static_cast<float>((m * 91) % side) * 10.0F - half;
    model.position = {x, 0, z};
    model.rotation = {0, static_cast<float>(m % 360), 0};
    model.scale = {1, 1, 1};
    l.objects.emplace_back(model);
  }
  files["data/" + name + ".rsw"] = mf::write_rsw(l).bytes;
}

}  // namespace kelvanor::bench
