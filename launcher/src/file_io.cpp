#include "file_io.hpp"

#include <merovance/file_ops.hpp>
#include <merovance/log.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/random.h>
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

tl::expected<OutputFile, std::error_code> OutputFile::create_unnamed(
    FileOps& ops, const std::filesystem::path& folder, mode_t permissions) {
  int fd = -1;
  if (const auto failed = ops.open_unnamed(folder, permissions, fd)) {
    return tl::make_unexpected(failed);
  }
  OutputFile file(fd);
  (void)::fchmod(fd, permissions);
  return file;
}

tl::expected<OutputFile, std::error_code> OutputFile::create_new(
    const std::filesystem::path& folder, std::string_view prefix, mode_t permissions,
    std::filesystem::path& made) {
  // Sixteen tries: another name taken each time would be someone guessing
  // 64 random bits.
  for (int tries = 0; tries < 16; ++tries) {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      return tl::make_unexpected(file_io::last_error());
    }
    made = folder / fmt::format("{}{:016x}", prefix, random);
    const int fd =
        ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return tl::make_unexpected(file_io::last_error());
    OutputFile file(fd);
    (void)::fchmod(fd, permissions);
    return file;
  }
  return tl::make_unexpected(std::make_error_code(std::errc::file_exists));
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

Result<void> make_own_folders(Trust& trust, const std::filesystem::path& relative) {
  const auto& base = trust.folder();
  auto folder = base;
  for (const auto& name : relative) {
    folder /= name;
    const auto named = [&](Error error) { return fail(std::move(error).in_file(folder)); };
    // A folder not met yet is made at once: asking first would cost a status
    // call for each new one.
    if (!trust.knows(folder) && ::mkdir(folder.c_str(), kOwnFolderMode) == 0) {
      (void)::chmod(folder.c_str(), kOwnFolderMode);
      trust.made(folder);
      continue;
    }
    auto found = trust.status(folder);
    if (!found) return fail(std::move(found.error()));
    if (*found && S_ISLNK((*found)->st_mode)) {
      if (const auto cleared = file_io::clear_name(folder, true))
        return named(Error::from_os(cleared));
      trust.forget(folder);
      found->reset();
    }
    if (!*found) {
      if (::mkdir(folder.c_str(), kOwnFolderMode) == 0) {
        // The mask can only have narrowed the mode. The game folder's disk
        // keeps modes: the run has looked at it first.
        (void)::chmod(folder.c_str(), kOwnFolderMode);
        trust.made(folder);
        continue;
      }
      if (errno != EEXIST) return named(Error::from_errno(errno));
      // Made meanwhile: it is judged as any other.
      trust.forget(folder);
      found = trust.status(folder);
      if (!found) return fail(std::move(found.error()));
      if (!*found) return named(Error::from_errno(ENOENT));
    }
    const struct stat info = **found;
    if (!S_ISDIR(info.st_mode)) return named(Error::from_errno(ENOTDIR));
    const auto shown = shown_path(base, folder, true);
    const auto writers = trust.writers_of(folder, info, Owners::kUserAlone);
    if (!writers) return fail(writers.error());
    if (*writers == Writers::kAnotherOwner) {
      return fail(distrust(Trusted::kFolder, Writers::kAnotherOwner, shown));
    }
    if ((info.st_mode & 07777) == kOwnFolderMode) continue;
    (void)::chmod(folder.c_str(), kOwnFolderMode);
    trust.forget(folder);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) continue;
    // Others could write it: whether they still can is what counts.
    auto now = trust.status(folder);
    if (!now) return fail(std::move(now.error()));
    if (!*now || ((*now)->st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      return fail(distrust(Trusted::kFolder, Writers::kGroupOrOthers, shown));
    }
    log_info(fmt::format("closed {} to other users again", escape_controls(shown)));
  }
  return {};
}

Result<std::filesystem::path> make_target_folders(Trust& trust,
                                                  const std::filesystem::path& relative) {
  std::filesystem::path prefix;
  auto parent = trust.folder();
  for (const auto& name : relative) {
    prefix /= name;
    auto reached = trust.reach(prefix);
    if (!reached) return fail(std::move(reached.error()));
    if (reached->exists) {
      if (!S_ISDIR(reached->info.st_mode)) return fail(Error::from_errno(ENOTDIR, reached->name));
      parent = reached->name;
      continue;
    }
    // Only the name itself is made, in the folder it stands in (resolved,
    // where a link on the way leads): not what a link at the name would
    // lead to.
    const auto missing = parent / name;
    if (reached->name != missing) return fail(Error::from_errno(ENOENT, missing));
    if (::mkdir(missing.c_str(), kTargetFolderMode) == 0) {
      // As above; the trust rule below judges what the disk shows.
      (void)::chmod(missing.c_str(), kTargetFolderMode);
      trust.made(missing);
    } else if (errno == EEXIST) {
      trust.forget(missing);
    } else {
      return fail(Error::from_errno(errno, missing));
    }
    reached = trust.reach(prefix);
    if (!reached) return fail(std::move(reached.error()));
    if (!reached->exists || !S_ISDIR(reached->info.st_mode)) {
      return fail(Error::from_errno(reached->exists ? ENOTDIR : ENOENT, reached->name));
    }
    parent = reached->name;
  }
  return parent;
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
