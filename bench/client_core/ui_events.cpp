// One frame's list of 100 data-less intents through the intent handling:
// table lookup, the row, the release (goal: at most 20 µs of the 2 ms frame).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::game::event::GameEventKind;

void BM_HandleHundredIntents(benchmark::State& bench) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  EventLoop loop;
  // Rows that change state in place or build a request that, without a
  // network thread, is dropped; an index without a row is dropped too.
  constexpr std::array kinds = {GameEventKind::ToggleChatRoomCreate,
                                GameEventKind::CancelCharCreate, GameEventKind::ResurrectHere,
                                GameEventKind::ReturnToSavePoint, GameEventKind::Spare27};
  for (auto _ : bench) {
    std::vector<GameEvent> intents;
    intents.reserve(100);
    for (int i = 0; i < 100; ++i) intents.push_back(GameEvent::from_kind(kinds[i % kinds.size()]));
    app->handle_ui_events(std::move(intents), loop);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HandleHundredIntents);

}  // namespace
