#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sdl_loop.hpp>

#include <kelvanor/client_core/sdl_input.hpp>

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace kelvanor::client_core {

tl::expected<EventSystem, std::string> EventSystem::start() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return tl::make_unexpected(std::string("Failed to start the event loop: ") + SDL_GetError());
  }
  EventSystem system;
  system.started_ = true;
  return system;
}

EventSystem::~EventSystem() {
  if (started_) SDL_Quit();
}

namespace {

// Milliseconds from now until `when`, rounded up so that the loop never
// wakes before the instant; 0 when it has passed.
int timeout_ms(std::chrono::steady_clock::time_point when) {
  const auto left = when - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, 1000));
}

void dispatch(App& app, EventLoop& loop, const SDL_Event& event) {
  for (const auto& translated : translate_sdl_event(event)) {
    if (loop.exiting()) return;
    app.window_event(loop, translated);
  }
}

}  // namespace

void run_event_loop(App& app, EventLoop& loop) {
  app.resumed(loop);
  SDL_Event event;
  while (!loop.exiting()) {
    while (!loop.exiting() && SDL_PollEvent(&event) != 0) dispatch(app, loop, event);
    if (loop.exiting()) break;
    app.about_to_wait(loop);
    if (app.view.redraw_requested) app.window_event(loop, window_event::RedrawRequested{});
    if (loop.exiting()) break;
    const auto when = loop.wait_until().value_or(std::chrono::steady_clock::now());
    if (SDL_WaitEventTimeout(&event, timeout_ms(when)) != 0) dispatch(app, loop, event);
  }
}

}  // namespace kelvanor::client_core
