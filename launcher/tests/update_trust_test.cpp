// Whom the update run trusts: the folders on the way to its files and the
// settings, the modes of what it makes, the disk that keeps no modes, the
// file it renames, and the file it could not replace.
#include <merovance/trust.hpp>
#include <merovance/update.hpp>

#include "access_list.hpp"
#include "other_user.hpp"
#include "private_mounts.hpp"
#include "update_fixture.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <system_error>
#include <vector>

namespace update_trust_test {
namespace {

using merovance::update_files;
using merovance::testing::add_named_writer;
using merovance::testing::as_user;
using merovance::testing::keeps_access_lists;
using merovance::testing::kOtherGroup;
using merovance::testing::kOtherUser;
using merovance::testing::kSharedGroup;
using merovance::testing::kThirdUser;
using merovance::testing::ListMade;
using merovance::testing::read_text;
using merovance::testing::sample_manifest;
using merovance::testing::UpdateFixture;
using merovance::testing::with_mounts;
using merovance::testing::write_text;
namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Whether a file the run made to look at its disk is left in the game
// folder `game`.
bool probe_left(const fs::path& game) {
  return merovance::testing::name_starting_with(game, ".merovance-modes-probe-");
}

std::string os_text(int error) { return std::error_code(error, std::system_category()).message(); }

// A game folder with an old client, a manifest with a new one in bin/ and a
// file in data/.
struct Installation {
  UpdateFixture f;
  Installation() {
    write_text(f.game() / "bin/client", "old client");
    write_text(f.game() / "data/notes.txt", "old notes");
    auto manifest = sample_manifest();
    manifest.launch = "bin/client";
    manifest.files = {f.serve("data/notes.txt", "new notes"), f.serve("bin/client", "new client")};
    f.publish(manifest);
  }
  merovance::Result<void> run(merovance::FileOps* ops = nullptr) {
    auto [sender, receiver] = merovance::ui_channel();
    auto options = f.options();
    options.file_ops = ops;
    return update_files(sender, options);
  }
};

// The system's accounts as the tests give them: `listed`, or none when
// they cannot be read.
class GivenAccounts : public merovance::FileOps {
 public:
  explicit GivenAccounts(std::optional<std::vector<merovance::Account>> listed)
      : listed_(std::move(listed)) {}
  std::error_code accounts(std::vector<merovance::Account>& found) override {
    if (!listed_) return {EIO, std::system_category()};
    found = *listed_;
    return {};
  }

