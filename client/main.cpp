// kelvanor-client: wires the client together and runs it.
#include <kelvanor/audio/output.hpp>
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sdl_input.hpp>
#include <kelvanor/client_core/sdl_loop.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main() {
  using namespace kelvanor;
  if (!common::install_logging()) {
    std::fputs("Unable to install global subscriber\n", stderr);
    return EXIT_FAILURE;
  }
  // A write to a closed socket or pipe is an error its caller handles, not
  // the end of the client.
  std::signal(SIGPIPE, SIG_IGN);

  auto config = client::config::Config::load_or_default("config.json");
  const auto& debug = config.debug;
  profiling::debug::init(debug.trace_packet, debug.trace_effects, debug.trace_input,
                         debug.trace_texture_load, debug.trace_sprite_scale);

  auto events = client_core::EventSystem::start();
  if (!events) {
    std::fprintf(stderr, "%s\n", events.error().c_str());
    return EXIT_FAILURE;
  }
  client_core::register_sdl_key_labels();

  client_core::EventLoop loop;
  {
    auto sound = client_core::open_sound_manager(config, *audio::output::sdl_audio_host());
    auto app = client_core::App::create(std::move(config), std::move(sound));
    client_core::run_event_loop(*app, loop);
  }
  if (loop.error()) {
    std::fprintf(stderr, "%s\n", loop.error()->c_str());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
