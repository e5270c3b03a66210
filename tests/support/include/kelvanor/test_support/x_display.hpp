// The window system as a player meets it, for the tests that drive a real
// window: a private X server (Xvfb) the test owns, so that no other test's
// window can cover it or take its input; input sent through the XTest
// extension (key and button events the server treats as a real keyboard
// and mouse); a window's pixels read back through the server, as a screen
// capture does; and what a window manager does to a window (resizing it,
// asking it to close). The X headers stay in the source file: their macros
// clash with ordinary names.
//
// Test-only (library kelvanor_test_x); one object belongs to one thread.
#pragma once

#include <kelvanor/test_support/image_compare.hpp>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

// A window's pixels, RGBA (alpha always 255), top row first.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] bool empty() const { return rgba.empty(); }
  [[nodiscard]] Rgba at(int x, int y) const { return pixel_at(rgba, width, x, y); }
  // Whether any pixel of the rectangle is within `tolerance` of `color`.
  [[nodiscard]] bool any_in(int x, int y, int w, int h, Rgba color, int tolerance) const;
  // Writes it as a PNG under the test output folder; the file's path.
  std::string save() const { return save_frame(rgba, width, height); }
};

// An Xvfb server on a display number it picks itself, ended with the object.
class PrivateXServer {
 public:
  // Starts the server with one screen of the given size, waiting up to
  // `timeout` for it to accept clients; check `ok()`.
  PrivateXServer(int width, int height, std::chrono::milliseconds timeout);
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
  // looked for again on each call; true once found, and then the window is
  // raised and has the keyboard focus.
  bool find_window(pid_t pid);
  [[nodiscard]] bool has_window() const { return window_ != 0; }
  // The window's inner size.
  [[nodiscard]] std::pair<int, int> window_size() const;

  // Presses and releases the key of a key-symbol name ("Tab", "Return").
  void tap(std::string_view keysym_name);
  // Taps a key while a modifier ("Alt_L", "Control_L") is held.
  void tap_with(std::string_view modifier_keysym, std::string_view keysym_name);
  // Types printable ASCII text, with Shift where the keyboard needs it.
  void type(std::string_view text);
  // Moves the pointer to (x, y) in the window.
  void move_to(int x, int y);
  // Presses and releases button 1 (left) where the pointer is, `count`
  // times in a row, the events in one batch.
  void click(int count = 1);
  // Clicks button 1 once while a modifier ("Control_L", "Alt_L") is held.
  void click_with(std::string_view modifier_keysym);
  // Presses and releases button 3 (right) where the pointer is.
  void right_click();
  // Clicks button 3 once while a modifier ("Alt_L") is held.
  void right_click_with(std::string_view modifier_keysym);
  // Presses (or releases) button 1 alone, for drags.
  void button(bool down);
  // Presses (or releases) button 3 (right) alone, for drags.
  void right_button(bool down);
  // Turns the wheel by `notches` where the pointer is: positive notches
  // up, away from the user (button 4), negative ones down (button 5).
  void wheel(int notches);

  [[nodiscard]] Capture capture() const;
  // The same into `into`, whose storage is kept: a wait that polls the
  // window many times a second allocates nothing after its first capture.
  void capture(Capture& into) const;

  // Resizes the window, as a window manager does.
  void resize(int width, int height);
  // Asks the window to close, as a window manager's close button does.
  void request_close();

 private:
  void key(unsigned keycode, bool press);
  // Presses and releases button `number` while a modifier is held.
  void button_with(unsigned number, std::string_view modifier_keysym);
  void sync() const;

  void* display_ = nullptr;  // Display*
  bool has_xtest_ = false;
  unsigned long window_ = 0;  // Window
  // The last capture's XImage, filled again while the window keeps its size.
  mutable void* image_ = nullptr;  // XImage*
};

}  // namespace kelvanor::test_support
