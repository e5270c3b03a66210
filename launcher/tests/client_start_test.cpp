#include <merovance/client_start.hpp>

#include "temp_dir.hpp"
#include "update_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

extern char** environ;

namespace client_start_test {
namespace {

using merovance::start_verified_client;
using merovance::testing::kSharedGroup;
using merovance::testing::read_text;
using merovance::testing::sha256_hex;
using merovance::testing::TempDir;
using merovance::testing::write_text;
namespace fs = std::filesystem;

// Waits for `done`; false after ten seconds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Waits for a file the started program writes.
bool appears(const fs::path& path) {
  return eventually([&] { return fs::exists(path); });
}

// A script and a compiled program (the shell itself, which runs the file
// BASH_ENV names before it reads commands) both start from their folder,
// with execute permission added where read permission is set and the set-id
// bits dropped with the change. Each writes its name and its folder: a
// compiled program is named by its path, a script by the open file its
// interpreter was handed.
TEST(StartVerifiedClient, RunsTheProgramFromItsFolderWithExecutePermissionAdded) {
  const TempDir dir;
  const std::string writes_name_and_folder =
      "printf '%s\\n%s\\n' \"$0\" \"$(pwd)\" > started.tmp && mv started.tmp started.txt\n";
  write_text(dir / "steps.sh", writes_name_and_folder + "exit 0\n");
  const auto program = dir / "bin/client";
  struct Case {
    const char* name;
    std::string content;
    std::string name_starts;  // what `$0` begins with
  };
  const Case cases[] = {{"a script", "#!/bin/sh\n" + writes_name_and_folder, "/dev/fd/"},
                        {"a compiled program", read_text("/bin/bash"), program.string()}};
  ::setenv("BASH_ENV", (dir / "steps.sh").c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "bin");
    write_text(program, c.content);
    fs::permissions(program, fs::perms::set_uid | fs::perms::set_gid | fs::perms::owner_read |
                                 fs::perms::owner_write | fs::perms::group_read);

    const auto started = start_verified_client(dir.path(), program, sha256_hex(c.content));
    ASSERT_TRUE(started.has_value()) << to_string(started.error());
    ASSERT_TRUE(appears(dir / "bin/started.txt"));
    const auto written = read_text(dir / "bin/started.txt");
    const auto name = written.substr(0, written.find('\n'));
    EXPECT_TRUE(name.starts_with(c.name_starts)) << name;
    EXPECT_EQ(written, name + "\n" + fs::canonical(dir / "bin").string() + "\n");
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::mask,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  ::unsetenv("BASH_ENV");
}

// A client with a set-user-id bit that another user owns runs with the
// launcher's identity. The launcher runs as nobody here, the client is a
// copy of `id` that root owns at mode 04755; it prints "euid=" when its
// effective user differs from its real one.
TEST(StartVerifiedClient, ASetUserIdClientRunsAsTheLaunchersUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own the client and to become nobody";
  const TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const auto program = dir / "bin/client";
  const auto bytes = read_text("/usr/bin/id");
  write_text(program, bytes);
  ASSERT_EQ(::chown(program.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(program.c_str(), 04755), 0);
  // Runs `start` as nobody with its output in `output`; its exit status.
  const auto as_nobody = [&](const fs::path& output, const std::function<bool()>& start) {
    const pid_t child = ::fork();
    if (child == 0) {
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      const bool ok = out >= 0 && ::dup2(out, STDOUT_FILENO) >= 0 && ::setgroups(0, nullptr) == 0 &&
                      ::setgid(65534) == 0 && ::setuid(65534) == 0 && start();
      ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
  };
  // Run by itself, the copy runs as root: the file system honours the bit.
  const auto direct = dir / "direct.txt";
  ASSERT_EQ(as_nobody(direct,
                      [&] {
                        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
                        ::execve(program.c_str(), arguments, environ);
                        return false;
                      }),
            0);
  if (read_text(direct).find("euid=0(") == std::string::npos) {
    GTEST_SKIP() << "the file system ignores set-user-id bits: " << read_text(direct);
  }

  const auto started = dir / "started.txt";
  ASSERT_EQ(
      as_nobody(started,
                [&] {
                  return start_verified_client(dir.path(), program, sha256_hex(bytes)).has_value();
                }),
      0);
  ASSERT_TRUE(appears(started));
  EXPECT_TRUE(eventually([&] { return read_text(started).ends_with("\n"); }));
  EXPECT_TRUE(read_text(started).starts_with("uid=65534(")) << read_text(started);
  EXPECT_EQ(read_text(started).find("euid="), std::string::npos) << read_text(started);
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
    bool needs_root = false;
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
      {"the right bytes that others may write",
       [&] {
         write_text(dir / "bin/open", program);
         ASSERT_EQ(::chmod((dir / "bin/open").c_str(), 0666), 0);
       },
       "bin/open", program, "o cliente pode ser alterado por outros usuários"},
      {"the right bytes that a group shared with others may write",
       [&] {
         write_text(dir / "bin/shared", program);
         ASSERT_EQ(::chown((dir / "bin/shared").c_str(), ::geteuid(), kSharedGroup), 0);
         fs::permissions(dir / "bin/shared", fs::perms::group_write, fs::perm_options::add);
       },
       "bin/shared", program, "o cliente pode ser alterado por outros usuários", true},
      {"a folder on the way that others may write",
       [&] {
         write_text(dir / "open/client", program);
         ASSERT_EQ(::chmod((dir / "open").c_str(), 0777), 0);
       },
       "open/client", program, "a pasta pode ser alterada por outros usuários: open/"},
      {"settings that others may write",
       [&] {
         write_text(dir / "bin/fine", program);
         write_text(dir / "config.json", "{}");
         ASSERT_EQ(::chmod((dir / "config.json").c_str(), 0666), 0);
       },
       "bin/fine", program, "a configuração pode ser alterada por outros usuários: config.json"},
      {"the right bytes that another user owns",
       [&] {
         write_text(dir / "bin/theirs", program);
         ASSERT_EQ(::chown((dir / "bin/theirs").c_str(), 65534, 65534), 0);
       },
       "bin/theirs", program, "o cliente pertence a outro usuário", true},
  };
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && ::geteuid() != 0) {
      skipped = true;
      continue;
    }
    c.setup();
    const auto started = start_verified_client(dir.path(), dir / c.file, sha256_hex(c.digest_of));
    ASSERT_FALSE(started.has_value());
    // A folder or the settings name themselves.
    const bool names_itself = c.error.find(": ") != std::string::npos;
    EXPECT_EQ(to_string(started.error()), names_itself ? c.error : c.error + ": " + c.file);
    fs::remove(dir / "config.json");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(dir / "ran.txt"));
  if (skipped) GTEST_SKIP() << "a file another user owns needs root";
}

}  // namespace
}  // namespace client_start_test
