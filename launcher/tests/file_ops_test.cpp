// The trust rule: who besides the launcher's user may change a file or a
// folder, from its status.
#include <merovance/file_ops.hpp>

#include "other_user.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace file_ops_test {
namespace {

using merovance::Writers;
using merovance::testing::kOtherUser;
using merovance::testing::kSharedGroup;

// A group no entry of the system names.
constexpr gid_t kNoSuchGroup = 4242421;

TEST(WritersOf, TrustsOwnerOnlyWriteWithThePrivateGroupAndStickyFolders) {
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
      {"a sticky folder 01777", self, own_group, S_IFDIR | 01777, Writers::kOwnerOnly},
      {"a sticky folder of root's", 0, 0, S_IFDIR | 01777, Writers::kOwnerOnly},
      {"another user's file 0600", kOtherUser, kSharedGroup, S_IFREG | 0600,
       Writers::kAnotherOwner},
      {"another user's sticky folder", kOtherUser, kSharedGroup, S_IFDIR | 01777,
       Writers::kAnotherOwner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat info {};
    info.st_uid = c.owner;
    info.st_gid = c.group;
    info.st_mode = c.mode;
    EXPECT_EQ(merovance::writers_of(info), c.expected);
  }
}

// A group write bit counts as the owner's when the owner is the group's one
// member: root's group here, whose only member is root.
TEST(WritersOf, TheOwnersPrivateGroupMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, the one member of its group";
  for (const mode_t type : {S_IFREG, S_IFDIR}) {
    struct stat info {};
    info.st_uid = 0;
    info.st_gid = 0;
    info.st_mode = type | 0775;
    EXPECT_EQ(merovance::writers_of(info), Writers::kOwnerOnly) << type;
  }
}

}  // namespace
}  // namespace file_ops_test
