#include <kelvanor/test_support/x_display.hpp>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace kelvanor::test_support {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

// How one colour mask turns a pixel value into a byte, worked out once per
// capture rather than once per pixel.
struct ChannelScale {
  explicit ChannelScale(unsigned long channel_mask)
      : mask(channel_mask),
        shift(channel_mask == 0 ? 0 : std::countr_zero(channel_mask)),
        max(channel_mask >> shift) {}

  [[nodiscard]] std::uint8_t operator()(unsigned long pixel) const {
    if (max == 0) return 0;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
  }

  unsigned long mask;
  int shift;
  unsigned long max;
};

// A 32-bit image with a byte for each of blue, green and red, low byte first:
// what Xvfb's 24-bit screens hand out, read straight from the image's rows.
bool is_bgrx(const XImage& image) {
  return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xff0000 &&
         image.green_mask == 0xff00 && image.blue_mask == 0xff;
}

}  // namespace

bool Capture::any_in(int x, int y, int w, int h, Rgba color, int tolerance) const {
  for (int py = std::max(y, 0); py < std::min(y + h, height); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, width); ++px) {
      if (colors_close(at(px, py), color, tolerance)) return true;
    }
  }
  return false;
}

PrivateXServer::PrivateXServer(int width, int height, std::chrono::milliseconds timeout) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = ::fork();
  if (pid_ == 0) {
    // The server tells its display number on fd 3 once it accepts clients;
    // it inherits nothing else of the test (no server sockets).
    ::dup2(fds[1], 3);
    ::close_range(4, ~0U, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // No reset when the last client goes: a test that starts the program
    // again connects anew the moment the old program and its own
    // connection are gone, and a server resetting then refuses it.
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    return;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd entry{fds[0], POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

XDriver::XDriver(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) return;
  // A window can go between listing it and asking about it (a program
  // makes and drops windows while it starts): the call fails, and Xlib's
  // default handler would end the test.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  has_xtest_ = XTestQueryExtension(dpy(display_), &event_base, &error_base, &major, &minor) != 0;
}

XDriver::~XDriver() {
  if (image_ != nullptr) XDestroyImage(static_cast<XImage*>(image_));
  if (display_ != nullptr) XCloseDisplay(dpy(display_));
}

bool XDriver::find_window(pid_t pid) {
  if (display_ == nullptr) return false;
  Display* d = dpy(display_);
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  window_ = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return false;
  for (unsigned i = 0; i < count && window_ == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
      if (format == 32 && items == 1 &&
          *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid)) {
        window_ = children[i];
      }
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  if (window_ == 0) return false;
  // Without a window manager nobody raises the window or gives it the
  // keyboard.
  XRaiseWindow(d, window_);
  XSetInputFocus(d, window_, RevertToParent, CurrentTime);
  sync();
  return true;
}

std::pair<int, int> XDriver::window_size() const {
  XWindowAttributes attributes{};
  if (window_ == 0 || XGetWindowAttributes(dpy(display_), window_, &attributes) == 0) return {0, 0};
  return {attributes.width, attributes.height};
}

void XDriver::key(unsigned keycode, bool press) {
  XTestFakeKeyEvent(dpy(display_), keycode, press ? True : False, CurrentTime);
}

void XDriver::sync() const { XSync(dpy(display_), False); }

void XDriver::tap(std::string_view keysym_name) {
  const KeySym keysym = XStringToKeysym(std::string(keysym_name).c_str());
  const unsigned code = XKeysymToKeycode(dpy(display_), keysym);
  if (code == 0) return;
  key(code, true);
  key(code, false);
  sync();
}

void XDriver::tap_with(std::string_view modifier_keysym, std::string_view keysym_name) {
  Display* d = dpy(display_);
  const unsigned modifier =
      XKeysymToKeycode(d, XStringToKeysym(std::string(modifier_keysym).c_str()));
  const unsigned code = XKeysymToKeycode(d, XStringToKeysym(std::string(keysym_name).c_str()));
  if (modifier == 0 || code == 0) return;
  key(modifier, true);
  key(code, true);
  key(code, false);
  key(modifier, false);
  sync();
}

void XDriver::type(std::string_view text) {
  Display* d = dpy(display_);
  const unsigned shift = XKeysymToKeycode(d, XK_Shift_L);
  for (const char c : text) {
    // Printable ASCII characters are their own key symbols.
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const unsigned code = XKeysymToKeycode(d, keysym);
    if (code == 0) continue;
    const bool shifted = XkbKeycodeToKeysym(d, static_cast<KeyCode>(code), 0, 0) != keysym;
    if (shifted) key(shift, true);
    key(code, true);
    key(code, false);
    if (shifted) key(shift, false);
  }
  sync();
}

void XDriver::move_to(int x, int y) {
  Display* d = dpy(display_);
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), root_x, root_y, CurrentTime);
  sync();
}

