// A full session reset (back to character select) with 1,000 units in view,
// their sprites and floor items: the cost the player waits through on a
// return to character select.
#include <kelvanor/client_core/app.hpp>

#include "../../client/src/events/map_exit.hpp"

#include <benchmark/benchmark.h>

namespace {

using kelvanor::client_core::App;

void seed_session(App& app) {
  auto& state = app.game.game_state;
  for (std::uint32_t id = 1; id <= 1000; ++id) {
    state.world.entities.insert(
        kelvanor::game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
    state.sprites.unit_sprites[id] = nullptr;
    state.world.floor_items.insert_or_assign(id, {});
  }
  state.world.entities.set_player_id(1);
}

void BM_FullSessionReset(benchmark::State& bench) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  for (auto _ : bench) {
    bench.PauseTiming();
    seed_session(*app);
    bench.ResumeTiming();
    kelvanor::client_core::events::map_exit::leave_map(
        *app, kelvanor::client_core::events::map_exit::MapExit::kSessionEnd);
    benchmark::DoNotOptimize(app->game.game_state.world.entities.iter().size());
  }
}
BENCHMARK(BM_FullSessionReset);

}  // namespace