 private:
  std::optional<std::vector<merovance::Account>> listed_;
};

// A disk that cannot make a file without a name, as FAT, exFAT and NTFS
// cannot.
class NoUnnamedFiles : public merovance::FileOps {
 public:
  std::error_code open_unnamed(const fs::path&, mode_t, int&) override {
    return std::make_error_code(std::errc::operation_not_supported);
  }
};

// A folder, a file or the settings that someone else could change end the
// run before anything is downloaded, naming the folder or the file
// ("{above}" stands for the folder that holds the game folder); a folder of
// its owner's private group is not refused while no other account has that
// group as its primary group, nor a sticky folder above the game folder.
// The game folder and the folders on its way are judged before the manifest
// is fetched.
TEST(UpdateTrust, FoldersAndSettingsOthersMayChangeAreRefusedFirst) {
  if (::geteuid() != 0) GTEST_SKIP() << "owners and groups of other users need root";
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> setup;
    std::string error;  // empty: the run succeeds
    int most_requests = 1;
    bool needs_access_lists = false;
    merovance::FileOps* ops = nullptr;
  };
  // Root, whose private group is group 0, and another account.
  GivenAccounts group_shared({{{0, 0}, {1000, 0}}});
  GivenAccounts group_alone({{{0, 0}, {kOtherUser, kOtherGroup}}});
  GivenAccounts accounts_unread(std::nullopt);
  NoUnnamedFiles no_unnamed;
  // A file of `user`'s at `mode`.
  const auto file = [](const char* path, uid_t user, mode_t mode) {
    return [=](const fs::path& game) {
      write_text(game / path, "not the game's");
      ASSERT_EQ(::chown((game / path).c_str(), user, user), 0);
      ASSERT_EQ(::chmod((game / path).c_str(), mode), 0);
    };
  };
  const auto change = [](const char* path, mode_t mode, uid_t user, gid_t group) {
    return [=](const fs::path& game) {
      const auto at = game / path;
      ASSERT_EQ(::chown(at.c_str(), user, group), 0);
      ASSERT_EQ(::chmod(at.c_str(), mode), 0);
    };
  };
  // An access list that lets another user write, beside the mode.
  const auto listed = [](const char* path, mode_t mode) {
    return [=](const fs::path& game) {
      ASSERT_EQ(::chmod((game / path).c_str(), mode), 0);
      ASSERT_EQ(add_named_writer(game / path, kOtherUser), ListMade::kMade);
    };
  };
  const std::vector<Case> cases = {
      {"the game folder 0777", change("", 0777, 0, 0),
       "a pasta do jogo pode ser alterada por outros usuários", 0},
      {"the game folder another user's", change("", 0755, kOtherUser, kOtherGroup),
       "a pasta do jogo pertence a outro usuário", 0},
      {"the game folder in a folder 0777", change("..", 0777, 0, 0),
       "a pasta que contém o jogo pode ser alterada por outros usuários: {above}", 0},
      {"the game folder in a folder another user's", change("..", 0755, kOtherUser, kOtherGroup),
       "a pasta que contém o jogo pertence a outro usuário: {above}", 0},
      {"the game folder in a sticky folder 01777", change("..", 01777, 0, 0), ""},
      {"the game folder sticky 01777", change("", 01777, 0, 0),
       "a pasta do jogo pode ser alterada por outros usuários", 0},
      {"data/ sticky 01777", change("data", 01777, 0, 0),
       "a pasta pode ser alterada por outros usuários: data/"},
      {"data/texture/ 0777, with no listed file in it",
       [](const fs::path& game) {
         fs::create_directories(game / "data/texture");
         ASSERT_EQ(::chmod((game / "data/texture").c_str(), 0777), 0);
       },
       "a pasta pode ser alterada por outros usuários: data/texture/"},
      {"bin/ 0777", change("bin", 0777, 0, 0),
       "a pasta pode ser alterada por outros usuários: bin/"},
      {"bin/ another user's", change("bin", 0755, kOtherUser, kOtherGroup),
       "a pasta pertence a outro usuário: bin/"},
      {"data/ 0775 of a group shared with others", change("data", 0775, 0, kSharedGroup),
       "a pasta pode ser alterada por outros usuários: data/"},
      {"config.json 0666",
       [](const fs::path& game) {
         write_text(game / "config.json", R"({"player": "settings"})");
         ASSERT_EQ(::chmod((game / "config.json").c_str(), 0666), 0);
       },
       "a configuração pode ser alterada por outros usuários: config.json"},
      {"config.json another user's",
       [](const fs::path& game) {
         write_text(game / "config.json", R"({"player": "settings"})");
         ASSERT_EQ(::chown((game / "config.json").c_str(), kOtherUser, kOtherGroup), 0);
       },
       "a configuração pertence a outro usuário (nobody): config.json: sudo chown 0:0 -- "
       "'{game}/config.json' a devolve a você"},
      {".update/ another user's, replaced",
       [](const fs::path& game) {
         write_text(game / ".update/data/data.part", "another user's");
         for (const auto* name : {".update", ".update/data", ".update/data/data.part"}) {
           ASSERT_EQ(::chown((game / name).c_str(), kOtherUser, kOtherGroup), 0);
         }
       },
       ""},
      {".update/data/ another user's inside the player's .update/, replaced",
       [](const fs::path& game) {
         fs::create_directories(game / ".update/data");
         ASSERT_EQ(::chmod((game / ".update").c_str(), 0700), 0);
         ASSERT_EQ(::chown((game / ".update/data").c_str(), kThirdUser, kThirdUser), 0);
       },
       ""},
      {"bin/ 0775 of the owner's private group", change("bin", 0775, 0, 0), ""},
      {"data/ 0775 of the owner's private group, with a list that lets another user write",
       listed("data", 0775),
       "a pasta tem uma lista de acesso que pode deixar outros alterá-la: data/", 1, true},
      {"data/ 0755 with the same list, whose mask keeps the user from writing",
       listed("data", 0755), "", 1, true},
      {"another user's file in data/", file("data/planted.bmp", kOtherUser, 0644),
       "o arquivo pertence a outro usuário: data/planted.bmp"},
      {"another user's file in data/texture/", file("data/texture/planted.bmp", kOtherUser, 0644),
       "o arquivo pertence a outro usuário: data/texture/planted.bmp"},
      {"a file of the player's 0666 in data/", file("data/own.bmp", 0, 0666),
       "o arquivo pode ser alterado por outros usuários: data/own.bmp"},
      {"a link in data/ to another user's file in a sticky folder",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
         write_text(shared / "theirs.bmp", "not the game's");
         ASSERT_EQ(::chown((shared / "theirs.bmp").c_str(), kOtherUser, kOtherGroup), 0);
         fs::create_symlink(shared / "theirs.bmp", game / "data/link.bmp");
       },
       "o arquivo pertence a outro usuário: {above}shared/theirs.bmp (pelo link data/link.bmp)"},
      {"a link in data/ to the player's own file in a sticky folder",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
         write_text(shared / "own.bmp", "the player's");
         fs::create_symlink(shared / "own.bmp", game / "data/link.bmp");
       },
       ""},
      {"a link in data/ to another user's link in a sticky folder, to the player's own file",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
         write_text(shared / "own.bmp", "the player's");
         fs::create_symlink("own.bmp", shared / "theirs.bmp");
         ASSERT_EQ(::lchown((shared / "theirs.bmp").c_str(), kOtherUser, kOtherGroup), 0);
         fs::create_symlink(shared / "theirs.bmp", game / "data/link.bmp");
       },
       "o arquivo pertence a outro usuário: {above}shared/theirs.bmp (pelo link data/link.bmp)"},
      {"a link in data/ to another user's link in a sticky folder closed to others",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         write_text(shared / "own.bmp", "the player's");
         fs::create_symlink("own.bmp", shared / "theirs.bmp");
         ASSERT_EQ(::lchown((shared / "theirs.bmp").c_str(), kOtherUser, kOtherGroup), 0);
         ASSERT_EQ(::chmod(shared.c_str(), 01755), 0);
         fs::create_symlink(shared / "theirs.bmp", game / "data/link.bmp");
       },
       ""},
      {"a link in data/ to the player's own link in a sticky folder",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
         write_text(shared / "own.bmp", "the player's");
         fs::create_symlink("own.bmp", shared / "linked.bmp");
         fs::create_symlink(shared / "linked.bmp", game / "data/link.bmp");
       },
       ""},
      {"a link in data/ whose end is missing in a sticky folder",
       [](const fs::path& game) {
         const auto shared = game.parent_path() / "shared";
         fs::create_directories(shared);
         ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
         fs::create_symlink(shared / "later.bmp", game / "data/link.bmp");
       },
       "a pasta pode ser alterada por outros usuários: {above}shared/ (pelo link data/link.bmp)"},
      {"a link in data/ whose end is missing in a folder of the player's",
       [](const fs::path& game) {
         fs::create_directories(game.parent_path() / "own");
         fs::create_symlink(game.parent_path() / "own/later.bmp", game / "data/link.bmp");
       },
       ""},
      {"another user's link in data/ to the player's own file",
       [](const fs::path& game) {
         write_text(game / "data/own.bmp", "the player's");
         fs::create_symlink("own.bmp", game / "data/link.bmp");
         ASSERT_EQ(::lchown((game / "data/link.bmp").c_str(), kOtherUser, kOtherGroup), 0);
       },
       "o arquivo pertence a outro usuário: data/link.bmp"},
      {"the game folder 0775 of the owner's private group, with a list that lets another user "
       "write",
       listed("", 0775), "a pasta do jogo tem uma lista de acesso que pode deixar outros alterá-la",
       0, true},
      {"a listed file 0664 with a list that lets another user write, downloaded again",
       listed("data/notes.txt", 0664), "", 1, true},
      {"bin/ 0775 of the owner's private group, another account's primary group",
       change("bin", 0775, 0, 0), "a pasta pode ser alterada por outros usuários: bin/", 1, false,
       &group_shared},
      {"bin/ 0775 of the owner's private group, no other account's primary group",
       change("bin", 0775, 0, 0), "", 1, false, &group_alone},
      {"bin/ 0775 of the owner's private group, the accounts not listed", change("bin", 0775, 0, 0),
       "a pasta pode ser alterada por outros usuários: bin/", 1, false, &accounts_unread},
      {"a folder at the probe's old name, on a disk without unnamed files",
       [](const fs::path& game) { fs::create_directories(game / ".merovance-modes-probe"); }, "", 1,
       false, &no_unnamed},
      {"a link at the probe's old name, on a disk without unnamed files",
       [](const fs::path& game) {
         write_text(game.parent_path() / "elsewhere", "kept");
         fs::create_symlink(game.parent_path() / "elsewhere", game / ".merovance-modes-probe");
       },
       "", 1, false, &no_unnamed},
      {".update/ 0777 with a folder 0777 inside",
       [](const fs::path& game) {
         fs::create_directories(game / ".update/data");
         ASSERT_EQ(::chmod((game / ".update").c_str(), 0777), 0);
         ASSERT_EQ(::chmod((game / ".update/data").c_str(), 0777), 0);
       },
       ""},
  };
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    if (c.needs_access_lists && !keeps_access_lists(install.f.game())) {
      skipped = true;
      continue;
    }
    c.setup(install.f.game());
    const auto done = install.run(c.ops);
    if (c.error.empty()) {
      ASSERT_TRUE(done.has_value()) << to_string(done.error());
      EXPECT_EQ(read_text(install.f.game() / "bin/client"), "new client");
      EXPECT_EQ(read_text(install.f.game() / "data/notes.txt"), "new notes");
      EXPECT_EQ(mode_of(install.f.game() / ".update"), 0700U);
      EXPECT_EQ(mode_of(install.f.game() / ".update/data"), 0700U);
      EXPECT_FALSE(probe_left(install.f.game()));
      if (fs::exists(install.f.game().parent_path() / "elsewhere")) {
        EXPECT_EQ(read_text(install.f.game().parent_path() / "elsewhere"), "kept");
      }
      continue;
    }
    ASSERT_FALSE(done.has_value());
    auto error = c.error;
    if (const auto at = error.find("{above}"); at != std::string::npos) {
      error.replace(at, 7, install.f.game().parent_path().string() + "/");
    }
    if (const auto at = error.find("{game}"); at != std::string::npos) {
      error.replace(at, 6, install.f.game().string());
    }

    EXPECT_EQ(to_string(done.error()), error);
    EXPECT_LE(install.f.server.total_requests(), c.most_requests) << "nothing but the manifest";
    EXPECT_EQ(read_text(install.f.game() / "bin/client"), "old client");
    EXPECT_EQ(read_text(install.f.game() / "data/notes.txt"), "old notes");
    EXPECT_FALSE(fs::exists(install.f.game() / ".merovance-version"));
    if (c.most_requests == 0) {
      // Refused on the way to the game folder: nothing made there.
      for (const auto* made : {".merovance-lock", ".update"}) {
        EXPECT_FALSE(fs::exists(install.f.game() / made)) << made;
      }
      EXPECT_FALSE(probe_left(install.f.game()));
    }
  }
  if (skipped) GTEST_SKIP() << "no access lists where the game folder lies";
}

