#include "x_display.hpp"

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
#include <chrono>
#include <cstdlib>
#include <thread>

namespace merovance::testing {
namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

// The byte of a pixel value under one colour mask.
int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// The toolkit's button fill over the panel, and the fill under the pointer.
constexpr Rgb kButton{33, 70, 112};
constexpr Rgb kButtonHovered{57, 92, 70};

bool is_button(Rgb pixel) { return near(pixel, kButton) || near(pixel, kButtonHovered); }

}  // namespace

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

std::vector<Rect> find_buttons(const Capture& capture) {
  // The bounding boxes of the regions of button pixels that touch (the
  // caption's glyphs make holes in a button, not gaps around it).
  std::vector<bool> seen(capture.pixels.size(), false);
  std::vector<Rect> buttons;
  std::vector<std::pair<int, int>> pending;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const auto index = static_cast<std::size_t>(y) * capture.width + x;
      if (seen[index] || !is_button(capture.at(x, y))) continue;
      int left = x;
      int right = x;
      int top = y;
      int bottom = y;
      seen[index] = true;
      pending.assign({{x, y}});
      while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = px + dx;
          const int ny = py + dy;
          if (nx < 0 || ny < 0 || nx >= capture.width || ny >= capture.height) continue;
          const auto next = static_cast<std::size_t>(ny) * capture.width + nx;
          if (seen[next] || !is_button(capture.at(nx, ny))) continue;
          seen[next] = true;
          pending.emplace_back(nx, ny);
        }
      }
      // Stray pixels of the colour in anti-aliased edges are no button.
      if (right - left >= 20 && bottom - top >= 10) {
        buttons.push_back(Rect{left, top, right - left + 1, bottom - top + 1});
      }
    }
  }
  std::sort(buttons.begin(), buttons.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  return buttons;
}

PrivateXServer::PrivateXServer() {
  int fds[2];
  if (::pipe(fds) != 0) return;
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
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid_ > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd entry{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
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
  // A window can go between listing it and asking about it: the call fails,
  // and Xlib's default handler would end the test.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  has_xtest_ = XTestQueryExtension(dpy(display_), &event_base, &error_base, &major, &minor) != 0;
}

XDriver::~XDriver() {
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
  // Without a window manager nobody raises the window or gives it the focus.
  XRaiseWindow(d, window_);
  XSetInputFocus(d, window_, RevertToParent, CurrentTime);
  XSync(d, False);
  return true;
}

void XDriver::move_to(int x, int y) {
  Display* d = dpy(display_);
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), root_x, root_y, CurrentTime);
  XSync(d, False);
}

void XDriver::click() {
  XTestFakeButtonEvent(dpy(display_), 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy(display_), 1, False, CurrentTime);
  XSync(dpy(display_), False);
}

void XDriver::resize(int width, int height) {
  XResizeWindow(dpy(display_), window_, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(dpy(display_), False);
}

Capture XDriver::capture() const {
  Capture out;
  if (window_ == 0) return out;
  Display* d = dpy(display_);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d, window_, &attributes) == 0) return out;
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  // What the screen shows there, as a screen capture reads it.
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.width = attributes.width;
  out.height = attributes.height;
  out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
  for (int py = 0; py < out.height; ++py) {
    for (int px = 0; px < out.width; ++px) {
      const unsigned long pixel = XGetPixel(image, px, py);
      out.pixels.push_back(Rgb{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                               channel(pixel, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return out;
}

}  // namespace merovance::testing
