// The renderer of a renderer benchmark: a hidden window with every renderer
// of the frame. Needs a display (run under xvfb-run on a machine without
// one).
#pragma once

#include <kelvanor/renderer/renderer.hpp>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelvanor::bench {

// Null, with the benchmark skipped and the reason given, when there is no
// display or GL.
inline std::unique_ptr<renderer::Renderer> open_bench_renderer(benchmark::State& state, int width,
                                                               int height) {
  auto window = renderer::device::create_window({"kelvanor bench", width, height, true, true});
  if (!window) {
    state.SkipWithError(window.error().message.c_str());
    return nullptr;
  }
  auto created = renderer::Renderer::create(*window, 15.0F, 1.0F);
  if (!created) {
    state.SkipWithError(created.error().message.c_str());
    return nullptr;
  }
  return std::move(*created);
}

}  // namespace kelvanor::bench