// A folder of the listed files that is a link leading nowhere, into a
// folder of the player's own, ends the run before anything is downloaded,
// naming the folder and where the link leads: the launcher never makes
// what a link leads to.
TEST(UpdateTrust, AFolderThatIsALinkLeadingNowhereIsRefusedFirst) {
  struct Case {
    const char* folder;
    std::string target;  // "{above}" for the folder that holds the game folder
    std::string error;
  };
  const std::vector<Case> cases = {
      {"data", "{above}own/data",
       "a pasta é um link para um caminho que não existe: data/ (leva a {above}own/data)"},
      {"bin", "../own/gone/bin",
       "a pasta é um link para um caminho que não existe: bin/ (leva a {above}own/gone/bin)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Installation install;
    const auto above = install.f.game().parent_path().string() + "/";
    const auto with_above = [&](std::string text) {
      if (const auto at = text.find("{above}"); at != std::string::npos) text.replace(at, 7, above);
      return text;
    };
    fs::remove_all(install.f.game() / c.folder);
    fs::create_directories(install.f.game().parent_path() / "own");
    fs::create_directory_symlink(with_above(c.target), install.f.game() / c.folder);
    const auto done = install.run();
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()), with_above(c.error));
    EXPECT_LE(install.f.server.total_requests(), 1) << "nothing but the manifest";
    EXPECT_TRUE(fs::is_empty(install.f.game().parent_path() / "own"));
    EXPECT_FALSE(fs::exists(install.f.game() / ".merovance-version"));
  }
}

