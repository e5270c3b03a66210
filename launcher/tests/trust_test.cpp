// The trust rule: who besides the launcher's user may change a file or a
// folder, from its status, and the folders it judges on a path, from the
// root down.
#include <merovance/trust.hpp>

#include "access_list.hpp"
#include "other_user.hpp"
#include "private_mounts.hpp"
#include "temp_dir.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace trust_test {
namespace {

using merovance::FileOps;
using merovance::GameFiles;
using merovance::ListedFiles;
using merovance::Trust;
using merovance::Writers;
using merovance::testing::add_named_writer;
using merovance::testing::kOtherGroup;
using merovance::testing::kOtherUser;
using merovance::testing::kSharedGroup;
using merovance::testing::ListMade;
using merovance::testing::TempDir;
using merovance::testing::with_mounts;
using merovance::testing::write_text;
namespace fs = std::filesystem;

// A group no entry of the system names.
constexpr gid_t kNoSuchGroup = 4242421;

TEST(WritersOf, TrustsOwnerOnlyWriteWithThePrivateGroup) {
  const uid_t self = ::geteuid();
  const gid_t own_group = ::getegid();
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    Writers expected;
  };
  const Case cases[] = {
      {"a file 0644", self, own_group, S_IFREG | 0644, Writers::kOwnerOnly},
      {"a file of root's 0755", 0, 0, S_IFREG | 0755, Writers::kOwnerOnly},
      {"a file 0646", self, own_group, S_IFREG | 0646, Writers::kGroupOrOthers},
      {"a file 0664 of a shared group", self, kSharedGroup, S_IFREG | 0664,
       Writers::kGroupOrOthers},
      {"a file 0664 of a group no one is in", self, kNoSuchGroup, S_IFREG | 0664,
       Writers::kGroupOrOthers},
      {"a sticky file 01777", self, own_group, S_IFREG | 01777, Writers::kGroupOrOthers},
      {"a folder 0777", self, own_group, S_IFDIR | 0777, Writers::kGroupOrOthers},
      {"a folder 0775 of a shared group", self, kSharedGroup, S_IFDIR | 0775,
       Writers::kGroupOrOthers},
      // Only a folder above the game folder may be sticky (see the walk).
      {"a sticky folder 01777", self, own_group, S_IFDIR | 01777, Writers::kGroupOrOthers},
      {"another user's file 0600", kOtherUser, kSharedGroup, S_IFREG | 0600,
       Writers::kAnotherOwner},
      {"another user's sticky folder", kOtherUser, kSharedGroup, S_IFDIR | 01777,
       Writers::kAnotherOwner},
  };
  // The statuses are made up; the folder stands for a file without an
  // access list.
  const TempDir plain;
  Trust trust;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat info {};
    info.st_uid = c.owner;
    info.st_gid = c.group;
    info.st_mode = c.mode;
    EXPECT_EQ(trust.writers_of(plain.path(), info), c.expected);
  }
}

// A group write bit counts as the owner's when the group is the owner's
// private group (root's group here, whose only member is root) and no
// access list may let others write: with one, the group bits show the
// list's mask. The rule reads the list at the name and through an open file
// alike.
TEST(WritersOf, TheOwnersPrivateGroupMayWriteUnlessAnAccessListMayLetOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, the one member of its group";
  struct Case {
    const char* name;
    bool folder;
    mode_t mode;
    bool listed;
    Writers expected;
  };
  const Case cases[] = {
      {"a file 0664", false, 0664, false, Writers::kOwnerOnly},
      {"a folder 0775", true, 0775, false, Writers::kOwnerOnly},
      {"a file 0664 with a named user", false, 0664, true, Writers::kAccessList},
      {"a folder 0775 with a named user", true, 0775, true, Writers::kAccessList},
      {"a folder 0755 with a named user, masked to read", true, 0755, true, Writers::kOwnerOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const auto path = dir / "judged";
    if (c.folder) {
      fs::create_directory(path);
    } else {
      write_text(path, "bytes");
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.listed) {
      const auto made = add_named_writer(path, kOtherUser);
      if (made == ListMade::kNotKeptHere) GTEST_SKIP() << "no access lists on " << dir.path();
      ASSERT_EQ(made, ListMade::kMade);
    }
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 07777, c.mode) << "the list keeps the mode";
    EXPECT_EQ(Trust().writers_of(path, info), c.expected);
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Trust().writers_of(fd, info), c.expected) << "through an open file";
    ::close(fd);
  }
}

