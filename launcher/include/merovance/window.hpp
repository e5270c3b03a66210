// The launcher's native window: an SDL2 window with an OpenGL 3 context,
// drawn by Dear ImGui, and the loop that runs `LauncherApp` in it.
//
// Owns: `LauncherWindow` (window, GL context, toolkit context, fonts, icon)
// and `run_launcher_window`. Threads: the GUI thread only.
// Failure: creating the window or its GL context fails with an error; the
// program then ends with a failure status.
#pragma once

#include <merovance/app.hpp>
#include <merovance/error.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace merovance {

inline constexpr const char* kWindowTitle = "Merovance Launcher";

// An RGBA image, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The built-in icon decoded to 8-bit RGBA; "ícone inválido" when it does not decode.
[[nodiscard]] Result<Image> decode_icon();

class LauncherWindow {
 public:
  [[nodiscard]] static Result<std::unique_ptr<LauncherWindow>> create();
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;
  ~LauncherWindow();

  // One turn of the loop: waits for input as long as `app` allows (nothing
  // before the first frame, nor right after a frame that handled input),
  // handles what came, then builds and shows a frame. False once the window
  // has been closed.
  bool run_frame(LauncherApp& app);

 private:
  struct Impl;
  explicit LauncherWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The program's loop: creates the window, then the `LauncherApp` that runs
// `worker` (the first run starts before the first frame), and draws until
// the window is closed. The exit status: failure when the window or its GL
// context could not be made.
[[nodiscard]] int run_launcher_window(LauncherApp::Worker worker);

}  // namespace merovance
