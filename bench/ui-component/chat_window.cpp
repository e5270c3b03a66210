// The chat log is wrapped again every frame it is shown: with the log full
// (100 lines of 100 ASCII characters) at width 550, one build should take
// at most 0.5 ms.
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/test_support/game_records.hpp>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

namespace ui = kelvanor::ui_core;

void ChatWindowBuildFullLog(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas font;
  ui::StateCache cache;
  const ui::WindowPositions saved;
  ui::UiContext ctx(800, 600);
  kelvanor::test_support::GameRecords records;
  kelvanor::ui_component::game::ChatWindow window;
  for (int i = 0; i < 100; ++i) {
    std::string line;
    while (line.size() < 100) line += "word" + std::to_string(i) + ' ';
    line.resize(100);
    window.add_chat(std::move(line));
  }
  ctx.handle_event(ui::event::PointerMoved{100, 450});
  const auto data = records.data();
  for (auto _ : state) {
    ui::UiFrame frame(ctx, font, cache, 0.0F, false, std::nullopt, saved);
    auto events = window.build(frame, data);
    auto out = std::move(frame).finish();
    benchmark::DoNotOptimize(events.data());
    benchmark::DoNotOptimize(out.draw_calls.data());
    ctx.end_frame();
  }
}
BENCHMARK(ChatWindowBuildFullLog)->Unit(benchmark::kMicrosecond);

}  // namespace
