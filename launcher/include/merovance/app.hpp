// The launcher window's state: what the update run reported, what the window
// shows, and its two actions (retry and play).
//
// Owns: `LauncherApp`, `human_size`. Threads: `LauncherApp` belongs to the
// GUI thread alone; it shares only the queue and a stop token with the
// worker of a run, and waits for the worker only when it is destroyed.
// Failure: a failed run or client start is shown in the window as text;
// nothing here ends the program.
#pragma once

#include <merovance/options.hpp>
#include <merovance/ui_message.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace merovance {

// A byte count in powers of 1024: "1023 B", "1.5 KB", "2.0 MB", "1.00 GB".
[[nodiscard]] std::string human_size(std::uint64_t bytes);

class LauncherApp {
 public:
  // The body of an update run's thread; it is handed the thread's stop token
  // (requested when the window closes) and its own sending end.
  using Worker = std::function<void(std::stop_token, UiSender)>;

  // The worker of the real program: `run_update_worker` with `options`.
  [[nodiscard]] static Worker update_worker(UpdateOptions options);

  // The creation step: a new queue, the initial state, and the first run
  // started (before the first frame).
  explicit LauncherApp(Worker worker);

  // Starts a run unless one is under way, on a thread of its own; when it
  // cannot be started, the window shows why. Destroying the app asks the
  // run to stop and waits for it (about a second at most in a transfer).
  void start_update();

  // Applies every waiting message, oldest first.
  void apply_messages();

  // The per-frame call, inside a frame of the GUI toolkit: applies the
  // messages and draws the window.
  void update();

  // How long the loop may wait for input before the next frame: none (0)
  // when a click changed the state while the last frame was drawn, so that
  // the change shows at once; 80 ms while a run is under way, so that the
  // window follows it; without end (-1) when idle.
  [[nodiscard]] int event_wait_ms() const {
    if (redraw_) return 0;
    return busy ? 80 : -1;
  }

  // "Jogar": starts the client program; a failure becomes `error`.
  void play();

  UiReceiver receiver;
  UiSender sender;
  std::string status = "Preparando atualização…";
  std::string current_file;
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
  std::optional<std::string> version;
  std::optional<std::filesystem::path> client_path;
  std::optional<std::string> error;
  bool busy = false;

 private:
  LauncherApp(Worker worker, std::pair<UiSender, UiReceiver> queue);
  void apply(UiMessage message);
  void draw();
  void draw_error(float room);
  // Splits `error` into the lines it wraps to at `width`; the line count.
  std::size_t wrap_error(float width);

  Worker worker_;
  // Set by what changes the state outside the messages (a run started, a
  // failed client start); `redraw_` keeps whether that happened while the
  // last frame was drawn.
  bool changed_ = false;
  bool redraw_ = false;
  // The error's wrapped lines as byte ranges, kept between frames so that a
  // frame allocates nothing.
  std::vector<std::pair<std::size_t, std::size_t>> error_lines_;
  // Last, so that it is stopped and joined before the queue goes.
  std::jthread thread_;
};

}  // namespace merovance