// A probe a run stopped between making it and removing it is removed at the
// start of the next run, whether that run makes one at a name or not; only
// an empty regular file of the launcher's user with no other name, at a
// probe's name, goes, and the log says so.
TEST(UpdateModes, ProbesAStoppedRunLeftAreRemovedAtTheStart) {
  const bool root = ::geteuid() == 0;
  const fs::path probe = ".merovance-modes-probe-0123456789abcdef";
  struct Case {
    const char* name;
    fs::path at;
    std::function<void(const fs::path& at)> setup;
    bool removed;
    bool needs_root = false;
  };
  const auto empty = [](const fs::path& at) { write_text(at, ""); };
  const std::vector<Case> cases = {
      {"the player's empty file", probe, empty, true},
      {"another of the player's, 0600", ".merovance-modes-probe-fedcba9876543210",
       [&](const fs::path& at) {
         empty(at);
         ASSERT_EQ(::chmod(at.c_str(), 0600), 0);
       },
       true},
      {"a file with bytes", probe, [](const fs::path& at) { write_text(at, "the player's"); },
       false},
      {"another user's empty file", probe,
       [&](const fs::path& at) {
         empty(at);
         ASSERT_EQ(::chown(at.c_str(), kOtherUser, kOtherGroup), 0);
       },
       false, true},
      {"an empty file with a second name", probe,
       [&](const fs::path& at) {
         empty(at.parent_path().parent_path() / "second");
         fs::create_hard_link(at.parent_path().parent_path() / "second", at);
       },
       false},
      {"a link to an empty file", probe,
       [&](const fs::path& at) {
         empty(at.parent_path().parent_path() / "elsewhere");
         fs::create_symlink(at.parent_path().parent_path() / "elsewhere", at);
       },
       false},
      {"a folder", probe, [](const fs::path& at) { fs::create_directory(at); }, false},
      {"a pipe", probe, [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
       false},
      {"the old name", ".merovance-modes-probe", empty, false},
      {"15 digits", ".merovance-modes-probe-0123456789abcde", empty, false},
      {"17 digits", ".merovance-modes-probe-0123456789abcdef0", empty, false},
      {"capital digits", ".merovance-modes-probe-0123456789ABCDEF", empty, false},
      {"no dash", ".merovance-modes-probe00123456789abcdef", empty, false},
  };
  NoUnnamedFiles no_unnamed;
  for (merovance::FileOps* ops :
       {static_cast<merovance::FileOps*>(nullptr), static_cast<merovance::FileOps*>(&no_unnamed)}) {
    SCOPED_TRACE(ops == nullptr ? "a disk that makes files without a name" : "one that does not");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.needs_root && !root) continue;
      Installation install;
      const auto at = install.f.game() / c.at;
      c.setup(at);
      ::testing::internal::CaptureStdout();
      const auto done = install.run(ops);
      const auto log = ::testing::internal::GetCapturedStdout();
      ASSERT_TRUE(done.has_value()) << to_string(done.error());
      struct stat info {};
      EXPECT_EQ(::lstat(at.c_str(), &info) != 0, c.removed);
      EXPECT_EQ(log.find("removed the disk probe a stopped run left: " + c.at.string()) !=
                    std::string::npos,
                c.removed)
          << log;
      for (const auto* kept : {"second", "elsewhere"}) {
        if (fs::exists(install.f.game().parent_path() / kept)) {
          EXPECT_EQ(read_text(install.f.game().parent_path() / kept), "");
        }
      }
    }
  }
  if (!root) GTEST_SKIP() << "another user's file needs root";
}

