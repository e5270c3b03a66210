#include <merovance/client_start.hpp>

#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace client_start_test {
namespace {

using merovance::start_client;
using merovance::testing::read_text;
using merovance::testing::TempDir;
using merovance::testing::write_text;
namespace fs = std::filesystem;

// Waits for a file the started program writes; false after ten seconds.
bool appears(const fs::path& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fs::exists(path);
}

TEST(StartClient, RunsTheProgramFromItsFolderWithExecutePermissionAdded) {
  const TempDir dir;
  const auto program = dir / "bin/client.sh";
  write_text(program, "#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n");
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const auto started = start_client(program);
  ASSERT_TRUE(started.has_value()) << to_string(started.error());
  ASSERT_TRUE(appears(dir / "bin/started.txt"));
  EXPECT_EQ(read_text(dir / "bin/started.txt"), fs::canonical(dir / "bin").string() + "\n");
  EXPECT_EQ(fs::status(program).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(StartClient, ReportsWhatTheSystemRefuses) {
  const TempDir dir;
  write_text(dir / "noise", std::string("\x7f\x01\x02garbage\xff", 11));
  struct Case {
    fs::path program;
    int error;
  };
  const Case cases[] = {{dir / "missing", ENOENT}, {dir / "noise", ENOEXEC}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.string());
    const auto started = start_client(c.program);
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(
        to_string(started.error()),
        c.program.string() + ": " + std::error_code(c.error, std::system_category()).message());
  }
}

}  // namespace
}  // namespace client_start_test
