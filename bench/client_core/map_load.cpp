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
using client_core::App;
using client_core::EventLoop;
using client_core::NetworkStart;

struct Folder {
  bench::TempFolder dir;
  std::filesystem::path archive = dir.path() / "data.grf";
  Folder() {
    bench::ArchiveFiles files;
    bench::add_big_map(files, "bench_town", 300, 500);
    bench::write_bench_archive(archive, files, 100ULL << 20);
  }
};

void BM_MapLoadToFirstFrame(benchmark::State& state) {
  const Folder folder;
  auto config = client::config::Config::default_();
  config.grf_paths = {folder.archive.string()};
  auto app = App::create(std::move(config));
  app->screens.config_path = folder.dir.path() / "config.json";
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  if (loop.error() || !app->assets.archive) {
    state.SkipWithError("the client did not start with the archive");
    return;
  }
  app->run_frame(loop);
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
