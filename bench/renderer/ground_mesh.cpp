// The CPU half of a map load's ground on a 400 × 400 ground: mesh, normals
// and the two lightmap pictures.
#include <kelvanor/renderer/ground.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using kelvanor::formats::gnd::GndCell;
using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::gnd::GndSurface;
namespace ground = kelvanor::renderer::ground;

// Rolling hills with walls along every tenth row and column, eight textures
// and a lightmap per surface, as a large map has.
GndFile hills(std::int32_t side) {
  GndFile gnd;
  gnd.version_major = 1;
  gnd.version_minor = 7;
  gnd.width = gnd.height = side;
  gnd.zoom = 10;
  for (int t = 0; t < 8; ++t) gnd.texture_names.push_back("t" + std::to_string(t) + ".bmp");
  const auto count = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  gnd.lightmaps.resize(30000);
  gnd.surfaces.reserve(count);
  gnd.cubes.reserve(count);
  const auto height = [](std::int32_t x, std::int32_t y) {
    return std::round(20.0F * std::sin(static_cast<float>(x) * 0.1F) *
                      std::cos(static_cast<float>(y) * 0.1F));
  };
  for (std::int32_t y = 0; y < side; ++y) {
    for (std::int32_t x = 0; x < side; ++x) {
      const auto index = static_cast<std::int32_t>(gnd.surfaces.size());
      gnd.surfaces.push_back(GndSurface{{0, 1, 0, 1},
                                        {0, 0, 1, 1},
                                        static_cast<std::int16_t>((x / 16 + y / 16) % 8),
                                        static_cast<std::int16_t>(index % 30000),
                                        {255, 255, 255, 255}});
      const bool wall = x % 10 == 0 || y % 10 == 0;
      gnd.cubes.push_back(
          GndCell{{height(x, y), height(x + 1, y), height(x, y + 1), height(x + 1, y + 1)},
                  index,
                  wall ? index : -1,
                  wall ? index : -1});
    }
  }
  return gnd;
}

void BM_GroundCpu(benchmark::State& state) {
  const auto gnd = hills(400);
  for (auto _ : state) {
    auto mesh = ground::build_ground_mesh(gnd);
    auto cells = ground::pack_cell_lightmap(gnd);
    auto atlas = ground::build_lightmap_atlas(gnd);
    benchmark::DoNotOptimize(mesh);
    benchmark::DoNotOptimize(cells);
    benchmark::DoNotOptimize(atlas);
  }
}
BENCHMARK(BM_GroundCpu)->Unit(benchmark::kMillisecond);

}  // namespace
