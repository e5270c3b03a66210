// The CPU time of one frame with nothing in it: the per-frame uniform
// writes, the main pass and the two submissions. Part of the frame goal of
// at most 2 ms of client CPU per frame. Needs a display (run it under
// xvfb-run on a machine without one).
#include <kelvanor/renderer/renderer.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
namespace device = kelvanor::renderer::device;
namespace gpu = kelvanor::renderer::gpu;

void BM_EmptyFrame(benchmark::State& state) {
  auto window = device::create_window({"kelvanor bench", 1280, 720, true, true});
  if (!window) {
    state.SkipWithError(window.error().message.c_str());
    return;
  }
  auto renderer = Renderer::create(*window, 15.0F, 1.0F);
  if (!renderer) {
    state.SkipWithError(renderer.error().message.c_str());
    return;
  }
  Renderer& r = **renderer;
  const auto& config = r.device().config();
  for (auto _ : state) {
    r.render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                  config.width, config.height, r.clear_color(), FrameInputs{});
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
