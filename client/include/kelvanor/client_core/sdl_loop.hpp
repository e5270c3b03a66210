// The window event loop over SDL2: SDL's events become the `App`'s window
// events, and between frames the loop sleeps in `SDL_WaitEventTimeout` until
// the instant the `App` asked for. SDL's quit event (an interrupt, the
// session manager) counts as the window's close request.
//
// Threads: main thread only.
// Failure: SDL that cannot start is an error of `EventSystem::start`; the
// loop itself ends with the `EventLoop`'s error when the `App` fails it.
#pragma once

#include <kelvanor/client_core/event_loop.hpp>

#include <tl/expected.hpp>

#include <string>

namespace kelvanor::client_core {

struct App;

// SDL's event and video subsystems for the life of the value.
class EventSystem {
 public:
  [[nodiscard]] static tl::expected<EventSystem, std::string> start();
  EventSystem(EventSystem&& other) noexcept : started_(other.started_) { other.started_ = false; }
  EventSystem& operator=(EventSystem&&) = delete;
  ~EventSystem();

 private:
  EventSystem() = default;
  bool started_ = false;
};

// Runs until the `App` asks the loop to exit.
void run_event_loop(App& app, EventLoop& loop);

}  // namespace kelvanor::client_core
