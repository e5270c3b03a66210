// One in-game interface frame must stay well inside a 16.7 ms redraw: placing
// 40 windows and asking for the pointer 20 times in each, after the stacking
// order and the hovered window, should take at most 0.3 ms.
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <benchmark/benchmark.h>

namespace {

namespace ui = kelvanor::ui_core;

void FortyWindows(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas font;
  ui::StateCache cache;
  const ui::WindowPositions saved;
  ui::UiContext ctx(1280, 1024);
  ctx.handle_event(ui::event::PointerMoved{400, 300});
  bool any = false;
  for (auto _ : state) {
    ui::UiFrame frame(ctx, font, cache, 0.0F, true, std::nullopt, saved);
    const auto order = frame.get_z_order();
    frame.compute_hovered_window(order);
    for (ui::WidgetId id = 100; id < 140; ++id) {
      const auto offset = static_cast<float>(id - 100) * 20.0F;
      const ui::Rect r = frame.window_at(id, 300, 200, 20, offset, offset);
      for (int widget = 0; widget < 20; ++widget) {
        const ui::Rect button{r.x + 10, r.y + 25 + static_cast<float>(widget) * 8, 80, 8};
        any |= frame.pointer_available() && button.contains(ctx.pointer);
      }
    }
    auto out = std::move(frame).finish();
    benchmark::DoNotOptimize(out.draw_calls.data());
    ctx.end_frame();
  }
  benchmark::DoNotOptimize(any);
}
BENCHMARK(FortyWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
