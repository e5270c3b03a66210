#include <merovance/file_ops.hpp>

#include <merovance/log.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace merovance {
namespace file_ops {

// Where the system keeps a file's access control list.
constexpr const char* kAccessListAttribute = "system.posix_acl_access";

// What asking for the list's size answered: `size`, or -1 with `errno`.
std::error_code access_list_from(ssize_t size, bool& present) {
  present = size >= 0;
  // No list, or a disk that keeps none (Linux gives EOPNOTSUPP the same number).
  static_assert(ENOTSUP == EOPNOTSUPP);
  if (size >= 0 || errno == ENODATA || errno == ENOTSUP) return {};
  return {errno, std::system_category()};
}

}  // namespace file_ops

std::error_code FileOps::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

std::error_code FileOps::remove(const std::filesystem::path& path) {
  // unlink, not remove: an empty folder at the name stays too.
  if (::unlink(path.c_str()) != 0) return {errno, std::system_category()};
  return {};
}

std::error_code FileOps::status(int fd, struct stat& info) {
  if (::fstat(fd, &info) != 0) return {errno, std::system_category()};
  return {};
}

std::error_code FileOps::link_status(const std::filesystem::path& path, struct stat& info) {
  if (::lstat(path.c_str(), &info) != 0) return {errno, std::system_category()};
  return {};
}

std::error_code FileOps::access_list(int fd, bool& present) {
  // A descriptor opened only for its path gives no attributes itself; its
  // name under /proc leads to the file it stands for.
  const auto name = fmt::format("/proc/self/fd/{}", fd);
  return file_ops::access_list_from(
      ::getxattr(name.c_str(), file_ops::kAccessListAttribute, nullptr, 0), present);
}

std::error_code FileOps::link_access_list(const std::filesystem::path& path, bool& present) {
  return file_ops::access_list_from(
      ::lgetxattr(path.c_str(), file_ops::kAccessListAttribute, nullptr, 0), present);
}

std::error_code FileOps::accounts(std::vector<Account>& found) {
  // The system keeps one place in its account list for the whole process.
  static std::mutex listing;
  const std::lock_guard lock(listing);
  found.clear();
  std::vector<char> buffer(16384);
  std::error_code failed;
  ::setpwent();
  for (;;) {
    struct passwd entry {};
    struct passwd* got = nullptr;
    const int error = ::getpwent_r(&entry, buffer.data(), buffer.size(), &got);
    // Too long for the buffer: the same entry is read again into a larger one.
    if (error == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error == ENOENT) break;
    if (error != 0 || got == nullptr) {
      failed = {error != 0 ? error : EIO, std::system_category()};
      break;
    }
    found.push_back({entry.pw_uid, entry.pw_gid});
  }
  ::endpwent();
  return failed;
}

std::error_code FileOps::open_unnamed(const std::filesystem::path& folder, mode_t permissions,
                                      int& fd) {
  fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, permissions);
  if (fd >= 0) return {};
  // A system without unnamed files reads the flag as a folder's.
  if (errno == EISDIR || errno == EINVAL || errno == EOPNOTSUPP) {
    return std::make_error_code(std::errc::operation_not_supported);
  }
  return {errno, std::system_category()};
}

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

Result<void> activate(FileOps& ops, const std::filesystem::path& part, const FileIdentity& checked,
                      const std::filesystem::path& target, const std::filesystem::path& backup,
                      const std::string& failure_context) {
  // The system has no rename of a given inode: the name is compared with the
  // file checked as late as it can be. In the launcher's own folders no one
  // else may change the name meanwhile.
  struct stat now {};
  if (const auto looked = ops.link_status(part, now)) return fail(Error::from_os(looked, part));
  if (!S_ISREG(now.st_mode) || identity_of(now) != checked) {
    return fail("o arquivo baixado foi trocado antes de ser ativado");
  }
  if (const auto placed = ops.rename(part, target)) {
    return fail(Error::from_os(placed, target).context(failure_context));
  }
  remove_old_backup(ops, backup);
  return {};
}

void remove_old_backup(FileOps& ops, const std::filesystem::path& backup) {
  // An earlier version made its backup by renaming the old file: one name,
  // a regular file. The name drops the target's extension, so a player's
  // file may stand there too; a link or a second name of a file is theirs.
  struct stat info {};
  if (ops.link_status(backup, info) || !S_ISREG(info.st_mode) || info.st_nlink != 1) return;
  if (ops.remove(backup)) return;
  log_info(fmt::format("removed an old backup, a file of {} bytes: {}", info.st_size,
                       escape_controls(shorten_middle(backup.string()))));
}

std::filesystem::path with_extension(std::filesystem::path path, const std::string& extension) {
  // std::filesystem's rule for the extension is the same: ".hidden" has none,
  // "b.tar.gz" has ".gz".
  path.replace_extension(extension);
  return path;
}

}  // namespace merovance