// File operations on a disk whose attributes cannot be read.
class UnreadableAttributes : public FileOps {
 public:
  std::error_code access_list(int, bool&) override { return error(); }
  std::error_code link_access_list(const fs::path&, bool&) override { return error(); }

 private:
  static std::error_code error() { return {EIO, std::system_category()}; }
};

// Only a group write bit the private-group rule would leave to the owner
// makes the list matter; where it cannot be read, the error names the
// folder, and where nothing depends on it, it is not asked.
TEST(Trust, AnAccessListThatCannotBeReadIsAnErrorWhereItMatters) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, the one member of its group";
  const TempDir dir;
  fs::create_directories(dir / "game/data");
  ASSERT_EQ(::chmod((dir / "game").c_str(), 0755), 0);
  UnreadableAttributes ops;
  for (const mode_t mode : {0755, 0775}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod((dir / "game/data").c_str(), mode), 0);
    Trust trust(ops);
    ASSERT_TRUE(trust.enter(dir / "game").has_value());
    const auto checked =
        check_installation(trust, GameFiles{{}, "client", "data"}, ListedFiles::kFoldersOnly);
    if (mode == 0755) {
      EXPECT_TRUE(checked.has_value()) << to_string(checked.error());
    } else {
      ASSERT_FALSE(checked.has_value());
      EXPECT_EQ(to_string(checked.error()),
                (dir / "game/data").string() + ": " + std::strerror(EIO));
    }
  }
}

// The real disk says whether a name carries a list: none where it keeps no
// attributes at all (/proc), an error where nothing stands.
TEST(AccessLists, AreReadByNameAndThroughAnOpenFile) {
  const TempDir dir;
  fs::create_directory(dir / "listed");
  fs::create_directory(dir / "plain");
  const bool kept = add_named_writer(dir / "listed", kOtherUser) == ListMade::kMade;
  struct Case {
    fs::path path;
    bool present;
  };
  std::vector<Case> cases = {{"/proc", false}, {dir / "plain", false}};
  if (kept) cases.push_back({dir / "listed", true});
  auto& ops = merovance::real_file_ops();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    bool present = !c.present;
    EXPECT_FALSE(ops.link_access_list(c.path, present));
    EXPECT_EQ(present, c.present);
    const int fd = ::open(c.path.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    present = !c.present;
    EXPECT_FALSE(ops.access_list(fd, present));
    EXPECT_EQ(present, c.present);
    ::close(fd);
  }
  bool present = false;
  EXPECT_EQ(ops.link_access_list(dir / "missing", present),
            std::error_code(ENOENT, std::system_category()));
  if (!kept) GTEST_SKIP() << "no access lists on " << dir.path();
}

// The staging folder must be the launcher's user's own; root's counts as
// another user's there, and is trusted elsewhere. The launcher runs as
// nobody.
TEST(WritersOf, TheStagingFolderIsTheUsersAlone) {
  struct stat info {};
  info.st_mode = S_IFDIR | 0700;
  Writers staging = Writers::kOwnerOnly;
  Writers elsewhere = Writers::kAnotherOwner;
  if (!merovance::testing::as_user(kOtherUser, kOtherGroup, [&] {
        // Neither answer depends on an access list.
        staging = Trust()
                      .writers_of("/", info, merovance::Owners::kUserAlone)
                      .value_or(Writers::kGroupOrOthers);
        elsewhere = Trust().writers_of("/", info).value_or(Writers::kGroupOrOthers);
      })) {
    GTEST_SKIP() << "needs root, to become another user";
  }
  EXPECT_EQ(staging, Writers::kAnotherOwner);
  EXPECT_EQ(elsewhere, Writers::kOwnerOnly);
}