// Two launchers on one folder at once: the second, started while the
// first holds the probe it made at a name (a disk without unnamed files),
// says the folder is taken and leaves that probe alone; the first then
// removes its own and finishes.
TEST(UpdateModes, ASecondLauncherLeavesTheFirstsLiveProbe) {
  Installation install;
  // The first run's disk: while it looks at its probe, the second starts.
  class StartsASecondRun : public NoUnnamedFiles {
   public:
    explicit StartsASecondRun(Installation& install) : install_(install) {}
    std::error_code status(int fd, struct stat& info) override {
      if (!second_ && probe_left(install_.f.game())) {
        ::testing::internal::CaptureStdout();
        second_ = install_.run();
        second_log_ = ::testing::internal::GetCapturedStdout();
        probe_kept_ = probe_left(install_.f.game());
      }
      return FileOps::status(fd, info);
    }
    Installation& install_;
    std::optional<merovance::Result<void>> second_;
    std::string second_log_;
    bool probe_kept_ = false;
  } first_disk(install);
  const auto first = install.run(&first_disk);
  ASSERT_TRUE(first.has_value()) << to_string(first.error());
  ASSERT_TRUE(first_disk.second_.has_value()) << "the second run started";
  ASSERT_FALSE(first_disk.second_->has_value());
  EXPECT_EQ(to_string(first_disk.second_->error()),
            "outro launcher já está atualizando esta pasta: espere que ele termine, ou feche-o, e "
            "tente novamente");
  EXPECT_TRUE(first_disk.probe_kept_) << "the first's probe stays while it runs";
  EXPECT_EQ(first_disk.second_log_.find("removed the disk probe"), std::string::npos)
      << first_disk.second_log_;
  EXPECT_FALSE(probe_left(install.f.game()));
  EXPECT_EQ(read_text(install.f.game() / "bin/client"), "new client");
}

