#include <merovance/client_start.hpp>

#include "access_list.hpp"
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
using merovance::testing::add_named_writer;
using merovance::testing::keeps_access_lists;
using merovance::testing::kSharedGroup;
using merovance::testing::ListMade;
using merovance::testing::read_text;
using merovance::testing::sha256_hex;
using merovance::testing::TempDir;
using merovance::testing::write_text;
namespace fs = std::filesystem;

// What a run that verified the client `program` in `folder` with the bytes
// `bytes` hands "Jogar", with the listed files `files` and the data folder
// `data_folder`.
merovance::UiMessage::Finished verified(const fs::path& folder, const fs::path& program,
                                        const std::string& bytes, std::vector<fs::path> files = {},
                                        std::string data_folder = {}) {
  return {"1.2", program, folder, sha256_hex(bytes), std::move(files), std::move(data_folder), {}};
}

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

    const auto started = start_verified_client(verified(dir.path(), program, c.content));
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
      as_nobody(
          started,
          [&] { return start_verified_client(verified(dir.path(), program, bytes)).has_value(); }),
      0);
  ASSERT_TRUE(appears(started));
  EXPECT_TRUE(eventually([&] { return read_text(started).ends_with("\n"); }));
  EXPECT_TRUE(read_text(started).starts_with("uid=65534(")) << read_text(started);
  EXPECT_EQ(read_text(started).find("euid="), std::string::npos) << read_text(started);
}

