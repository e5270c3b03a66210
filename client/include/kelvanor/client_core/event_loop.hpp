// What the application asks of the window event loop: when to wake next and
// when to end. The SDL loop (`run_sdl_event_loop`) reads it after every call
// into the `App`.
//
// Threads: main thread only.
// Failure: `fail` ends the loop with an error the program reports.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kelvanor::client_core {

class EventLoop {
 public:
  void set_wait_until(std::chrono::steady_clock::time_point when) { wait_until_ = when; }
  [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> wait_until() const {
    return wait_until_;
  }
  void exit() { exiting_ = true; }
  void fail(std::string message) {
    exiting_ = true;
    error_ = std::move(message);
  }
  [[nodiscard]] bool exiting() const { return exiting_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> wait_until_;
  std::optional<std::string> error_;
  bool exiting_ = false;
};

}  // namespace kelvanor::client_core
