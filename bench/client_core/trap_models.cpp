// Traps on the ground as a server may lay them: 10,000 of one kind (the
// most units in view), whose model file is good, cut in half in the
// archive, cut in half as a loose file, or parses but builds nothing
// (every face names a vertex its node lacks). Two measures a kind: the
// trap-model step of the frame (`App::update_trap_models`) and the whole
// frame (`App::run_frame`) on a small map, with the client-thread CPU time
// of each. Goals: a damaged kind's frame within 1.2 times a good kind's;
// counters `reads` and `parses` per frame show a damaged file read at most
// once a frame for all its traps. `BM_FirstFrameWithGoodTraps` builds
// 10,000 traps of a good kind from nothing each iteration: its file is
// parsed once (`parses` per iteration). Needs a display (run it under
// xvfb-run on a machine without one).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/trap_models.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelvanor;
using client_core::App;
using client_core::EventLoop;

constexpr std::uint32_t kTraps = 10000;
constexpr std::uint16_t kTrapCentre = 2;

enum Kind : int { kGood, kCutInArchive, kCutLoose, kBuildsNothing };

// One trap kind for each case, its file's archive path and its path in the
// loose-file folder.
struct Case {
  std::uint8_t trap_kind;
  const char* path;
  const char* loose;
};
constexpr Case kCases[] = {
    {145, "data\\model\\외부소품\\트랩01.rsm", "model/외부소품/트랩01.rsm"},
    {144, "data\\model\\외부소품\\트랩02.rsm", "model/외부소품/트랩02.rsm"},
    {153, "data\\model\\외부소품\\트랩05.rsm", "model/외부소품/트랩05.rsm"},
    {152, "data\\model\\외부소품\\트랩04.rsm", "model/외부소품/트랩04.rsm"},
};

std::vector<std::uint8_t> hollow_model() {
  namespace rsm = formats::rsm;
  auto bytes = bench::box_model("bench/trap.bmp", 4.0F);
  auto parsed = rsm::RsmFile::parse(bytes);
  if (!parsed) return {};
  for (auto& face : parsed->nodes.at(0).faces) face.vertex_ids = {0, 1, 9};
  constexpr test_support::RsmLayout kV15{1,    5,    true,  false, true,  false,
                                         true, true, false, false, false, false};
  return test_support::write_rsm(kV15, *parsed);
}

// The client on a small map with every case's file in place.
struct TrapScene {
  TrapScene() {
    const auto good = bench::box_model("bench/trap.bmp", 4.0F);
    const std::vector<std::uint8_t> cut(
        good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    bench::ArchiveFiles files = client_core::testing::base_files();
    client_core::testing::add_map(files, "bench_traps");
    files["data/texture/bench/trap.bmp"] = client_core::testing::solid_bmp(16, 16, {90, 60, 30});
    files[kCases[kGood].path] = good;
    files[kCases[kCutInArchive].path] = cut;
    files[kCases[kBuildsNothing].path] = hollow_model();
    folder = std::make_unique<bench::ArchiveFolder>(files, 0);
    const auto loose = folder->dir.path() / "loose" / kCases[kCutLoose].loose;
    std::filesystem::create_directories(loose.parent_path());
    std::ofstream(loose, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));

    auto config = client::config::Config::default_();
    config.grf_paths = {folder->archive.string()};
    config.data_dir = (folder->dir.path() / "loose").string();
    app = bench::start_client(std::move(config), folder->dir.path(), loop);
    if (loop.error() || !app->assets.archive || !app->view.renderer) {
      app.reset();
      return;
    }
    auto& state = app->game.game_state;
    constexpr std::uint32_t kPlayer = 2000000;
    state.world.entities.set_player_id(kPlayer);
    state.world.entities.insert(
        game::Entity::new_player(kPlayer, 0, 1, 1, 0, 0, 0, 0, 0, 0, kTrapCentre, kTrapCentre, 0));
    app->handle_map_changed("bench_traps.gat", kTrapCentre, kTrapCentre);
    state.session.screen = client_core::screen::kInGame;
    if (!state.session.map_loaded) app.reset();
  }
  void lay(std::uint8_t kind) {
    auto& traps = app->game.game_state.world.skill_units;
    for (std::uint32_t id = 1; id <= kTraps; ++id) {
      const auto x = static_cast<std::uint16_t>(id % 4);
      const auto y = static_cast<std::uint16_t>((id / 4) % 4);
      traps.insert_or_assign(
          id, {x, y, kind, {static_cast<float>(x) * 10 + 5, 0, static_cast<float>(y) * 10 + 5}});
    }
  }
  // Neither traps nor their models, nor anything read for them.
  void clear() {
    app->game.game_state.world.skill_units.clear();
    app->update_trap_models();
    app->game.game_state.sprites.trap_models = client_core::TrapModelCache{};
  }
  [[nodiscard]] client_core::TrapModelCache::Counts counts(Kind kind) const {
    return app->game.game_state.sprites.trap_models.counts(kCases[kind].path);
  }

