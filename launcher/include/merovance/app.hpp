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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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

  // The count under the bar: "{received} de {size}", or the bytes alone
  // where the size is not known; empty where none is shown. Like the bar, it
  // shows only while a run is under way and after one that ended well: a
  // failed run's last download may have been discarded.
  [[nodiscard]] std::string progress_count() const;

  // "Jogar": starts the client program when it is still the one the run
  // verified; a failure becomes `error`. A second press within half a second
  // of a start (the second click of a double click) starts nothing.
  void play();

  // The keys that move and press the keyboard's focus, as the window hands
  // them on: Tab, Shift+Tab, and Enter or Space.
  enum class Key : std::uint8_t { kNext, kPrevious, kPress };
  // A key for the next frame: `kNext` and `kPrevious` move the focus along
  // the buttons shown (from none to the first or the last, and round), drawn
  // as a frame around the focused one; `kPress` presses it.
  void key(Key key);

  UiReceiver receiver;
  UiSender sender;
  std::string status = "Preparando atualização…";
  std::string current_file;
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
  std::optional<std::string> version;
  std::optional<std::filesystem::path> client_path;
  std::optional<std::string> error;
  // What the run that ended well said of the game folder, shown where an
  // error would be (its disk lets others hold the launcher's lock).
  std::optional<std::string> notice;
  bool busy = false;

 private:
  enum class Button : std::uint8_t { kNone, kPlay, kRetry };

  LauncherApp(Worker worker, std::pair<UiSender, UiReceiver> queue);
  void apply(UiMessage message);
  void draw();
  // The button row; `row` holds the buttons shown, left to right.
  void draw_buttons(std::span<const Button> row);
  // Applies the keys waiting to the buttons of `row`; the button pressed.
  Button apply_keys(std::span<const Button> row);
  // The error, or else the notice; none when neither is shown.
  [[nodiscard]] const std::string* message() const {
    if (error) return &*error;
    return notice ? &*notice : nullptr;
  }
  void draw_error(float room);
  // How much of the spaces between the panel's parts the window has room
  // for beside the error, from 1 (all) down to 0 (none).
  float spaces_scale();
  // Splits `error` into the lines it wraps to at `width`; the line count.
  std::size_t wrap_error(float width);

  Worker worker_;
  // What "Jogar" checks again before it starts the client.
  UiMessage::Finished verified_;
  std::chrono::steady_clock::time_point play_ready_at_{};
  std::vector<Key> keys_;
  Button focused_ = Button::kNone;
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
