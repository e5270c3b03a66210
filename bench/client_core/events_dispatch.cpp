// One drain of 1,000 data-less events through the dispatch table: the part
// of the frame that routes what the servers said (goal: well under 50 µs,
// never a visible part of the 2 ms frame at 200 units).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::game::event::GameEventKind;

void BM_DrainThousandEvents(benchmark::State& bench) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  EventLoop loop;
  // A data-less kind: the cost is the table lookup and the release.
  for (auto _ : bench) {
    for (int i = 0; i < 1000; ++i) {
      app->dispatch_game_event(loop, GameEvent::from_kind(static_cast<GameEventKind>(27)));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrainThousandEvents);

}  // namespace
