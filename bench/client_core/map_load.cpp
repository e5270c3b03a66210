// A map on screen as a player waits for it: from the map entry to the first
// presented frame of the map, on a map of 300 × 300 cells with 500 models
// and their lightmaps in an archive of about 100 MB made by our writers
// (goal: at most 1 s). The first map of a session, and the same map entered
// again, when the renderer has made its pipelines (and the driver compiled
// their shaders) already. Needs a display (run it under xvfb-run on a
// machine without one).
#include <kelvanor/client_core/app.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kelvanor;
using client_core::EventLoop;

const bench::ArchiveFolder& map_folder() {
  static const bench::ArchiveFolder folder = [] {
    bench::ArchiveFiles files;
    bench::add_big_map(files, "bench_town", 300, 500);
    return bench::ArchiveFolder(files, 100ULL << 20);
  }();
  return folder;
}

// The map-change event as the zone server sends it, and the frame that
// shows the map; false when the map did not load.
bool enter_map(client_core::App& app, EventLoop& loop) {
  auto& session = app.game.game_state.session;
  session.screen = client_core::screen::kInGame;
  session.map_loaded = false;
  session.current_map.reset();
  app.handle_map_changed("bench_town.gat", 150, 150);
  app.run_frame(loop);
  return session.map_loaded;
}

void BM_MapLoadToFirstFrame(benchmark::State& state) {
  const auto& folder = map_folder();
  for (auto _ : state) {
    state.PauseTiming();
    EventLoop loop;
    auto app = bench::start_client_on(folder, loop);
    if (!app) {
      state.SkipWithError("the client did not start with the archive");
      return;
    }
    state.ResumeTiming();
    if (!enter_map(*app, loop)) state.SkipWithError("the map did not load");
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapLoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapLoadAgainToFirstFrame(benchmark::State& state) {
  EventLoop loop;
  auto app = bench::start_client_on(map_folder(), loop);
  if (!app) {
    state.SkipWithError("the client did not start with the archive");
    return;
  }
  if (!enter_map(*app, loop)) {
    state.SkipWithError("the map did not load");
    return;
  }
  for (auto _ : state) {
    if (!enter_map(*app, loop)) state.SkipWithError("the map did not load");
  }
}
BENCHMARK(BM_MapLoadAgainToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