// A staging folder found open to others is replaced by a new one of the
// player's alone, and the log says so: anyone who opened it then could
// still reach it, and hold its lock. What it held goes with it, and nothing
// is left beside. One of the player's alone stays the folder it was; a bit
// of its own (set-group-id) is cleared in place.
TEST(UpdateModes, AStagingFolderOthersCouldOpenIsReplaced) {
  struct Case {
    mode_t found;
    bool replaced;
  };
  for (const auto& c : {Case{0777, true}, Case{0755, true}, Case{0711, true}, Case{0700, false},
                        Case{02700, false}}) {
    SCOPED_TRACE(fmt::format("{:04o}", c.found));
    Installation install;
    const auto staging = install.f.game() / ".update";
    write_text(staging / "data/left.part", "left by a stopped run");
    ASSERT_EQ(::chmod((staging / "data").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(staging.c_str(), c.found), 0);
    // Open, so that its inode is not given to the new one.
    const int old = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    ::testing::internal::CaptureStdout();
    const auto done = install.run();
    const auto log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    EXPECT_EQ(mode_of(staging), 0700U);
    struct stat before {};
    struct stat after {};
    ASSERT_EQ(::fstat(old, &before), 0);
    ::close(old);
    ASSERT_EQ(::lstat(staging.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    EXPECT_EQ(fs::exists(staging / "data/left.part"), !c.replaced);
    EXPECT_EQ(log.find("replaced .update/, which other users could open") != std::string::npos,
              c.replaced)
        << log;
    EXPECT_FALSE(merovance::testing::name_starting_with(install.f.game(), ".merovance-aside-"));
  }
}

// What a run moved aside to remove and could not remove whole before it
// was stopped is removed at the start of the next, whatever it is, a link
// inside not followed; the log says so.
TEST(UpdateModes, WhatAStoppedRunPutAsideIsRemovedAtTheStart) {
  Installation install;
  const auto game = install.f.game();
  const auto elsewhere = game.parent_path() / "elsewhere";
  write_text(elsewhere / "kept", "the player's");
  const fs::path folder = ".merovance-aside-0123456789abcdef";
  const fs::path file = ".merovance-aside-fedcba9876543210";
  write_text(game / folder / "data/data.part", "half a download");
  fs::create_directory_symlink(elsewhere, game / folder / "data/link");
  write_text(game / file, "");
  // Deeper than the removal's stack goes: cut off, and all removed.
  const fs::path deep = ".merovance-aside-00000000deadbeef";
  ASSERT_TRUE(merovance::testing::make_deep_folders(game, deep.string(),
                                                    merovance::Trust::kDeepestFolders + 50));
  ::testing::internal::CaptureStdout();
  const auto done = install.run();
  const auto log = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(done.has_value()) << to_string(done.error());
  EXPECT_FALSE(merovance::testing::name_starting_with(game, ".merovance-aside-")) << log;
  for (const auto& name : {folder, file, deep}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(game / name))) << name;
    EXPECT_NE(log.find("removed what a stopped run put aside: " + name.string()), std::string::npos)
        << log;
  }
  EXPECT_EQ(read_text(elsewhere / "kept"), "the player's");
}

// What the launcher makes has its own modes, whatever the file mode
// creation mask: no one else may write any of it, and the staging folder is
// its user's alone.
TEST(UpdateModes, WhatTheRunMakesHasFixedModesWhateverTheMask) {
  for (const mode_t mask : {0000, 0002, 0077}) {
    SCOPED_TRACE(fmt::format("umask {:03o}", mask));
    // The player's folder, made before the mask is set.
    UpdateFixture f;
    struct MaskForTheTest {
      mode_t before;
      ~MaskForTheTest() { ::umask(before); }
    } const restore{::umask(mask)};
    auto manifest = sample_manifest();
    manifest.launch = "bin/tools/client";
    manifest.files = {f.serve("bin/tools/client", "program"), f.serve("data/data.grf", "archive")};
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    const std::vector<std::pair<const char*, mode_t>> expected = {
        {".update", 0700},
        {".update/bin", 0700},
        {".update/bin/tools", 0700},
        {".update/data", 0700},
        {"bin", 0755},
        {"bin/tools", 0755},
        {"data", 0755},
        {"bin/tools/client", 0644},
        {"data/data.grf", 0644},
        {"config.json", 0644},
        {".merovance-version", 0644},
    };
    for (const auto& [path, mode] : expected) {
      EXPECT_EQ(mode_of(f.game() / path), mode) << path;
    }
    EXPECT_FALSE(probe_left(f.game()));
  }
}

// File operations of a disk that keeps no modes, as FAT, exFAT and NTFS
// through FUSE: every file shows 0777 however it was made, and none can be
// made without a name; the folders on the way show so too where
// `folders_too`, as on such a disk, or keep their modes, to see the probe
// alone say so.
class NoModesKept : public NoUnnamedFiles {
 public:
  explicit NoModesKept(bool folders_too) : folders_too_(folders_too) {}
  std::error_code status(int fd, struct stat& info) override {
    if (auto failed = FileOps::status(fd, info)) return failed;
    info.st_mode |= 0777;
    return {};
  }
  std::error_code link_status(const fs::path& path, struct stat& info) override {
    if (auto failed = FileOps::link_status(path, info)) return failed;
    if (folders_too_) info.st_mode |= 0777;
    return {};
  }

 private:
  bool folders_too_;
};

// The run ends before anything is fetched, with what the disk is and how
// to mount it, instead of downloading every file again on every run; also
// where the game folder and those above show open to all, as on such a
// disk, and over what an earlier run on such a disk left, which shows open
// to all and another user's (the disk's owner, root, when mounted without
// `uid=`): the disk is named, not its folders.
TEST(UpdateModes, ADiskThatKeepsNoModesEndsTheRunAtOnce) {
  const std::string named_disk = fmt::format(
      "o disco da pasta do jogo não guarda as permissões dos arquivos, e outros usuários "
      "poderiam alterá-los: monte-o em seu nome, só para o dono (FAT e exFAT: "
      "uid={0},gid={1},umask=077; NTFS: uid={0},gid={1},umask=077 ou permissions)",
      ::geteuid(), ::getegid());
  const bool root = ::geteuid() == 0;
  for (const bool folders_too : {false, true}) {
    for (const bool left_before : {false, true}) {
      SCOPED_TRACE(folders_too ? "the folders shown open too" : "the probe alone shown open");
      SCOPED_TRACE(left_before ? "over what an earlier run left" : "a first run");
      if (left_before && !root) continue;
      Installation install;
      const auto game = install.f.game();
      if (left_before) {
        fs::create_directories(game / ".update/bin");
        for (const auto* path : {"", ".update", ".update/bin"}) {
          ASSERT_EQ(::chown((game / path).c_str(), kOtherUser, kOtherGroup), 0);
          ASSERT_EQ(::chmod((game / path).c_str(), 0777), 0);
        }
      }
      NoModesKept ops(folders_too);
      const auto done = install.run(&ops);
      ASSERT_FALSE(done.has_value());
      EXPECT_EQ(to_string(done.error()), named_disk);
      EXPECT_EQ(install.f.server.total_requests(), 0) << "nothing fetched";
      EXPECT_EQ(read_text(game / "bin/client"), "old client");
      EXPECT_FALSE(probe_left(game));
      EXPECT_EQ(fs::exists(game / ".update"), left_before);
      EXPECT_FALSE(fs::exists(game / ".merovance-version"));
    }
  }
  if (!root) GTEST_SKIP() << "another user's folders need root";
}

// A game folder the launcher cannot add a file to is said so, once its
// folders are judged, before anything is fetched: one on a read-only disk,
// and one of
// root's the launcher's user may not write.
TEST(UpdateModes, AGameFolderThatCannotBeWrittenIsSaidSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, for a mount and another user";
  struct Case {
    const char* name;
    bool read_only_disk;
    int error;
  };
  const Case cases[] = {
      {"a read-only disk", true, EROFS},
      {"a folder of root's, the launcher another user", false, EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    const auto game = install.f.game();
    merovance::Result<void> done;
    bool ran = false;
    if (c.read_only_disk) {
      ran = with_mounts({{"tmpfs", game, "tmpfs", MS_RDONLY, "mode=0755"}},
                        [&] { done = install.run(); });
      if (!ran) GTEST_SKIP() << "no mount namespace of its own";
    } else {
      ran = as_user(kOtherUser, kOtherGroup, [&] { done = install.run(); });
      ASSERT_TRUE(ran);
    }
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()),
              "não foi possível escrever na pasta do jogo: " + os_text(c.error));
    EXPECT_EQ(install.f.server.total_requests(), 0) << "nothing fetched";
  }
}