// A group's write bit counts as its owner's when the group is the owner's
// user-private group: their primary group, with their name, listing no one
// else. Each row reads its own group database in place of /etc/group; the
// owner is root, whose primary group is 0.
TEST(WritersOf, AGroupIsTheOwnersWhenItIsTheirPrivateGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, for a mount namespace";
  struct Case {
    const char* name;
    const char* groups;  // the group database
    gid_t group;         // the file's group
    Writers expected;
  };
  const Case cases[] = {
      {"named after the owner, no members", "root:x:0:\n", 0, Writers::kOwnerOnly},
      {"named after the owner, listing the owner", "root:x:0:root\n", 0, Writers::kOwnerOnly},
      {"listing another member", "root:x:0:root,daemon\n", 0, Writers::kGroupOrOthers},
      {"named otherwise", "wheel:x:0:\n", 0, Writers::kGroupOrOthers},
      {"with the owner's name but not their primary group", "root:x:7:\n", 7,
       Writers::kGroupOrOthers},
      {"listing only another member", "root:x:0:daemon\n", 0, Writers::kGroupOrOthers},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_text(dir / "group", c.groups);
    Writers found = Writers::kOwnerOnly;
    struct stat info {};
    info.st_uid = 0;
    info.st_gid = c.group;
    info.st_mode = S_IFREG | 0664;
    if (!with_mounts({{dir / "group", "/etc/group", nullptr, 0, ""}}, [&] {
          found = Trust().writers_of(dir.path(), info).value_or(Writers::kAnotherOwner);
        })) {
      GTEST_SKIP() << "no mount namespace of its own";
    }
    EXPECT_EQ(found, c.expected);
  }
}

