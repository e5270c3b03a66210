// One drain of 200 units appearing and 200 walking 10 cells on a 100 × 100
// walkable map, headless (goal: under 1 ms, half the 2 ms frame at 200
// units). And one of 10,000 units, a map's most, with consecutive ids
// (arg 0) and with ids that are multiples of 10,273 (arg 1), the bucket
// count a map of 10,000 integer keys settles on: what a server picks to put
// every unit in one bucket of a hash that leaves ids as they are. The unit
// maps hash with the seeded hasher, so both take about the same time (goal:
// the chosen ids within twice the consecutive ones).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/world.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::client_core::NetworkCommand;
namespace ev = kelvanor::game::event;

struct Cell {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

// Each drain: `units` units appear, unit i with id 100000 + i * `stride` on
// `cell_of(i)`, then each walks 10 cells down a walkable map of the given
// size.
template <class CellOf>
void appear_and_walk(benchmark::State& bench, std::uint32_t units, std::uint16_t width,
                     std::uint16_t height, std::uint32_t stride, CellOf cell_of) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  kelvanor::formats::gat::GatFile grid;
  grid.width = width;
  grid.height = height;
  grid.cells.resize(static_cast<std::size_t>(width) * height);
  for (auto& cell : grid.cells) cell.flags = kelvanor::formats::gat::GatCell::kWalkable;
  app->game.game_state.session.walk_grid = grid;
  // The units' messages act in game, and come as the network hands them on.
  app->game.game_state.session.screen = kelvanor::client_core::screen::kInGame;
  auto [command_tx, command_rx] = kelvanor::common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = kelvanor::common::make_channel<GameEvent>();
  app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  EventLoop loop;
  for (auto _ : bench) {
    bench.PauseTiming();
    app->game.game_state.world.entities.clear();
    for (std::uint32_t i = 0; i < units; ++i) {
      const Cell at = cell_of(i);
      ev::EntityAppearance a;
      a.gid = 100000 + i * stride;
      a.aid = a.gid;
      a.job = 1002;
      a.speed = 150;
      a.x = at.x;
      a.y = at.y;
      a.is_new = true;
      (void)event_tx.send(GameEvent::make(ev::UnitAppeared{a}));
    }
    for (std::uint32_t i = 0; i < units; ++i) {
      const Cell at = cell_of(i);
      (void)event_tx.send(GameEvent::make(ev::UnitMoved{100000 + i * stride, 0, at.x, at.y, at.x,
                                                        static_cast<std::uint16_t>(at.y + 10)}));
    }
    bench.ResumeTiming();
    app->handle_game_events(loop);
    benchmark::ClobberMemory();
  }
  bench.counters["units"] = static_cast<double>(app->game.game_state.world.entities.iter().size());
  bench.SetItemsProcessed(bench.iterations() * units);
}

void BM_AppearAndWalkTwoHundredUnits(benchmark::State& bench) {
  appear_and_walk(bench, 200, 100, 100, 1, [](std::uint32_t i) {
    return Cell{static_cast<std::uint16_t>(5 + i % 80),
                static_cast<std::uint16_t>(5 + i / 80 * 10)};
  });
}
BENCHMARK(BM_AppearAndWalkTwoHundredUnits);

void BM_AppearAndWalkTenThousandUnits(benchmark::State& bench) {
  constexpr std::uint32_t kOneBucketStride = 10'273;
  appear_and_walk(
      bench, 10'000, 100, 120, bench.range(0) == 1 ? kOneBucketStride : 1, [](std::uint32_t i) {
        return Cell{static_cast<std::uint16_t>(i % 100), static_cast<std::uint16_t>(i / 100)};
      });
}
BENCHMARK(BM_AppearAndWalkTenThousandUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