// A game folder its owner may enter and write but not read (0311) is
// updated as any other: the run needs no listing of it.
TEST(UpdateModes, AGameFolderItsOwnerCannotReadIsUpdated) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become the folder's owner";
  UpdateFixture f;
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {f.serve("client", "program")};
  f.publish(manifest);
  ASSERT_EQ(::chown(f.game().c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(f.game().c_str(), 0311), 0);
  merovance::Result<void> done;
  ASSERT_TRUE(as_user(kOtherUser, kOtherGroup, [&] {
    auto [sender, receiver] = merovance::ui_channel();
    done = update_files(sender, f.options());
  }));
  ASSERT_TRUE(done.has_value()) << to_string(done.error());
  EXPECT_EQ(read_text(f.game() / "client"), "program");
}

// Someone who puts another file at the part file's name after it was
// hashed: the name no longer stands for the file hashed, and nothing is
// moved into place.
class SwapBeforeRename : public merovance::FileOps {
 public:
  SwapBeforeRename(fs::path part, fs::path other)
      : part_(std::move(part)), other_(std::move(other)) {}
  std::error_code link_status(const fs::path& path, struct stat& info) override {
    if (path == part_) fs::rename(other_, part_);
    return FileOps::link_status(path, info);
  }

 private:
  fs::path part_;
  fs::path other_;
};