void XDriver::click(int count) {
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(dpy(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(display_), 1, False, CurrentTime);
  }
  sync();
}

void XDriver::click_with(std::string_view modifier_keysym) { button_with(1, modifier_keysym); }

void XDriver::right_click_with(std::string_view modifier_keysym) {
  button_with(3, modifier_keysym);
}

void XDriver::button_with(unsigned number, std::string_view modifier_keysym) {
  Display* d = dpy(display_);
  const unsigned modifier =
      XKeysymToKeycode(d, XStringToKeysym(std::string(modifier_keysym).c_str()));
  if (modifier == 0) return;
  key(modifier, true);
  XTestFakeButtonEvent(d, number, True, CurrentTime);
  XTestFakeButtonEvent(d, number, False, CurrentTime);
  key(modifier, false);
  sync();
}

void XDriver::right_click() {
  XTestFakeButtonEvent(dpy(display_), 3, True, CurrentTime);
  XTestFakeButtonEvent(dpy(display_), 3, False, CurrentTime);
  sync();
}

void XDriver::button(bool down) {
  XTestFakeButtonEvent(dpy(display_), 1, down ? True : False, CurrentTime);
  sync();
}

void XDriver::right_button(bool down) {
  XTestFakeButtonEvent(dpy(display_), 3, down ? True : False, CurrentTime);
  sync();
}

void XDriver::wheel(int notches) {
  // A wheel notch is a press and release of its button.
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(dpy(display_), button, True, CurrentTime);
    XTestFakeButtonEvent(dpy(display_), button, False, CurrentTime);
  }
  sync();
}

Capture XDriver::capture() const {
  Capture out;
  capture(out);
  return out;
}

void XDriver::capture(Capture& into) const {
  into.width = 0;
  into.height = 0;
  into.rgba.clear();
  if (window_ == 0) return;
  Display* d = dpy(display_);
  const auto [width, height] = window_size();
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  // What the screen shows there, as a screen capture reads it.
  auto* image = static_cast<XImage*>(image_);
  if (image != nullptr && (image->width != width || image->height != height)) {
    XDestroyImage(image);
    image = nullptr;
  }
  if (image == nullptr) {
    image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), AllPlanes, ZPixmap);
  } else if (XGetSubImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap, image, 0,
                          0) == nullptr) {
    XDestroyImage(image);
    image = nullptr;
  }
  image_ = image;
  if (image == nullptr) return;
  into.width = width;
  into.height = height;
  into.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Every wait polls a capture of the whole window, so the common layout is
  // copied row by row; any other goes pixel by pixel through Xlib.
  std::uint8_t* to = into.rgba.data();
  if (is_bgrx(*image)) {
    for (int py = 0; py < height; ++py) {
      const auto* from = reinterpret_cast<const std::uint8_t*>(image->data) +
                         static_cast<std::ptrdiff_t>(py) * image->bytes_per_line;
      for (int px = 0; px < width; ++px, from += 4, to += 4) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = 255;
      }
    }
  } else {
    const ChannelScale red(image->red_mask);
    const ChannelScale green(image->green_mask);
    const ChannelScale blue(image->blue_mask);
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px, to += 4) {
        const unsigned long pixel = XGetPixel(image, px, py);
        to[0] = red(pixel);
        to[1] = green(pixel);
        to[2] = blue(pixel);
        to[3] = 255;
      }
    }
  }
}

void XDriver::resize(int width, int height) {
  XResizeWindow(dpy(display_), window_, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  sync();
}

void XDriver::request_close() {
  if (window_ == 0) return;
  Display* d = dpy(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window_, False, NoEventMask, &event);
  sync();
}

}  // namespace kelvanor::test_support
