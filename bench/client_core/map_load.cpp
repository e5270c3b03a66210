// A map on screen as a player waits for it: from the map entry to the first
// presented frame of the map, on a map of 300 × 300 cells with 500 models
// and their lightmaps in an archive of about 100 MB made by our writers
// (goal: at most 1 s). Needs a display (run it under xvfb-run on a machine
// without one).
#include <kelvanor/client_core/app.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kelvanor;
using client_core::EventLoop;

bench::ArchiveFiles map_files() {
  bench::ArchiveFiles files;
  bench::add_big_map(files, "bench_town", 300, 500);
  return files;
}

void BM_MapLoadToFirstFrame(benchmark::State& state) {
  const bench::ArchiveFolder folder(map_files(), 100ULL << 20);
  EventLoop loop;
  auto app = bench::start_client_on(folder, loop);
  if (!app) {
    state.SkipWithError("the client did not start with the archive");
    return;
  }
  auto& session = app->game.game_state.session;
  session.screen = client_core::screen::kInGame;
  for (auto _ : state) {
    // The map-change event as the zone server sends it.
    app->handle_map_changed("bench_town.gat", 150, 150);
    app->run_frame(loop);
    state.PauseTiming();
    if (!session.map_loaded) state.SkipWithError("the map did not load");
    session.map_loaded = false;
    session.current_map.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapLoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
