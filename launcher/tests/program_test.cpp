// The real merovance-updater program, run as a player runs it: copied into
// an installation folder and started from there, with its built-in manifest
// address (https://localhost/client-manifest.json). The update server of the
// test process listens on port 443 and its certificate authority is the only
// one the program trusts (a private mount namespace puts it in place of the
// system's). The program draws on an X server of its own, is clicked with
// XTest, and its window is read back and compared with frames the launcher's
// library draws in the test process for the same state.
#include <merovance/app.hpp>
#include <merovance/window.hpp>

#include "update_fixture.hpp"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

// Xlib defines macros (Status, None, Bool) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace program_test {
namespace {

using merovance::Image;
using merovance::LauncherApp;
using merovance::LauncherWindow;
using merovance::Rect;
using merovance::testing::manifest_json;
using merovance::testing::read_text;
using merovance::testing::respond;
using merovance::testing::sample_manifest;
using merovance::testing::sha256_hex;
using merovance::testing::shared_certificate;
using merovance::testing::TempDir;
using merovance::testing::TestServer;
using merovance::testing::write_text;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls `done` every 50 ms for up to `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A process this test started, ended and reaped when the test ends.
class Child {
 public:
  explicit Child(pid_t pid = -1) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }

  [[nodiscard]] pid_t pid() const { return pid_; }

  // SIGTERM, then SIGKILL when it has not ended within 10 s; the wait status.
  int stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    const bool ended = eventually([&] { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }, 10s);
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
    pid_ = -1;
    return status_;
  }

 private:
  pid_t pid_;
  int status_ = 0;
};

// The environment of this process with DISPLAY replaced.
std::vector<std::string> environment_with_display(const std::string& display) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("DISPLAY=")) continue;
    env.emplace_back(*entry);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// An X server for the program alone: other tests on the shared display can
// neither cover its window nor move the pointer under the clicks.
std::unique_ptr<Child> start_x_server(std::string& display) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          "1280x1024x24",
                                   "-nolisten", "tcp"};
  auto argv = pointers(args);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp("Xvfb", argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  auto server = std::make_unique<Child>(pid);
  std::string number;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display = ":" + number;
  return server;
}

// Starts `program` on `display` with its output in `log`, in a mount
// namespace of its own where `certificates` stands in the system's
// certificate folder.
std::unique_ptr<Child> start_program(const fs::path& program, const fs::path& certificates,
                                     const fs::path& log, const std::string& display) {
  // Everything the child uses is made before the fork: between fork and exec
  // it only makes system calls.
  auto env = environment_with_display(display);
  auto envp = pointers(env);
  std::vector<std::string> args = {program.string()};
  auto argv = pointers(args);
  const std::string program_text = program.string();
  const std::string certificates_text = certificates.string();
  const std::string log_text = log.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(certificates_text.c_str(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr) != 0) {
      constexpr char kMessage[] = "no private mount namespace (the test needs root)\n";
      (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
      ::_exit(126);
    }
    ::execve(program_text.c_str(), argv.data(), envp.data());
    constexpr char kMessage[] = "the program could not be started\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(127);
  }
  return std::make_unique<Child>(pid);
}

// A certificate folder holding only the test's authority, as a bundle and
// under its subject hash.
void write_certificate_folder(const fs::path& folder) {
  const auto& pem = shared_certificate().certificate_pem;
  write_text(folder / "ca-certificates.crt", pem);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_NE(cert, nullptr);
  write_text(folder / fmt::format("{:08x}.0", X509_subject_name_hash(cert)), pem);
  X509_free(cert);
}

// The program's window on the private X server.
class ProgramWindow {
 public:
  explicit ProgramWindow(const std::string& display)
      : display_(XOpenDisplay(display.c_str()), &XCloseDisplay) {}

  [[nodiscard]] bool connected() const { return display_ != nullptr; }

  // The mapped top-level window of process `pid`.
  bool find(pid_t pid) {
    Display* d = display_.get();
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
    if (pid_atom == 0) return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return false;
    for (unsigned i = 0; i < count && window_ == 0; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                             &items, &after, &data) == 0 &&
          data != nullptr) {
        XWindowAttributes attributes;
        if (items == 1 &&
            *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid) &&
            XGetWindowAttributes(d, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
          window_ = children[i];
        }
        XFree(data);
      }
    }
    if (children != nullptr) XFree(children);
    return window_ != 0;
  }

  [[nodiscard]] Image capture() const {
    Display* d = display_.get();
    XWindowAttributes attributes;
    XGetWindowAttributes(d, window_, &attributes);
    Image image{attributes.width, attributes.height, {}};
    XImage* x_image =
        XGetImage(d, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (x_image == nullptr) return {};
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const unsigned long p = XGetPixel(x_image, x, y);
        image.rgba.push_back(static_cast<std::uint8_t>((p & x_image->red_mask) >> 16));
        image.rgba.push_back(static_cast<std::uint8_t>((p & x_image->green_mask) >> 8));
        image.rgba.push_back(static_cast<std::uint8_t>(p & x_image->blue_mask));
        image.rgba.push_back(255);
      }
    }
    XDestroyImage(x_image);
    return image;
  }

  // Puts the pointer on the centre of `button`, then presses and releases
  // the primary button at once, the two in one batch.
  void click(const Rect& button) {
    Display* d = display_.get();
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), static_cast<int>(button.center_x()),
                          static_cast<int>(button.center_y()), &x, &y, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(300ms);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }

 private:
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
  Window window_ = 0;
};

// Whether the rows above `bottom` of the two images agree within 1 per channel.
bool same_rows(const Image& a, const Image& b, int bottom) {
  if (a.width != b.width || a.height < bottom || b.height < bottom) return false;
  const auto bytes = static_cast<std::size_t>(a.width) * bottom * 4;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (std::abs(int{a.rgba[i]} - int{b.rgba[i]}) > 1) return false;
  }
  return true;
}

// A frame the launcher's library draws for a given state, in a hidden
// window of the test process, and where its widgets were.
struct Reference {
  Image frame;
  merovance::DrawnWidgets drawn;
};

class ReferenceFrames {
 public:
  ReferenceFrames() {
    auto created = LauncherWindow::create({true});
    if (!created) throw std::runtime_error(to_string(created.error()));
    window_ = std::move(*created);
    window_->keep_frames(true);
  }
  ~ReferenceFrames() {
    while (app_.receiver.senders() > 1) std::this_thread::yield();
  }

  Reference draw(const std::function<void(LauncherApp&)>& set) {
    app_.busy = false;
    set(app_);
    window_->wake();
    window_->run_frame(app_);
    return {window_->last_frame(), app_.drawn};
  }

 private:
  std::unique_ptr<LauncherWindow> window_;
  LauncherApp app_{[](std::stop_token, merovance::UiSender) {}};
};

TEST(LauncherProgram, UpdatesWhenToldToRetryAndStartsTheClient) {
  const TempDir dir;
  const auto game = dir / "game";
  fs::create_directories(game);
  const auto program = game / "merovance-updater";
  fs::copy_file(MEROVANCE_UPDATER_PROGRAM, program);
  ASSERT_NO_FATAL_FAILURE(write_certificate_folder(dir / "certs"));

  // The built-in address names the default port; a run of this test
  // elsewhere on the machine may hold it for a few seconds.
  std::unique_ptr<TestServer> server;
  ASSERT_TRUE(eventually(
      [&] {
        try {
          server = std::make_unique<TestServer>(shared_certificate(), 443);
        } catch (const std::runtime_error&) {
        }
        return server != nullptr;
      },
      60s))
      << "port 443 stays taken";

  const std::string client = "#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n";
  auto manifest = sample_manifest();
  manifest.launch = "bin/client.sh";
  server->set("/files/client", respond(client));
  manifest.files = {
      {"bin/client.sh", server->url("/files/client"), client.size(), sha256_hex(client)}};

  // The frames the program must show, drawn by the library.
  ReferenceFrames references;
  const std::string refused = "o servidor recusou o manifesto: HTTP status 404 Not Found";
  const auto failed = references.draw([&](LauncherApp& app) {
    app.status = "A atualização não foi concluída.";
    app.error = refused;
  });
  const auto ready = references.draw([&](LauncherApp& app) {
    app.status = "Tudo pronto para jogar.";
    app.error.reset();
    app.current_file = "bin/client.sh";
    app.downloaded = app.total = client.size();
    app.version = "1.2";
    app.client_path = game / "bin/client.sh";
  });
  ASSERT_TRUE(failed.drawn.retry_button && failed.drawn.progress_bar);
  ASSERT_TRUE(ready.drawn.play_button && ready.drawn.progress_bar);
  // The header, the status line and the file line: the rows above the bar.
  const int failed_rows = static_cast<int>(failed.drawn.progress_bar->y);
  const int ready_rows = static_cast<int>(ready.drawn.progress_bar->y);
  ASSERT_FALSE(same_rows(failed.frame, ready.frame, std::min(failed_rows, ready_rows)));

  std::string display;
  const auto x_server = start_x_server(display);
  ProgramWindow window(display);
  ASSERT_TRUE(window.connected()) << display;
  const auto log = dir / "launcher.log";
  const auto launcher = start_program(program, dir / "certs", log, display);
  ASSERT_TRUE(eventually([&] { return window.find(launcher->pid()); }, 60s)) << read_text(log);

  // Nothing is published yet: the first run fails and offers the retry.
  ASSERT_TRUE(
      eventually([&] { return same_rows(window.capture(), failed.frame, failed_rows); }, 60s))
      << read_text(log);
  server->set("/client-manifest.json", respond(manifest_json(manifest)));
  window.click(*failed.drawn.retry_button);
  ASSERT_TRUE(eventually([&] { return same_rows(window.capture(), ready.frame, ready_rows); }, 60s))
      << "no \"Tudo pronto para jogar.\"\n"
      << read_text(log);
  EXPECT_EQ(read_text(game / ".merovance-version"), "1.2\n");
  EXPECT_EQ(read_text(game / "bin/client.sh"), client);

  window.click(*ready.drawn.play_button);
  const auto marker = game / "bin/started.txt";
  ASSERT_TRUE(eventually([&] { return fs::exists(marker); }, 30s)) << read_text(log);
  EXPECT_EQ(read_text(marker), fs::canonical(game / "bin").string() + "\n");

  const int status = launcher->stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << read_text(log);
}

}  // namespace
}  // namespace program_test
