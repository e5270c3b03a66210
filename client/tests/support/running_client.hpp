// The real kelvanor-client program, running as a player runs it, for the
// end-to-end tests: a temporary working folder holding an archive made by
// our own writers and a "config.json" that points at scripted servers on
// 127.0.0.1; a private X server; the program started there; the test's own
// X connection to press keys, click and read the window's pixels. Every
// wait has a deadline. When the test has failed by the time the object
// goes, it prints what the servers received and the program's log, and
// saves the last capture of the window as a PNG under the test output
// folder.
//
// Test-only; used by one test thread (the servers run on their own).
#pragma once

#include <kelvanor/client/config/config.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/x_display.hpp>

#include "support/client_program.hpp"
#include "support/map_archive.hpp"
#include "support/session_servers.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace kelvanor::client_core::testing {

class RunningClient {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // The servers start at once; `start` starts the program. `configure`
  // changes the settings the program starts with.
  RunningClient(SessionScript script, const ArchiveFiles& files,
                const std::function<void(client::config::Config&)>& configure = {})
      : servers(std::move(script)), xserver_(kWidth + 160, kHeight + 120, kDeadline) {
    write_archive(folder.path() / "data.grf", files);
    auto config = client::config::Config::default_();
    config.login_servers = {
        {"Local", "127.0.0.1", servers.account.port(), servers.script().packetver}};
    config.grf_paths = {"data.grf"};
    config.account_backgrounds.clear();
    config.screen_width = kWidth;
    config.screen_height = kHeight;
    config.dpi_scale = 100.0F;  // interface pixels are window pixels
    if (configure) configure(config);
    config.save(config_path());
  }
  ~RunningClient() {
    if (!::testing::Test::HasFailure()) return;
    std::cerr << servers.transcript() << "client log:\n"
              << (program ? program->log() : std::string("(not started)\n"));
    if (x && x->has_window()) last = x->capture();
    if (!last.empty()) std::cerr << "window saved as " << last.save() << "\n";
  }
  RunningClient(const RunningClient&) = delete;
  RunningClient& operator=(const RunningClient&) = delete;

  [[nodiscard]] std::filesystem::path config_path() const { return folder.path() / "config.json"; }

  // The program started under the private display, its window found and
  // given the keyboard.
  ::testing::AssertionResult start() {
    if (!xserver_.ok()) return ::testing::AssertionFailure() << "no private X server (Xvfb)";
    x.emplace(xserver_.display());
    if (!x->ok()) return ::testing::AssertionFailure() << "no XTest on " << xserver_.display();
    program.emplace(folder.path(), xserver_.display(), sanitizer_options);
    if (!program->started()) return ::testing::AssertionFailure() << "the program did not start";
    if (!wait_until([&] { return x->find_window(program->pid()); }, kStartDeadline)) {
      return ::testing::AssertionFailure() << "no window of the program";
    }
    return ::testing::AssertionSuccess();
  }

  // Waits until a capture of the window satisfies `shows`; the capture is
  // kept in `last`.
  ::testing::AssertionResult wait_for_screen(
      const std::function<bool(const test_support::Capture&)>& shows, const std::string& what,
      std::chrono::milliseconds limit = kDeadline) {
    if (wait_until(
            [&] {
              x->capture(last);
              return !last.empty() && shows(last);
            },
            limit)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the window never showed " << what;
  }

  // Waits until the pixel at (px, py) is `color`, within `tolerance`.
  ::testing::AssertionResult wait_for_pixel(int px, int py, test_support::Rgba color,
                                            std::chrono::milliseconds limit = kDeadline,
                                            int tolerance = 2) {
    auto shown = wait_for_screen(
        [&](const test_support::Capture& c) {
          return test_support::colors_close(c.at(px, py), color, tolerance);
        },
        "the expected colour", limit);
    if (!shown && !last.empty()) shown << " at (" << px << ", " << py << "): " << last.at(px, py);
    return shown;
  }

  // Checks captures of the window, one every half second, for `span`:
  // fails at the first that shows `shown` (kept in `last`).
  ::testing::AssertionResult never_shows(
      const std::function<bool(const test_support::Capture&)>& shown, const std::string& what,
      std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      x->capture(last);
      if (!last.empty() && shown(last)) {
        return ::testing::AssertionFailure() << "the window showed " << what;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return ::testing::AssertionSuccess();
  }

  // Moves the pointer to (px, py) and waits until the window shows `ready`,
  // something a frame draws only once it has seen the pointer there (a lit
  // button, the cursor's shape, a name over the unit pointed at): a press
  // after it lands on what the pointer points at, not on what a frame saw
  // before the move.
  ::testing::AssertionResult point_at(
      int px, int py, const std::function<bool(const test_support::Capture&)>& ready,
      const std::string& what, std::chrono::milliseconds limit = kDeadline) {
    x->move_to(px, py);
    return wait_for_screen(ready, what, limit);
  }

  // Added to the address sanitizer's settings of the program `start`
  // starts, in a check build.
  std::string sanitizer_options;

  static constexpr std::chrono::milliseconds kDeadline{10'000};
  // Start-up under the sanitizers compiles the interface's shaders slowly.
  static constexpr std::chrono::milliseconds kStartDeadline{60'000};

  // Declared in the order they start; they end the other way round: the
  // program first, the X server after the test's connection to it.
  test_support::TempDir folder;
  SessionServers servers;

 private:
  test_support::PrivateXServer xserver_;

 public:
  std::optional<test_support::XDriver> x;
  std::optional<ClientProgram> program;
  test_support::Capture last;  // the last capture of the window
};

}  // namespace kelvanor::client_core::testing
