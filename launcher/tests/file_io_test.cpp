// What the launcher removes of its own in the game folder: moved aside
// first, removed only where it is still what was judged, no link followed.
#include "file_io.hpp"

#include "temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace file_io_test {
namespace {

using merovance::identity_of;
using merovance::remove_by_moving_aside;
using merovance::testing::read_text;
using merovance::testing::TempDir;
using merovance::testing::write_text;
namespace fs = std::filesystem;

bool aside_left(const fs::path& folder) {
  return merovance::testing::name_starting_with(folder, ".merovance-aside-");
}

struct stat status_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A folder with files, folders and a link to a folder elsewhere goes whole,
// and what the link leads to stays; a file goes too.
TEST(RemoveByMovingAside, RemovesWhatWasJudgedWholeWithoutFollowingLinks) {
  TempDir dir;
  const auto game = dir / "game";
  write_text(dir / "elsewhere/kept", "the player's");
  write_text(game / ".update/data/deep/x.part", "part");
  write_text(game / ".update/y.part", "part");
  fs::create_directory_symlink(dir / "elsewhere", game / ".update/data/link");
  write_text(game / ".merovance-lock", "");
  for (const auto* name : {".update", ".merovance-lock"}) {
    SCOPED_TRACE(name);
    const auto removed = remove_by_moving_aside(AT_FDCWD, game / name, AT_FDCWD, game,
                                                identity_of(status_of(game / name)));
    ASSERT_TRUE(removed.has_value()) << to_string(removed.error());
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(game / name)));
    EXPECT_FALSE(aside_left(game));
  }
  EXPECT_EQ(read_text(dir / "elsewhere/kept"), "the player's");
}

// What stands at the name is not what was judged (a launcher made a new
// one meanwhile): it is put back and stays; nothing there, nothing done.
TEST(RemoveByMovingAside, PutsBackWhatWasMadeThereMeanwhile) {
  TempDir dir;
  write_text(dir / "judged", "");
  write_text(dir / ".merovance-lock", "made since");
  const auto judged = identity_of(status_of(dir / "judged"));
  // Kept open, so that no inode number is given again meanwhile.
  const int made = ::open((dir / ".merovance-lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(made, 0);
  const auto removed =
      remove_by_moving_aside(AT_FDCWD, dir / ".merovance-lock", AT_FDCWD, dir.path(), judged);
  ASSERT_TRUE(removed.has_value()) << to_string(removed.error());
  EXPECT_FALSE(*removed);
  struct stat open_info {};
  ASSERT_EQ(::fstat(made, &open_info), 0);
  EXPECT_EQ(identity_of(status_of(dir / ".merovance-lock")), identity_of(open_info));
  ::close(made);
  EXPECT_FALSE(aside_left(dir.path()));

  const auto nothing =
      remove_by_moving_aside(AT_FDCWD, dir / "missing", AT_FDCWD, dir.path(), judged);
  ASSERT_TRUE(nothing.has_value());
  EXPECT_FALSE(*nothing);
}

}  // namespace
}  // namespace file_io_test