// Every folder from the root down to the game folder, and on the way to
// what the client reads, with links followed: a folder above the game
// folder may be sticky, the game folder and what lies in it may not, and
// the folder a link stands for is judged as the name it stands at.
TEST(Trust, EveryFolderOnThePathFromTheRootIsJudged) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> setup;
    const char* game;   // the game folder, in the row's folder
    std::string error;  // "{dir}" for the row's folder; empty: trusted
    std::string data = "data";
    fs::path base = fs::temp_directory_path();  // where the row's folder is made
  };
  // Where many folders are made and removed quickly: in memory.
  const fs::path in_memory = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
  const auto folder = [](const fs::path& path, mode_t mode) {
    fs::create_directories(path);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  // `count` folders in `chain`, the first reached by the link data/next
  // of the game folder `game`, each of the others by the link "next" in
  // the one before; a file others may write in the last.
  const auto linked_chain = [&](const fs::path& game, const fs::path& chain, int count) {
    folder(game / "data", 0755);
    folder(chain, 0755);
    fs::path link = game / "data/next";
    for (int i = 0; i < count; ++i) {
      const auto next = chain / ("d" + std::to_string(i));
      ASSERT_EQ(::mkdir(next.c_str(), 0755), 0);
      fs::create_directory_symlink(next, link);
      link = next / "next";
    }
    write_text(chain / ("d" + std::to_string(count - 1)) / "planted.bmp", "not the game's");
    ASSERT_EQ(::chmod((chain / ("d" + std::to_string(count - 1)) / "planted.bmp").c_str(), 0666),
              0);
  };
  const std::vector<Case> cases = {
      {"a folder above others may write",
       [&](const fs::path& d) {
         folder(d / "open/game", 0755);
         folder(d / "open", 0777);
       },
       "open/game", "a pasta que contém o jogo pode ser alterada por outros usuários: {dir}/open/"},
      {"a sticky folder above",
       [&](const fs::path& d) {
         folder(d / "shared/game", 0755);
         folder(d / "shared", 01777);
       },
       "shared/game", ""},
      {"the game folder sticky", [&](const fs::path& d) { folder(d / "game", 01777); }, "game",
       "a pasta do jogo pode ser alterada por outros usuários"},
      {"a game folder reached through a link into a folder others may write",
       [&](const fs::path& d) {
         folder(d / "open/game", 0755);
         folder(d / "open", 0777);
         fs::create_directory_symlink(d / "open/game", d / "game");
       },
       "game", "a pasta que contém o jogo pode ser alterada por outros usuários: {dir}/open/"},
      {"a folder inside linked into a folder others may write",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "open/data", 0755);
         folder(d / "open", 0777);
         fs::create_directory_symlink(d / "open/data", d / "game/data");
       },
       "game", "a pasta pode ser alterada por outros usuários: {dir}/open/ (pelo link data)"},
      {"a folder inside linked into a sticky folder",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "shared/data", 0755);
         folder(d / "shared", 01777);
         fs::create_directory_symlink("../shared/data", d / "game/data");
       },
       "game", ""},
      {"a folder inside linked to a sticky folder itself",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "shared", 01777);
         fs::create_directory_symlink(d / "shared", d / "game/data");
       },
       "game", "a pasta pode ser alterada por outros usuários: {dir}/shared/ (pelo link data)"},
      {"a link back up in the data folder, and a loop",
       [&](const fs::path& d) {
         folder(d / "game/data/texture", 0755);
         fs::create_directory_symlink("..", d / "game/data/texture/up");
         fs::create_symlink("b", d / "game/data/a");
         fs::create_symlink("a", d / "game/data/b");
       },
       "game", ""},
      {"a link in the data folder to a name missing below a folder missing in a sticky folder",
       [&](const fs::path& d) {
         folder(d / "game/data", 0755);
         folder(d / "shared", 01777);
         fs::create_symlink(d / "shared/later/file.bmp", d / "game/data/file.bmp");
       },
       "game",
       "a pasta pode ser alterada por outros usuários: {dir}/shared/ (pelo link data/file.bmp)"},
      {"a link in the data folder to a name missing in a folder of the player's",
       [&](const fs::path& d) {
         folder(d / "game/data", 0755);
         folder(d / "own", 0755);
         fs::create_symlink(d / "own/later.bmp", d / "game/data/file.bmp");
       },
       "game", ""},
      {"the data folder a link to a folder missing in a sticky folder",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "shared", 01777);
         fs::create_directory_symlink(d / "shared/data", d / "game/data");
       },
       "game", "a pasta pode ser alterada por outros usuários: {dir}/shared/ (pelo link data)"},
      {"the settings a link to a name missing in a sticky folder",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "shared", 01777);
         fs::create_symlink(d / "shared/config.json", d / "game/config.json");
       },
       "game",
       "a pasta pode ser alterada por outros usuários: {dir}/shared/ (pelo link config.json)"},
      {"a chain of 100 folders, each reached by a link from the one before",
       [&](const fs::path& d) { linked_chain(d / "game", d / "chain", 100); }, "game",
       "o arquivo pode ser alterado por outros usuários: {dir}/chain/d99/planted.bmp (pelo link "
       "data/next)"},
      // Deeper than any path the system opens: refused where it would go
      // deeper, never by the call stack.
      {"a chain of 10,000 folders, each reached by a link from the one before",
       [&](const fs::path& d) { linked_chain(d / "game", d / "chain", 10000); }, "game",
       "pastas demais umas dentro das outras (mais de 2048): {dir}/chain/d2047/ (pelo link "
       "data/next)",
       "data", in_memory},
      // A folder reached through links counts as deep as one reached by name.
      {"a chain of 2,040 folders, each reached by a link, then 10 folders one inside the other",
       [&](const fs::path& d) {
         linked_chain(d / "game", d / "chain", 2040);
         fs::create_directories(d / "chain/d2039/a/a/a/a/a/a/a/a/a/a");
       },
       "game",
       "pastas demais umas dentro das outras (mais de 2048): {dir}/chain/d2039/a/a/a/a/a/a/a/a/ "
       "(pelo link data/next)",
       "data", in_memory},
      {"the data folder a link to a name missing in a folder of the player's",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "own", 0755);
         fs::create_directory_symlink(d / "own/data", d / "game/data");
       },
       "game", "a pasta é um link para um caminho que não existe: data/ (leva a {dir}/own/data)"},
      {"the data folder a link through a folder missing in a folder of the player's",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "own", 0755);
         fs::create_directory_symlink("../own/gone/data", d / "game/data");
       },
       "game",
       "a pasta é um link para um caminho que não existe: data/ (leva a {dir}/own/gone/data)"},
      {"the data folder a link to itself",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         fs::create_directory_symlink("data", d / "game/data");
       },
       "game", "a pasta é um link que passa por links demais: data/"},
      {"a data folder named whole, missing in a sticky folder",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "shared", 01777);
       },
       "game", "a pasta pode ser alterada por outros usuários: {dir}/shared/", "{dir}/shared/data"},
      {"a data folder named whole, above it a folder others may write",
       [&](const fs::path& d) {
         folder(d / "game", 0755);
         folder(d / "open/data", 0755);
         folder(d / "open", 0777);
       },
       "game", "a pasta pode ser alterada por outros usuários: {dir}/open/", "{dir}/open/data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir(c.base);
    c.setup(dir.path());
    const auto with_dir = [&](std::string text) {
      for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
        text.replace(at, 5, dir.path().string());
      }
      return text;
    };
    Trust trust;
    const auto checked = [&]() -> merovance::Result<void> {
      auto entered = trust.enter(dir / c.game);
      if (!entered) return tl::make_unexpected(entered.error());
      return check_installation(trust, GameFiles{{}, "client", with_dir(c.data)},
                                ListedFiles::kFoldersOnly);
    }();
    if (c.error.empty()) {
      EXPECT_TRUE(checked.has_value()) << to_string(checked.error());
    } else {
      ASSERT_FALSE(checked.has_value());
      EXPECT_EQ(to_string(checked.error()), with_dir(c.error));
    }
  }
}

