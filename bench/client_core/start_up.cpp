// Start-up as a player waits for it: from creating the `App` to the first
// presented frame of the login screen, without an archive and with an
// archive of about 100 MB made by our writers (goal: at most 0.5 s). With
// the archive, "cold" starts without the font atlas cache file (the first
// start of a new install), "warm" with the file the previous start wrote.
// Needs a display (run it under xvfb-run on a machine without one).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kelvanor;
using client_core::App;
using client_core::EventLoop;

const bench::ArchiveFolder& folder() {
  static const bench::ArchiveFolder f({}, 100ULL << 20);
  return f;
}

client::config::Config config_for(bool with_archive) {
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  if (with_archive) config.grf_paths.push_back(folder().archive.string());
  return config;
}

// The App is returned so that its shutdown stays out of the measured time.
std::unique_ptr<App> start(client::config::Config config, EventLoop& loop) {
  return bench::start_client(std::move(config), folder().dir.path(), loop);
}

void start_up(benchmark::State& state, bool with_archive, bool warm) {
  const auto cache = folder().dir.path() / renderer::font_atlas_cache::kFileName;
  if (warm) {
    EventLoop loop;
    (void)start(config_for(with_archive), loop);
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) std::filesystem::remove(cache);
    auto config = config_for(with_archive);
    EventLoop loop;
    state.ResumeTiming();

    auto app = start(std::move(config), loop);

    state.PauseTiming();
    if (loop.error()) state.SkipWithError(loop.error()->c_str());
    app.reset();
    state.ResumeTiming();
  }
}

void BM_StartUpWithoutArchive(benchmark::State& state) { start_up(state, false, false); }
void BM_StartUpWithArchiveCold(benchmark::State& state) { start_up(state, true, false); }
void BM_StartUpWithArchiveWarm(benchmark::State& state) { start_up(state, true, true); }
BENCHMARK(BM_StartUpWithoutArchive)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpWithArchiveCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpWithArchiveWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
