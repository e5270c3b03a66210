// Starts the client program in an empty folder (under the test's display)
// and ends it as a user or the system would.
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/client_program.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace kelvanor::client_core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ClientProgram;
using testing::wait_until;

TEST(ClientProcess, StartsInAnEmptyFolderAndSavesOnInterrupt) {
  test_support::TempDir folder;
  const auto started = std::chrono::steady_clock::now();
  ClientProgram client(folder.path());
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

}  // namespace
}  // namespace kelvanor::client_core