TEST(UpdateActivation, APartFileSwappedBeforeTheRenameIsNotActivated) {
  UpdateFixture f;
  write_text(f.game() / "x", "old");
  write_text(f.game() / ".update/planted", "planted");
  fs::permissions(f.game() / ".update", fs::perms::owner_all);
  auto manifest = sample_manifest();
  manifest.files = {f.serve("x", "fresh")};
  f.publish(manifest);
  SwapBeforeRename ops(f.game() / ".update/x.part", f.game() / ".update/planted");
  auto options = f.options();
  options.file_ops = &ops;
  auto [sender, receiver] = merovance::ui_channel();
  const auto done = update_files(sender, options);
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(to_string(done.error()),
            "falha atualizando x: o arquivo baixado foi trocado antes de ser ativado");
  EXPECT_EQ(read_text(f.game() / "x"), "old");
  EXPECT_FALSE(fs::exists(f.game() / ".merovance-version"));
}

// A file the launcher's user could not put in place is found before it is
// downloaded: nothing is fetched, no part file is left. The launcher runs as
// nobody in a game folder of its own.
TEST(UpdateReplace, AFileThatCannotBeReplacedIsRefusedBeforeItsDownload) {
  if (::geteuid() != 0) GTEST_SKIP() << "other users need root";
  struct Case {
    const char* name;
    mode_t bin_mode;
    uid_t bin_owner;
    uid_t client_owner;
    int error;
    gid_t launcher_group = kOtherGroup;
  };
  // In a sticky folder a file is replaced by its owner or the folder's. The
  // trust rule leaves such a folder only to its owner, so the launcher's
  // user writes one of root's through root's private group, which is its
  // primary group here: the rule reads only the members the group lists.
  const Case cases[] = {
      {"a read-only folder of the launcher's user", 0555, kOtherUser, kOtherUser, EACCES},
      {"a sticky folder of root's the launcher's user may write, and a third user's file", 01775, 0,
       kThirdUser, EPERM, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    const auto game = install.f.game();
    for (const auto* path : {"", "data", "data/notes.txt"}) {
      ASSERT_EQ(::chown((game / path).c_str(), kOtherUser, kOtherGroup), 0) << path;
    }
    ASSERT_EQ(::chown((game / "bin").c_str(), c.bin_owner, c.bin_owner), 0);
    ASSERT_EQ(::chmod((game / "bin").c_str(), c.bin_mode), 0);
    ASSERT_EQ(::chown((game / "bin/client").c_str(), c.client_owner, c.client_owner), 0);
    merovance::Result<void> done;
    ASSERT_TRUE(as_user(kOtherUser, c.launcher_group, [&] { done = install.run(); }));
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()),
              "falha atualizando bin/client: não é possível substituir o arquivo: bin/: " +
                  os_text(c.error));
    EXPECT_EQ(install.f.server.requests("/files/1"), 0) << "nothing fetched for it";
    EXPECT_FALSE(fs::exists(game / ".update/bin/client.part"));
    EXPECT_EQ(read_text(game / "bin/client"), "old client");
    EXPECT_EQ(read_text(game / "data/notes.txt"), "new notes") << "the file before it is done";
  }
}

}  // namespace
}  // namespace update_trust_test
