// Building the walkable and water overlay of a 400 × 400 altitude grid.
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/renderer/grid_selector.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;

void BM_BuildGridMesh400(benchmark::State& state) {
  GatFile gat;
  gat.width = gat.height = 400;
  gat.cells.resize(400 * 400);
  for (std::size_t i = 0; i < gat.cells.size(); ++i) {
    // Mostly walkable, some water, some blocked.
    gat.cells[i].flags = i % 7 == 0 ? GatCell::kWater : (i % 5 == 0 ? 0 : GatCell::kWalkable);
  }
  for (auto _ : state) {
    auto mesh = kelvanor::renderer::grid_selector::build_grid_mesh(gat, 200, 200, 10.0F);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}
BENCHMARK(BM_BuildGridMesh400);

}  // namespace
