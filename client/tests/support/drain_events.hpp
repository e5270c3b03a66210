// Runs the frame's event drain against a live network thread until a
// condition holds, for the tests against scripted servers. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace kelvanor::client_core::testing {

// Drains until `done` holds or ten seconds pass; false on the timeout.
inline bool drain_until(App& app, EventLoop& loop, const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    app.handle_game_events(loop);
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

}  // namespace kelvanor::client_core::testing
