// The CPU time of one frame with nothing in it: the per-frame uniform
// writes, the main pass and the two submissions. Part of the frame goal of
// at most 2 ms of client CPU per frame. Needs a display (run it under
// xvfb-run on a machine without one).
#include <kelvanor/renderer/renderer.hpp>

#include "bench_renderer.hpp"

#include <benchmark/benchmark.h>

namespace {

using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
namespace gpu = kelvanor::renderer::gpu;

void BM_EmptyFrame(benchmark::State& state) {
  const auto renderer = kelvanor::bench::open_bench_renderer(state, 1280, 720);
  if (!renderer) return;
  Renderer& r = *renderer;
  const auto& config = r.device().config();
  for (auto _ : state) {
    r.render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                  config.width, config.height, r.clear_color(), FrameInputs{});
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
