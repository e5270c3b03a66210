// One drain of 1,000 data-less events through the dispatch table: the part
// of the frame that routes what the servers said (goal: well under 50 µs,
// never a visible part of the 2 ms frame at 200 units).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::client_core::NetworkCommand;
using kelvanor::game::event::GameEventKind;

void BM_DrainThousandEvents(benchmark::State& bench) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  auto [command_tx, command_rx] = kelvanor::common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = kelvanor::common::make_channel<GameEvent>();
  app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  EventLoop loop;
  // A data-less kind: the cost is the channel, the table lookup and the
  // release.
  for (auto _ : bench) {
    for (int i = 0; i < 1000; ++i) {
      (void)event_tx.send(GameEvent::from_kind(static_cast<GameEventKind>(27)));
    }
    app->handle_game_events(loop);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrainThousandEvents);

}  // namespace
