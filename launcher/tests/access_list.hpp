// Access control lists for tests, written as the system keeps them (the
// "system.posix_acl_access" attribute: a version, then one entry per user
// or group), so that no tool is needed to make one.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace merovance::testing {

// What giving a file a list came to.
enum class ListMade : std::uint8_t { kMade, kNotKeptHere, kFailed };

// Gives the file or folder `path` a list that adds the user `user` with
// read, write and search beside its mode, which stays as it is: the group
// bits become the list's mask, so the user may write only where the group
// write bit is set. `kNotKeptHere` where the file system keeps no lists.
inline ListMade add_named_writer(const std::filesystem::path& path, uid_t user) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return ListMade::kFailed;
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const auto owner = static_cast<std::uint16_t>((info.st_mode >> 6) & 7);
  const auto group = static_cast<std::uint16_t>((info.st_mode >> 3) & 7);
  const auto others = static_cast<std::uint16_t>(info.st_mode & 7);
  // The owner, the named user, the owning group, the mask, the others.
  const Entry entries[] = {{0x01, owner, kNoId},
                           {0x02, 7, user},
                           {0x04, group, kNoId},
                           {0x10, group, kNoId},
                           {0x20, others, kNoId}};
  std::vector<char> value(4 + sizeof entries);
  const std::uint32_t version = 2;
  std::memcpy(value.data(), &version, 4);
  std::memcpy(value.data() + 4, entries, sizeof entries);
  if (::lsetxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0) {
    return ListMade::kMade;
  }
  return errno == ENOTSUP ? ListMade::kNotKeptHere : ListMade::kFailed;
}

// Whether the file system of the folder `folder` keeps access lists: tried
// on a folder made in it for the purpose.
inline bool keeps_access_lists(const std::filesystem::path& folder) {
  const auto probe = folder / "access-list-probe";
  std::filesystem::create_directory(probe);
  const bool kept = add_named_writer(probe, 65534) == ListMade::kMade;
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return kept;
}

}  // namespace merovance::testing