// Makes `count` folders named `name` one inside the other in `top`, and in
// the deepest a file named `file` (none where empty), through descriptors:
// their paths may be longer than any the system opens.
void make_deep_tree(const fs::path& top, int count, const std::string& name,
                    const std::string& file) {
  int at = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0);
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(::mkdirat(at, name.c_str(), 0755), 0) << i;
    const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(at);
    ASSERT_GE(next, 0);
    at = next;
  }
  if (!file.empty()) {
    const int made = ::openat(at, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(made, 0) << file;
    ::close(made);
  }
  ::close(at);
}

// Cuts the tree `make_deep_tree` made into pieces of `kPiece` folders, each
// moved up into `top`, so that removing them by path (TempDir) works.
void cut_deep_tree(const fs::path& top, const std::string& name) {
  constexpr int kPiece = 512;
  const int top_fd = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(top_fd, 0);
  // The folder the piece being cut starts in.
  int at = ::dup(top_fd);
  for (int piece = 0; at >= 0; ++piece) {
    bool deeper = true;
    for (int i = 0; i < kPiece && deeper; ++i) {
      const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      deeper = next >= 0;
      if (deeper) {
        ::close(at);
        at = next;
      }
    }
    const auto cut = "piece" + std::to_string(piece);
    const bool moved = deeper && ::renameat(at, name.c_str(), top_fd, cut.c_str()) == 0;
    ::close(at);
    at = moved ? ::openat(top_fd, cut.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
  }
  ::close(top_fd);
}

// A tree of folders alone reaches the longest path the system opens before
// the depth bound: a name past that path is refused, the name that reaches
// it is not, and so is a tree one folder deeper than the bound.
TEST(Trust, ANamePastTheLongestPathIsRefused) {
  constexpr std::size_t kLongest = PATH_MAX - 1;
  struct Case {
    const char* name;
    std::size_t length;  // of the deepest name's path; 0: the folders alone
    int folders = 0;     // where `length` is 0
  };
  const Case cases[] = {
      {"the deepest name as long as the longest path", kLongest},
      {"the deepest name one byte longer", kLongest + 1},
      {"one folder deeper than the bound", 0, static_cast<int>(Trust::kDeepestFolders)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir(fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path());
    fs::create_directories(dir / "game/data");
    const auto data = (dir / "game/data").string();
    // Folders "a" while a file name of 1 to 200 bytes can make up the rest.
    int folders = c.folders;
    std::string file;
    if (c.length != 0) {
      folders = static_cast<int>((c.length - data.size() - 2) / 2);
      while (c.length - data.size() - 2 * static_cast<std::size_t>(folders) - 1 > 200) --folders;
      file.assign(c.length - data.size() - 2 * static_cast<std::size_t>(folders) - 1, 'f');
    }
    make_deep_tree(dir / "game/data", folders, "a", file);
    Trust trust;
    ASSERT_TRUE(trust.enter(dir / "game").has_value());
    const auto checked =
        check_installation(trust, GameFiles{{}, "client", "data"}, ListedFiles::kFoldersOnly);
    // The first name whose path is too long, from the game folder.
    std::string refused = "data";
    for (int i = 0; i < folders && refused.size() + (dir / "game/").string().size() <= kLongest;
         ++i) {
      refused += "/a";
    }
    if (refused.size() + (dir / "game/").string().size() <= kLongest) refused += "/" + file;
    if (c.length == kLongest) {
      EXPECT_TRUE(checked.has_value()) << to_string(checked.error());
    } else {
      ASSERT_FALSE(checked.has_value());
      EXPECT_EQ(to_string(checked.error()),
                fmt::format("caminho longo demais (mais de {} bytes): {}", kLongest,
                            merovance::shorten_middle(refused)));
    }
    cut_deep_tree(dir / "game/data", "a");
  }
}

}  // namespace
}  // namespace trust_test
