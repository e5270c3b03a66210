// 1,000 ground texts that appear and go one after another, through event
// handling with the window and renderer: each is composed and uploaded, and
// the letter sheet is read and decoded for the first text only. The sheet is
// a loose file removed once the first text is drawn, so the counter
// `pictured_without_the_file` (texts drawn per run) stays at 1,000 only
// while no text reads it again.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/world.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "bench_archive.hpp"

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::GameEvent;
using kelvanor::client_core::NetworkCommand;
namespace ev = kelvanor::game::event;

constexpr std::uint32_t kTexts = 1000;

void BM_ThousandGroundTextsComeAndGo(benchmark::State& bench) {
  namespace kb = kelvanor::bench;
  const kb::ArchiveFolder folder({}, 0);
  const auto loose = folder.dir.path() / "loose";
  const auto sheet = loose / "texture/effect/alpabet.bmp";
  std::filesystem::create_directories(sheet.parent_path());
  {
    const auto bytes = kelvanor::client_core::testing::solid_bmp(256, 256, {10, 20, 30});
    std::ofstream(sheet, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths = {folder.archive.string()};
  config.data_dir = loose.string();
  EventLoop loop;
  auto app = kb::start_client(std::move(config), folder.dir.path(), loop);
  if (loop.error() || !app->assets.archive || !app->view.renderer) {
    bench.SkipWithError("the client did not open its window and archive");
    return;
  }
  app->game.game_state.session.screen = kelvanor::client_core::screen::kInGame;
  auto [command_tx, command_rx] = kelvanor::common::make_channel<NetworkCommand>();
  auto events = kelvanor::common::make_channel<GameEvent>();
  auto event_tx = std::move(events.first);
  app->network.game_channel.replace(std::move(command_tx), std::move(events.second));
  const auto& written = app->game.game_state.world.graffiti;
  const auto show = [&](std::uint32_t id) {
    (void)event_tx.send(GameEvent::make(ev::GraffitiAppeared{"Oi, tudo bem?", id, 1, 3, 3}));
    app->handle_game_events(loop);
    const bool pictured = written.contains(id) && written.at(id).pictured;
    (void)event_tx.send(GameEvent::make(ev::SkillUnitVanished{id}));
    app->handle_game_events(loop);
    return pictured;
  };
  if (!show(1)) {
    bench.SkipWithError("the first ground text was not drawn");
    return;
  }
  std::filesystem::remove(sheet);

  std::int64_t pictured = 0;
  for (auto _ : bench) {
    for (std::uint32_t id = 2; id < 2 + kTexts; ++id) pictured += show(id) ? 1 : 0;
  }
  bench.counters["pictured_without_the_file"] =
      benchmark::Counter(static_cast<double>(pictured), benchmark::Counter::kAvgIterations);
  bench.SetItemsProcessed(bench.iterations() * kTexts);
}
BENCHMARK(BM_ThousandGroundTextsComeAndGo)->Unit(benchmark::kMillisecond);

}  // namespace
