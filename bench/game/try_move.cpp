// The game's path questions copy the map's walkability into a word grid on
// every call; a walk toward a target in range may search up to nine goals.
#include <kelvanor/game/path.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;

GatFile make_map() {
  GatFile gat;
  gat.width = 400;
  gat.height = 400;
  GatCell cell;
  cell.flags = GatCell::kWalkable;
  gat.cells.assign(400 * 400, cell);
  return gat;
}

void TryMoveToShortWalk(benchmark::State& state) {
  const auto gat = make_map();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvanor::game::path::try_move_to(gat, 100, 100, 115, 108));
  }
}
BENCHMARK(TryMoveToShortWalk)->Unit(benchmark::kMicrosecond);

// The goal and its neighbours lie in a walled pocket: nine searches, each
// flooding until the expansion cap stops it.
void TryMoveToRangeAllNineFail(benchmark::State& state) {
  auto gat = make_map();
  for (int y = 206; y <= 214; ++y) {
    for (int x = 186; x <= 194; ++x) {
      if (x == 186 || x == 194 || y == 206 || y == 214) {
        gat.cells[static_cast<std::size_t>(x + y * 400)].flags = 0;
      }
    }
  }
  if (kelvanor::game::path::try_move_to_range(gat, 150, 210, 200, 210, 10)) {
    state.SkipWithError("the pocket was expected to be out of reach");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvanor::game::path::try_move_to_range(gat, 150, 210, 200, 210, 10));
  }
}
BENCHMARK(TryMoveToRangeAllNineFail)->Unit(benchmark::kMicrosecond);

}  // namespace