// What is refused names the reason first, then the file relative to the
// game folder; nothing is started. Each row has a game folder of its own,
// with the client at `file`, the files `listed` and the data folder "data".
TEST(StartVerifiedClient, RefusesWithTheReasonAndTheFile) {
  const TempDir outside;
  const std::string program = "#!/bin/sh\necho ran >> " + (outside / "ran.txt").string() + "\n";
  const auto os_text = [](int error) {
    return std::error_code(error, std::system_category()).message();
  };
  const auto make_client = [](const fs::path& path, const std::string& bytes, mode_t mode) {
    write_text(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path& game, const std::string& program)> setup;
    const char* file;
    std::string error;             // before ": {file}", unless it names what it refuses
    bool digest_of_noise = false;  // the run verified other bytes than the program's
    std::vector<fs::path> listed = {};
    bool needs_root = false;
    bool needs_access_lists = false;
    merovance::FileOps* ops = nullptr;
  };
  const auto client_at = [&](const char* path, mode_t mode = 0644) {
    return [=](const fs::path& game, const std::string& program) {
      make_client(game / path, program, mode);
    };
  };
  const auto with_client = [&](const char* path, std::function<void(const fs::path&)> more) {
    return [=](const fs::path& game, const std::string& program) {
      make_client(game / path, program, 0644);
      more(game);
    };
  };
  const auto mode = [](const fs::path& path, mode_t bits) {
    fs::create_directories(path);
    ASSERT_EQ(::chmod(path.c_str(), bits), 0);
  };
  // Root, whose private group is group 0, and another account with that
  // group as its primary group.
  class GroupShared : public merovance::FileOps {
   public:
    std::error_code accounts(std::vector<merovance::Account>& found) override {
      found = {{0, 0}, {1000, 0}};
      return {};
    }
  } group_shared;
  // Another user's file, or one of the player's, at `mode`.
  const auto with_file = [&](const char* path, uid_t user, mode_t bits) {
    return with_client("client", [=](const fs::path& g) {
      write_text(g / path, "not the game's");
      ASSERT_EQ(::chown((g / path).c_str(), user, user), 0);
      ASSERT_EQ(::chmod((g / path).c_str(), bits), 0);
    });
  };
  const std::vector<Case> cases = {
      {"nothing there", [](const fs::path&, const std::string&) {}, "bin/missing",
       "cliente não encontrado"},
      {"a folder",
       [](const fs::path& g, const std::string&) { fs::create_directories(g / "bin/folder"); },
       "bin/folder", "cliente não encontrado"},
      {"other bytes",
       [&](const fs::path& g, const std::string& program) {
         make_client(g / "bin/other", program + "\n", 0644);
       },
       "bin/other", "o cliente foi alterado depois da verificação"},
      {"a link inside the folder",
       [&](const fs::path& g, const std::string& program) {
         make_client(g / "bin/real", program, 0644);
         fs::create_symlink("real", g / "bin/linked");
       },
       "bin/linked", "o cliente é um link simbólico"},
      {"a folder linked outside",
       [&](const fs::path& g, const std::string& program) {
         make_client(outside / "client", program, 0644);
         fs::create_directory_symlink(outside.path(), g / "away");
       },
       "away/client", "o cliente está fora da pasta do jogo"},
      {"no program",
       [&](const fs::path& g, const std::string&) {
         make_client(g / "bin/noise", "\x7f\x01\x02garbage\xff", 0644);
       },
       "bin/noise", os_text(ENOEXEC), true},
      {"a script without its interpreter",
       [&](const fs::path& g, const std::string&) {
         make_client(g / "bin/orphan", "#!/nowhere/sh\n", 0644);
       },
       "bin/orphan", os_text(ENOENT), true},
      {"the right bytes that others may write", client_at("bin/open", 0666), "bin/open",
       "o cliente pode ser alterado por outros usuários"},
      {"the right bytes that a group shared with others may write",
       with_client("bin/shared",
                   [](const fs::path& g) {
                     ASSERT_EQ(::chown((g / "bin/shared").c_str(), ::geteuid(), kSharedGroup), 0);
                     ASSERT_EQ(::chmod((g / "bin/shared").c_str(), 0664), 0);
                   }),
       "bin/shared",
       "o cliente pode ser alterado por outros usuários",
       false,
       {},
       true},
      {"the right bytes that another user owns",
       with_client("bin/theirs",
                   [](const fs::path& g) {
                     ASSERT_EQ(::chown((g / "bin/theirs").c_str(), 65534, 65534), 0);
                   }),
       "bin/theirs",
       "o cliente pertence a outro usuário",
       false,
       {},
       true},
      {"a folder on the way that others may write",
       with_client("open/client", [&](const fs::path& g) { mode(g / "open", 0777); }),
       "open/client", "a pasta pode ser alterada por outros usuários: open/"},
      {"settings that others may write",
       with_client("bin/fine",
                   [](const fs::path& g) {
                     write_text(g / "config.json", "{}");
                     ASSERT_EQ(::chmod((g / "config.json").c_str(), 0666), 0);
                   }),
       "bin/fine", "a configuração pode ser alterada por outros usuários: config.json"},
      {"the game folder made open to others after the run",
       with_client("client", [&](const fs::path& g) { mode(g, 0777); }), "client",
       "a pasta do jogo pode ser alterada por outros usuários"},
      {"the folder of a listed file made open to others after the run",
       with_client("client",
                   [&](const fs::path& g) {
                     write_text(g / "data/data.grf", "archive");
                     mode(g / "data", 0777);
                   }),
       "client",
       "a pasta pode ser alterada por outros usuários: data/",
       false,
       {"data/data.grf"}},
      {"a folder below the data folder that no listed file is in",
       with_client("client", [&](const fs::path& g) { mode(g / "data/texture/effect", 0777); }),
       "client", "a pasta pode ser alterada por outros usuários: data/texture/effect/"},
      {"a folder below the data folder reached through a link",
       with_client("client",
                   [&](const fs::path& g) {
                     mode(outside / "shared", 0777);
                     fs::create_directories(g / "data");
                     fs::create_directory_symlink(outside / "shared", g / "data/linked");
                   }),
       "client",
       "a pasta pode ser alterada por outros usuários: " + (outside / "shared/").string() +
           " (pelo link data/linked)"},
      {"a listed file that others may write",
       with_client("client",
                   [](const fs::path& g) {
                     write_text(g / "data/notes.txt", "notes");
                     ASSERT_EQ(::chmod((g / "data/notes.txt").c_str(), 0646), 0);
                   }),
       "client",
       "o arquivo pode ser alterado por outros usuários: data/notes.txt",
       false,
       {"data/notes.txt"}},
      {"a listed file that is a link",
       with_client("client",
                   [](const fs::path& g) {
                     write_text(g / "data/notes.txt", "notes");
                     fs::create_symlink("notes.txt", g / "data/linked.txt");
                   }),
       "client",
       "o destino não é um arquivo comum: data/linked.txt",
       false,
       {"data/notes.txt", "data/linked.txt"}},
      {"a listed file of the owner's private group with a list that lets another user write",
       with_client("client",
                   [](const fs::path& g) {
                     write_text(g / "data/notes.txt", "notes");
                     ASSERT_EQ(::chmod((g / "data/notes.txt").c_str(), 0664), 0);
                     ASSERT_EQ(add_named_writer(g / "data/notes.txt", 65534), ListMade::kMade);
                   }),
       "client",
       "o arquivo tem uma lista de acesso que pode deixar outros alterá-lo: data/notes.txt",
       false,
       {"data/notes.txt"},
       true,
       true},
      {"another user's file in the data folder",
       with_file("data/planted.bmp", 65534, 0644),
       "client",
       "o arquivo pertence a outro usuário: data/planted.bmp",
       false,
       {},
       true},
      {"another user's file below the data folder",
       with_file("data/texture/planted.bmp", 65534, 0644),
       "client",
       "o arquivo pertence a outro usuário: data/texture/planted.bmp",
       false,
       {},
       true},
      {"a file of the player's in the data folder that others may write",
       with_file("data/own.bmp", ::geteuid(), 0666), "client",
       "o arquivo pode ser alterado por outros usuários: data/own.bmp"},
      {"a link in the data folder to another user's file in a sticky folder",
       with_client("client",
                   [&](const fs::path& g) {
                     mode(outside / "shared", 01777);
                     write_text(outside / "shared/theirs.bmp", "not the game's");
                     ASSERT_EQ(::chown((outside / "shared/theirs.bmp").c_str(), 65534, 65534), 0);
                     fs::create_directories(g / "data");
                     fs::create_symlink(outside / "shared/theirs.bmp", g / "data/link.bmp");
                   }),
       "client",
       "o arquivo pertence a outro usuário: " + (outside / "shared/theirs.bmp").string() +
           " (pelo link data/link.bmp)",
       false,
       {},
       true},
      {"a link in the data folder whose end is missing in a sticky folder",
       with_client("client",
                   [&](const fs::path& g) {
                     mode(outside / "shared", 01777);
                     fs::create_directories(g / "data");
                     fs::create_symlink(outside / "shared/later.bmp", g / "data/link.bmp");
                   }),
       "client",
       "a pasta pode ser alterada por outros usuários: " + (outside / "shared/").string() +
           " (pelo link data/link.bmp)"},
      {"another user's link in the data folder",
       with_client("client",
                   [](const fs::path& g) {
                     write_text(g / "data/own.bmp", "the player's");
                     fs::create_symlink("own.bmp", g / "data/link.bmp");
                     ASSERT_EQ(::lchown((g / "data/link.bmp").c_str(), 65534, 65534), 0);
                   }),
       "client",
       "o arquivo pertence a outro usuário: data/link.bmp",
       false,
       {},
       true},
      {"the game folder with a list that lets another user write",
       with_client("client",
                   [](const fs::path& g) {
                     ASSERT_EQ(::chmod(g.c_str(), 0775), 0);
                     ASSERT_EQ(add_named_writer(g, 65534), ListMade::kMade);
                   }),
       "client",
       "a pasta do jogo tem uma lista de acesso que pode deixar outros alterá-la",
       false,
       {},
       true,
       true},
      {"the data folder with a list that lets another user write",
       with_client("client",
                   [&](const fs::path& g) {
                     mode(g / "data", 0775);
                     ASSERT_EQ(add_named_writer(g / "data", 65534), ListMade::kMade);
                   }),
       "client",
       "a pasta tem uma lista de acesso que pode deixar outros alterá-la: data/",
       false,
       {},
       true,
       true},
      {"a folder of the owner's private group that another account has as its primary group",
       with_client("client", [&](const fs::path& g) { mode(g / "data", 0775); }),
       "client",
       "a pasta pode ser alterada por outros usuários: data/",
       false,
       {},
       true,
       false,
       &group_shared},
      {"a listed file that another user owns",
       with_client("client",
                   [](const fs::path& g) {
                     write_text(g / "data/notes.txt", "notes");
                     ASSERT_EQ(::chown((g / "data/notes.txt").c_str(), 65534, 65534), 0);
                   }),
       "client",
       "o arquivo pertence a outro usuário: data/notes.txt",
       false,
       {"data/notes.txt"},
       true},
  };
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    if ((c.needs_root && ::geteuid() != 0) ||
        (c.needs_access_lists && !keeps_access_lists(dir.path()))) {
      skipped = true;
      continue;
    }
    c.setup(dir.path(), program);
    const auto verified_bytes = c.digest_of_noise ? read_text(dir / c.file) : program;
    const auto verified_run = verified(dir.path(), dir / c.file, verified_bytes, c.listed, "data");
    const auto started = c.ops != nullptr ? start_verified_client(verified_run, *c.ops)
                                          : start_verified_client(verified_run);
    ASSERT_FALSE(started.has_value());
    // A folder or a file other than the client names itself.
    const bool names_itself =
        c.error.find(": ") != std::string::npos || c.error.starts_with("a pasta do jogo");
    EXPECT_EQ(to_string(started.error()), names_itself ? c.error : c.error + ": " + c.file);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::error_code ec;
    fs::remove_all(outside / "shared", ec);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(outside / "ran.txt")) << "nothing started";
  if (skipped) GTEST_SKIP() << "a file another user owns needs root, a list a disk that keeps them";
}

}  // namespace
}  // namespace client_start_test
