// One frame's build of all forty registry windows with every window closed,
// the normal case of the in-game assembly (goal: at most 20 µs of the 2 ms
// frame).
#include <kelvanor/client_core/ui/registry.hpp>
#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

namespace {

namespace ui = kelvanor::client_core::ui;
namespace ui_core = kelvanor::ui_core;

void BM_DispatchEveryClosedRegistryWindow(benchmark::State& bench) {
  kelvanor::test_support::GameRecords records;
  kelvanor::test_support::FakeFontAtlas font;
  ui_core::StateCache cache;
  ui_core::WindowPositions saved;
  ui_core::UiContext ctx(800, 600);
  ui::Windows windows;
  windows.chat.pending_size = 0;
  const auto data = records.data();
  std::vector<kelvanor::game::event::GameEvent> intents;
  // Closed windows leave the frame as it is, so one frame serves every run.
  ui_core::UiFrame frame(ctx, font, cache, 1.0F, false, std::nullopt, saved);
  for (auto _ : bench) {
    for (const auto& entry : ui::REGISTRY) {
      ui::in_game::dispatch_window(windows, entry.id, frame, data, intents);
    }
    benchmark::DoNotOptimize(intents.data());
  }
}
BENCHMARK(BM_DispatchEveryClosedRegistryWindow);

}  // namespace
