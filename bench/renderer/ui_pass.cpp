// The CPU side of the interface pass for a busy in-game screen: 2,000 draw
// calls of one quad each resolved to commands and gathered into the shared
// vertex and index lists, which the pass keeps from frame to frame.
#include <kelvanor/renderer/ui_renderer.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace gpu = kelvanor::renderer::gpu;
namespace texture_ref = kelvanor::ui_core::texture_ref;

void BM_UiPassTwoThousandQuads(benchmark::State& state) {
  const gpu::BindGroup atlas(gpu::BindGroupLayout{"texture", {}}, "font_atlas", {}, {});
  const gpu::BindGroup white(gpu::BindGroupLayout{"texture", {}}, "ui_white", {}, {});
  std::vector<kelvanor::ui_core::UiDrawCall> calls(2000);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    auto& call = calls[i];
    const auto x = static_cast<float>(i % 100) * 8.0F;
    const auto y = static_cast<float>(i / 100) * 16.0F;
    call.vertices = {{{x, y}, {0, 0}, {1, 1, 1, 1}},
                     {{x + 8, y}, {1, 0}, {1, 1, 1, 1}},
                     {{x, y + 16}, {0, 1}, {1, 1, 1, 1}},
                     {{x + 8, y + 16}, {1, 1}, {1, 1, 1, 1}}};
    call.indices = {0, 1, 2, 2, 1, 3};
    if (i % 3 == 0) {
      call.texture = texture_ref::White{};
    } else if (i % 3 == 1) {
      call.texture = texture_ref::FontAtlas{};
    } else {
      call.texture = texture_ref::Path{"item" + std::to_string(i % 50) + ".bmp"};
    }
  }
  // Without a cache every name resolves to white, the same work as a miss.
  const kelvanor::renderer::UiTextureSources set{&atlas, &white, nullptr, {}};
  // The pass keeps its gathered lists from frame to frame, as here.
  kelvanor::renderer::ui_renderer::Concatenated batch;
  std::vector<kelvanor::renderer::UiDrawCommand> commands;
  for (auto _ : state) {
    kelvanor::renderer::ui_renderer::to_draw_commands(calls, set, commands);
    kelvanor::renderer::ui_renderer::concatenate(commands, batch);
    benchmark::DoNotOptimize(batch);
  }
}
BENCHMARK(BM_UiPassTwoThousandQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
