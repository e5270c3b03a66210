#include <merovance/client_start.hpp>

#include "temp_dir.hpp"
#include "update_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace client_start_test {
namespace {

using merovance::start_verified_client;
using merovance::testing::read_text;
using merovance::testing::sha256_hex;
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

// A script and a compiled program (the shell itself, which runs the file
// BASH_ENV names before it reads commands) both start from their folder,
// with execute permission added where read permission is set.
TEST(StartVerifiedClient, RunsTheProgramFromItsFolderWithExecutePermissionAdded) {
  const TempDir dir;
  const std::string writes_folder = "pwd > started.tmp && mv started.tmp started.txt\n";
  write_text(dir / "steps.sh", writes_folder + "exit 0\n");
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {{"a script", "#!/bin/sh\n" + writes_folder},
                        {"a compiled program", read_text("/bin/bash")}};
  ::setenv("BASH_ENV", (dir / "steps.sh").c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "bin");
    const auto program = dir / "bin/client";
    write_text(program, c.content);
    fs::permissions(program,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const auto started = start_verified_client(dir.path(), program, sha256_hex(c.content));
    ASSERT_TRUE(started.has_value()) << to_string(started.error());
    ASSERT_TRUE(appears(dir / "bin/started.txt"));
    EXPECT_EQ(read_text(dir / "bin/started.txt"), fs::canonical(dir / "bin").string() + "\n");
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  ::unsetenv("BASH_ENV");
}

// What is refused names the reason first, then the file relative to the
// game folder; nothing is started.
TEST(StartVerifiedClient, RefusesWithTheReasonAndTheFile) {
  const TempDir dir;
  const TempDir outside;
  const std::string program = "#!/bin/sh\necho ran >> " + (dir / "ran.txt").string() + "\n";
  write_text(outside / "client", program);
  const auto os_text = [](int error) {
    return std::error_code(error, std::system_category()).message();
  };
  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* file;
    std::string digest_of;  // the bytes the run verified
    std::string error;      // before ": {file}"
  };
  const Case cases[] = {
      {"nothing there", [] {}, "bin/missing", program, "cliente não encontrado"},
      {"a folder", [&] { fs::create_directories(dir / "bin/folder"); }, "bin/folder", program,
       "cliente não encontrado"},
      {"other bytes", [&] { write_text(dir / "bin/other", program + "\n"); }, "bin/other", program,
       "o cliente foi alterado depois da verificação"},
      {"a link inside the folder",
       [&] {
         write_text(dir / "bin/real", program);
         fs::create_symlink("real", dir / "bin/linked");
       },
       "bin/linked", program, "o cliente é um link simbólico"},
      {"a folder linked outside",
       [&] { fs::create_directory_symlink(outside.path(), dir / "away"); }, "away/client", program,
       "o cliente está fora da pasta do jogo"},
      {"no program", [&] { write_text(dir / "bin/noise", "\x7f\x01\x02garbage\xff"); }, "bin/noise",
       "\x7f\x01\x02garbage\xff", os_text(ENOEXEC)},
      {"a script without its interpreter",
       [&] { write_text(dir / "bin/orphan", "#!/nowhere/sh\n"); }, "bin/orphan", "#!/nowhere/sh\n",
       os_text(ENOENT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    const auto started = start_verified_client(dir.path(), dir / c.file, sha256_hex(c.digest_of));
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(to_string(started.error()), c.error + ": " + c.file);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(dir / "ran.txt"));
}

}  // namespace
}  // namespace client_start_test
