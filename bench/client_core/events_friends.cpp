// One drain of 100,000 acceptances of new friends that nobody asked for, as
// a zone could send them: the friend list stops at its bound (2,047) and
// each acceptance is found or refused through the list's index, so the
// drain takes the frame thread well under a second (goal: under 250 ms)
// and the list's memory stays at the bound (the "friends" counter).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/social.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::client_core::NetworkCommand;
namespace ev = kelvanor::game::event;

void BM_UnaskedAcceptancesOfNewFriends(benchmark::State& bench) {
  const auto acceptances = static_cast<std::uint32_t>(bench.range(0));
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  app->game.game_state.session.screen = kelvanor::client_core::screen::kInGame;
  auto [command_tx, command_rx] = kelvanor::common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = kelvanor::common::make_channel<GameEvent>();
  app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  EventLoop loop;
  auto& friends = app->game.game_state.friends;
  for (auto _ : bench) {
    bench.PauseTiming();
    friends.clear();
    for (std::uint32_t i = 0; i < acceptances; ++i) {
      (void)event_tx.send(
          GameEvent::make(ev::FriendAdded{"P" + std::to_string(i), 3'000'000 + i, 150'000 + i, 0}));
    }
    bench.ResumeTiming();
    app->handle_game_events(loop);
    benchmark::ClobberMemory();
  }
  bench.counters["friends"] = static_cast<double>(friends.friends().size());
  bench.SetItemsProcessed(bench.iterations() * acceptances);
}
BENCHMARK(BM_UnaskedAcceptancesOfNewFriends)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
