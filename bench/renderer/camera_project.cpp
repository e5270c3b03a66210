// Projecting the points of a frame's overlays and sprites to the screen.
#include <kelvanor/renderer/camera.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::renderer::Camera;
using kelvanor::renderer::Vec3;

void BM_WorldToScreenWithDepth(benchmark::State& state) {
  Camera camera;
  camera.target = {500, 0, 500};
  camera.aspect = 1280.0F / 720.0F;
  std::vector<Vec3> points;
  points.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    points.push_back({400.0F + static_cast<float>(i % 100) * 2.0F, -static_cast<float>(i % 7),
                      400.0F + static_cast<float>(i / 100) * 2.0F});
  }
  for (auto _ : state) {
    int on_screen = 0;
    for (const auto& p : points) {
      if (camera.world_to_screen_with_depth(p.x, p.y, p.z, 1280, 720)) ++on_screen;
    }
    benchmark::DoNotOptimize(on_screen);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_WorldToScreenWithDepth)->Unit(benchmark::kMicrosecond);

}  // namespace
