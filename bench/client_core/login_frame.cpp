// The client's whole frame on the login screen: the screen's interface, the
// empty game steps, composition and the renderer's frame. Part of the frame
// goal of at most 2 ms of client CPU per frame. Needs a display (run it
// under xvfb-run on a machine without one).
#include <kelvanor/client_core/app.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::client_core::App;
using kelvanor::client_core::EventLoop;
using kelvanor::client_core::NetworkStart;

void BM_LoginScreenFrame(benchmark::State& state) {
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, kelvanor::audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  if (loop.error()) {
    state.SkipWithError(loop.error()->c_str());
    return;
  }
  for (auto _ : state) app->run_frame(loop);
}
BENCHMARK(BM_LoginScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
