#include "file_io.hpp"

#include <merovance/file_ops.hpp>
#include <merovance/log.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace merovance {
namespace file_io {

std::error_code last_error() { return {errno, std::system_category()}; }

// Clears the name `path` for a new file or folder of the launcher's own:
// a link there is removed (never followed) and said so in the log, and so
// is anything else but a folder when `keep_folder` is false. What is left:
// nothing, or a folder.
std::error_code clear_name(const std::filesystem::path& path, bool keep_folder) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? std::error_code() : last_error();
  }
  if (S_ISDIR(info.st_mode))
    return keep_folder ? std::error_code() : std::make_error_code(std::errc::is_a_directory);
  if (!S_ISLNK(info.st_mode) && keep_folder)
    return std::make_error_code(std::errc::not_a_directory);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return last_error();
  if (S_ISLNK(info.st_mode)) {
    log_error(fmt::format("removed a link at {}: the launcher keeps its own file there",
                          escape_controls(shorten_middle(path.string()))));
  }
  return {};
}

}  // namespace file_io

tl::expected<OutputFile, std::error_code> OutputFile::create(const std::filesystem::path& path,
                                                             mode_t permissions) {
  if (const auto cleared = file_io::clear_name(path, false)) return tl::make_unexpected(cleared);
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
  if (fd < 0) return tl::make_unexpected(file_io::last_error());
  OutputFile file(fd);
  // The mask can only have narrowed the mode; a disk that keeps no modes
  // refuses or ignores the change, which its caller finds in the status.
  (void)::fchmod(fd, permissions);
  return file;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::error_code OutputFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return file_io::last_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code OutputFile::sync() {
  if (::fsync(fd_) != 0) return file_io::last_error();
  return {};
}

Result<void> write_file_synced(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes) {
  auto file = OutputFile::create(path, kOwnFileMode);
  if (!file) return fail(Error::from_os(file.error(), path));
  if (const auto ec = file->write(bytes)) return fail(Error::from_os(ec, path));
  if (const auto ec = file->sync()) return fail(Error::from_os(ec, path));
  return {};
}

Result<void> make_own_folders(const std::filesystem::path& base,
                              const std::filesystem::path& relative) {
  auto folder = base;
  for (const auto& name : relative) {
    folder /= name;
    const auto named = [&](Error error) { return std::move(error).in_file(folder); };
    if (const auto cleared = file_io::clear_name(folder, true)) {
      return fail(named(Error::from_os(cleared)));
    }
    if (::mkdir(folder.c_str(), kOwnFolderMode) == 0) {
      // The mask can only have narrowed the mode. A disk that keeps no modes
      // refuses or ignores the change; the run's look at the disk says so.
      (void)::chmod(folder.c_str(), kOwnFolderMode);
      continue;
    }
    if (errno != EEXIST) return fail(named(Error::from_errno(errno)));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return fail(named(Error::from_errno(errno)));
    if (!S_ISDIR(info.st_mode)) return fail(named(Error::from_errno(ENOTDIR)));
    if (info.st_uid != ::geteuid()) {
      return fail(fmt::format("{}: {}", distrust_reason(Trusted::kFolder, Writers::kAnotherOwner),
                              shown_path(base, folder, true)));
    }
    if ((info.st_mode & 07777) != kOwnFolderMode) {
      (void)::chmod(folder.c_str(), kOwnFolderMode);
      if ((info.st_mode & 077) != 0) {
        log_info(fmt::format("closed {} to other users again",
                             escape_controls(shown_path(base, folder, true))));
      }
    }
  }
  return {};
}

Result<void> make_target_folders(const std::filesystem::path& base,
                                 const std::filesystem::path& relative) {
  auto folder = base;
  for (const auto& name : relative) {
    folder /= name;
    if (::mkdir(folder.c_str(), kTargetFolderMode) == 0) {
      // As above; the trust rule below judges what the disk shows.
      (void)::chmod(folder.c_str(), kTargetFolderMode);
      continue;
    }
    if (errno != EEXIST) return fail(Error::from_errno(errno, folder));
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return fail(Error::from_errno(errno, folder));
    if (!S_ISDIR(info.st_mode)) return fail(Error::from_errno(ENOTDIR, folder));
  }
  // What was there already, or was made by someone else meanwhile.
  return check_trusted_folders(base, relative);
}

Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(Error::from_errno(errno, path));
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  for (;;) {
    const auto got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail(Error::from_errno(error, path));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace merovance