  std::unique_ptr<bench::ArchiveFolder> folder;
  EventLoop loop;
  std::unique_ptr<App> app;
};

TrapScene& scene() {
  static TrapScene made;
  return made;
}

double thread_cpu_seconds() {
  return std::chrono::duration<double>(renderer::gpu::DriverClock::thread_cpu()).count();
}

// The good kind's client-thread CPU a frame, per measure, set against the
// damaged kinds' (counter `vs_good`).
double good_cpu_seconds[2] = {0.0, 0.0};

// `whole_frame`: the frame, or only its trap-model step.
void run_traps(benchmark::State& state, bool whole_frame) {
  auto& s = scene();
  if (!s.app) {
    state.SkipWithError("the client did not start on the map");
    return;
  }
  const auto kind = static_cast<Kind>(state.range(0));
  s.clear();
  s.lay(kCases[kind].trap_kind);
  // Settle: the good kind's models are built, the camera placed.
  for (int i = 0; i < 3; ++i) s.app->run_frame(s.loop);
  const auto before = s.counts(kind);
  std::uint64_t frames = 0;
  double cpu = 0.0;
  for (auto _ : state) {
    const double begun = thread_cpu_seconds();
    if (whole_frame) {
      s.app->run_frame(s.loop);
    } else {
      s.app->update_trap_models();
    }
    cpu += thread_cpu_seconds() - begun;
    ++frames;
  }
  const auto after = s.counts(kind);
  const auto per_frame = [&](double n) {
    return n / static_cast<double>(std::max<std::uint64_t>(frames, 1));
  };
  state.counters["reads"] = per_frame(static_cast<double>(after.reads - before.reads));
  state.counters["parses"] = per_frame(static_cast<double>(after.parses - before.parses));
  state.counters["cpu_us"] = per_frame(cpu * 1e6);
  auto& good = good_cpu_seconds[whole_frame ? 1 : 0];
  if (kind == kGood) good = per_frame(cpu);
  if (kind != kGood && good > 0.0) state.counters["vs_good"] = per_frame(cpu) / good;
  state.counters["models"] =
      static_cast<double>(s.app->view.renderer->has_skill_unit_model(1) ? kTraps : 0);
  s.clear();
}

void BM_TrapModelStep(benchmark::State& state) { run_traps(state, false); }
void BM_TrapFrame(benchmark::State& state) { run_traps(state, true); }

void kinds(benchmark::internal::Benchmark* b) {
  b->ArgName("kind");
  for (int kind = kGood; kind <= kBuildsNothing; ++kind) b->Arg(kind);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TrapModelStep)->Apply(kinds);
BENCHMARK(BM_TrapFrame)->Apply(kinds);

void BM_FirstFrameWithGoodTraps(benchmark::State& state) {
  auto& s = scene();
  if (!s.app) {
    state.SkipWithError("the client did not start on the map");
    return;
  }
  std::uint64_t parses = 0;
  std::uint64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.clear();
    s.lay(kCases[kGood].trap_kind);
    state.ResumeTiming();
    s.app->update_trap_models();
    state.PauseTiming();
    parses += s.counts(kGood).parses;
    ++iterations;
    state.ResumeTiming();
  }
  state.counters["parses"] = static_cast<double>(parses) / static_cast<double>(iterations);
  s.clear();
}
BENCHMARK(BM_FirstFrameWithGoodTraps)->Unit(benchmark::kMillisecond);

}  // namespace
