// One run of the per-frame updates over 200 walking units, each with hits
// waiting to land: the share of the frame the world's clockwork takes
// (goal: 0.5 ms on the development machine, a quarter of the frame budget).
#include <kelvanor/client_core/app.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::client_core::App;

void seed(App& app) {
  auto& units = app.game.game_state.world.entities;
  for (std::uint32_t id = 1; id <= 200; ++id) {
    auto unit = kelvanor::game::Entity::new_(id, kelvanor::game::EntityType::Monster, 1002, 0, 0, 0,
                                             0, 0, 0, 0, 0, 10, 10, 0, 150);
    std::vector<kelvanor::game::movement::PathNode> path;
    for (std::uint16_t step = 1; step <= 20; ++step) {
      kelvanor::game::movement::PathNode node;
      node.x = static_cast<std::uint16_t>(10 + step);
      node.y = 10;
      path.push_back(node);
    }
    unit.begin_move(std::move(path), 0.0F);
    for (int hit = 0; hit < 4; ++hit) {
      kelvanor::game::scheduled_hit::ScheduledHit scheduled;
      scheduled.damage = 10;
      scheduled.attacker = 1;
      scheduled.due = 1000.0F;  // waiting, never due during the run
      unit.pending_hits.push(scheduled);
    }
    units.insert(std::move(unit));
  }
  units.set_player_id(1);
}

void BM_GameUpdates200WalkingUnits(benchmark::State& bench) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  seed(*app);
  float t = 0.0F;
  for (auto _ : bench) {
    t += 0.016F;
    if (t > 2.5F) t = 0.0F;  // the walks stay under way
    app->run_game_updates(0.016F, t);
    benchmark::DoNotOptimize(app->game.game_state.world.entities.iter().size());
  }
}
BENCHMARK(BM_GameUpdates200WalkingUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
