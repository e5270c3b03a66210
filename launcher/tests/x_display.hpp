// The window system as a player meets it, for the tests of the launcher's
// window: a private X server (Xvfb) that no other test's window can cover,
// pointer input sent through the XTest extension (events the server treats
// as a real mouse), and a window's pixels read back through the server, as a
// screen capture does. The X headers stay in the source file: their macros
// clash with ordinary names.
//
// Test-only; one object belongs to one thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace merovance::testing {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// Within 1 per channel.
[[nodiscard]] bool near(Rgb a, Rgb b);

// A rectangle in window pixels, from the top-left corner.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  [[nodiscard]] int center_x() const { return x + width / 2; }
  [[nodiscard]] int center_y() const { return y + height / 2; }
  [[nodiscard]] int bottom() const { return y + height; }
};

// A window's pixels, top row first.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  [[nodiscard]] bool empty() const { return pixels.empty(); }
  [[nodiscard]] Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

// The launcher's buttons in a capture, left to right: the regions filled
// with the button colour, as drawn or under the pointer.
[[nodiscard]] std::vector<Rect> find_buttons(const Capture& capture);

// An Xvfb server on a display number it picks itself, ended with the object.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  [[nodiscard]] bool ok() const { return !display_.empty(); }
  // ":N"
  [[nodiscard]] const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The test's own connection to a display, and the top-level window of one
// process on it.
class XDriver {
 public:
  explicit XDriver(const std::string& display);
  ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;

  // Connected, with the XTest extension.
  [[nodiscard]] bool ok() const { return display_ != nullptr && has_xtest_; }

  // The mapped top-level window of process `pid` (by its _NET_WM_PID),
  // looked for again on each call until found; raised and given the focus.
  bool find_window(pid_t pid);

  // Moves the pointer to (x, y) in the window.
  void move_to(int x, int y);
  // Presses and releases the primary button where the pointer is, the two
  // events in one batch.
  void click();
  // Resizes the window, as a window manager does.
  void resize(int width, int height);

  [[nodiscard]] Capture capture() const;

 private:
  void* display_ = nullptr;  // Display*
  bool has_xtest_ = false;
  unsigned long window_ = 0;  // Window
};

}  // namespace merovance::testing
