// Starts the client program in an empty folder (under the test's display,
// or a private one where it is given input) and ends it as a user or the
// system would.
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/x_display.hpp>

#include "support/client_program.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace kelvanor::client_core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ClientProgram;
using testing::wait_until;

// The test's own SIGINT ignored while the program starts, as a runner
// started in the background has it: the program still gets the interrupt.
class IgnoredInterrupt {
 public:
  IgnoredInterrupt() : before_(std::signal(SIGINT, SIG_IGN)) {}
  ~IgnoredInterrupt() { std::signal(SIGINT, before_); }
  IgnoredInterrupt(const IgnoredInterrupt&) = delete;
  IgnoredInterrupt& operator=(const IgnoredInterrupt&) = delete;

 private:
  void (*before_)(int);
};

TEST(ClientProcess, StartsInAnEmptyFolderAndSavesOnInterrupt) {
  test_support::TempDir folder;
  const auto started = std::chrono::steady_clock::now();
  std::optional<IgnoredInterrupt> ignored(std::in_place);
  ClientProgram client(folder.path());
  ignored.reset();
  ASSERT_TRUE(client.started());

  // The window is up once the renderer has its GPU.
  ASSERT_TRUE(wait_until([&] { return client.log().find("GPU: ") != std::string::npos; }, 60s))
      << client.log();
  std::cout << "time to the window without an archive: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - started)
                   .count()
            << " ms\n";
  const std::string config = testing::read_text_file(folder.path() / "config.json");
  EXPECT_EQ(config.rfind("{\n  \"login_servers\"", 0), 0U) << config.substr(0, 40);

  std::this_thread::sleep_for(300ms);  // a few frames
  ASSERT_TRUE(client.signal(SIGINT));
  const auto status = client.wait_exit(60s);
  ASSERT_TRUE(status.has_value()) << "the client did not end on an interrupt";
  EXPECT_EQ(*status, 0) << client.log();

  const std::string output = client.log();
  EXPECT_NE(output.find("Failed to open GRF data/data.grf"), std::string::npos) << output;
  // The sound output (SDL's dummy driver here) was opened, played through
  // the frames and closed with the program.
  EXPECT_EQ(output.find("audio disabled"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(folder.path() / "config.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "config.json.tmp"));
}

// The login connects to an account server that never answers; closing the
// window then ends the program at once instead of when the connect gives up.
TEST(ClientProcess, ClosingWhileTheLoginConnectsEndsTheProgram) {
  test_support::FullListener account;
  ASSERT_TRUE(account.full());
  test_support::TempDir folder;
  auto config = client::config::Config::default_();
  config.login_servers = {{"Local", "127.0.0.1", account.port(), 20180620}};
  config.grf_paths.clear();
  config.account_backgrounds.clear();
  config.screen_width = 640;
  config.screen_height = 480;
  config.save(folder.path() / "config.json");
  test_support::PrivateXServer xserver(800, 600, 10s);
  ASSERT_TRUE(xserver.ok()) << "no private X server (Xvfb)";
  test_support::XDriver x(xserver.display());
  ASSERT_TRUE(x.ok());
  ClientProgram client(folder.path(), xserver.display());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(wait_until([&] { return x.find_window(client.pid()); }, 60s)) << client.log();

  // Keys typed before the login window's first frame are lost: type again
  // until the login's connect is under way.
  const bool connecting = wait_until(
      [&] {
        x.type("kelvin");
        x.tap("Tab");
        x.type("segredo");
        x.tap("Return");
        return wait_until([&] { return account.connect_pending(); }, 3s);
      },
      60s);
  ASSERT_TRUE(connecting) << client.log();

  x.request_close();
  const auto status = client.wait_exit(20s);
  ASSERT_TRUE(status.has_value()) << "the program waited for the connect\n" << client.log();
  EXPECT_EQ(*status, 0) << client.log();
  // Started without game data, and saying so.
  EXPECT_NE(client.log().find("Failed to open GRF: io error: grf_paths is empty"),
            std::string::npos)
      << client.log();
}

}  // namespace
}  // namespace kelvanor::client_core
