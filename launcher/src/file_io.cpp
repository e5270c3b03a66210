#include "file_io.hpp"

#include <merovance/file_ops.hpp>
#include <merovance/log.hpp>

#include <fmt/format.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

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

// The refusals of a mount point at one of the launcher's folders, which
// is never moved: the system refuses to (EBUSY), and what is mounted there
// is the operator's choice.
Result<void> keep_mount_point(Trust& trust, const std::filesystem::path& folder,
                              const struct stat& info, const std::string& shown) {
  if (info.st_uid != ::geteuid()) {
    return fail(fmt::format(
        "a pasta é um ponto de montagem de outro usuário ({}): {}: para tomá-lo: sudo chown {}:{} "
        "-- {}; ou {}",
        user_name(info.st_uid), escape_controls(shown), ::geteuid(), ::getegid(),
        escape_controls(shell_word(folder.string())), mount_advice(true)));
  }
  if ((info.st_mode & 07777) == kOwnFolderMode) return {};
  // Narrowed in place, since it cannot be replaced: whoever opened it
  // before may still list it through that descriptor, but no one else can
  // make or open anything in it from then on.
  trust.forget(folder);
  (void)::chmod(folder.c_str(), kOwnFolderMode);
  auto now = trust.status(folder);
  if (!now) return fail(std::move(now.error()));
  if (!*now) return fail(Error::from_errno(ENOENT, folder));
  auto writers = trust.writers_of(folder, **now, Owners::kUserAlone);
  if (!writers) return fail(std::move(writers.error()));
  if (*writers != Writers::kOwnerOnly || ((*now)->st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return fail(
        fmt::format("a pasta é um ponto de montagem que outros usuários podem abrir: {}: {}",
                    escape_controls(shown), mount_advice(true)));
  }
  log_info(fmt::format("narrowed {} to {:04o} in place: it is a mount point",
                       escape_controls(shown), kOwnFolderMode));
  return {};
}

// The most folders `remove_tree` is in at once.
constexpr std::size_t kDeepestRemoved = Trust::kDeepestFolders;

}  // namespace file_io

tl::expected<std::string, std::error_code> random_name(std::string_view prefix) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    return tl::make_unexpected(file_io::last_error());
  }
  return fmt::format("{}{:016x}", prefix, random);
}

bool is_random_name(std::string_view name, std::string_view prefix) {
  constexpr std::size_t kDigits = 16;
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return name.size() == kDigits && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string user_name(uid_t user) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return entry.pw_name;
  }
  return std::to_string(user);
}

std::string shell_word(std::string_view text) {
  std::string word = "'";
  for (const char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

std::string mount_advice(bool with_tmpfs) {
  const auto owner = fmt::format("uid={},gid={}", ::geteuid(), ::getegid());
  return fmt::format(
      "monte-o em seu nome, só para o dono ({}FAT e exFAT: {},umask=077; NTFS: {},umask=077 ou "
      "permissions)",
      with_tmpfs ? fmt::format("tmpfs: {},mode=0700; ", owner) : std::string(), owner, owner);
}

std::error_code remove_tree(int at, const std::filesystem::path& name) {
  // A file or a link, most often; the system says when it is a folder.
  if (::unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT) return {};
  if (errno != EISDIR) return file_io::last_error();
  // The folders it is in, each with its listing, on a stack of its own.
  struct Level {
    DIR* listing;
    std::string name;
  };
  std::vector<Level> levels;
  // What lies deeper than the stack goes is cut off and moved beside the
  // tree at a name of its own (`kAsidePrefix`), and removed after it: the
  // whole tree goes in one call, and a call stopped part-way leaves what it
  // cut off at names the next run finds.
  const auto beside = name.parent_path();
  std::vector<std::filesystem::path> cut_off;
  const auto enter = [&](int parent, std::string folder) -> std::error_code {
    if (levels.size() >= file_io::kDeepestRemoved) {
      auto cut = random_name(kAsidePrefix);
      if (!cut) return cut.error();
      const auto moved = beside / *cut;
      if (::renameat(parent, folder.c_str(), at, moved.c_str()) != 0) {
        return errno == ENOENT ? std::error_code() : file_io::last_error();
      }
      cut_off.push_back(moved);
      return {};
    }
    const int fd =
        ::openat(parent, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return file_io::last_error();
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
      const auto failed = file_io::last_error();
      ::close(fd);
      return failed;
    }
    levels.push_back({listing, std::move(folder)});
    return {};
  };
  std::error_code failed = enter(at, name.native());
  for (;;) {
    while (!failed && !levels.empty()) {
      DIR* const listing = levels.back().listing;
      errno = 0;
      const struct dirent* entry = ::readdir(listing);
      if (entry == nullptr) {
        if (errno != 0) {
          failed = file_io::last_error();
          break;
        }
        const auto emptied = std::move(levels.back().name);
        ::closedir(listing);
        levels.pop_back();
        const int parent = levels.empty() ? at : ::dirfd(levels.back().listing);
        if (::unlinkat(parent, emptied.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
          failed = file_io::last_error();
        }
        continue;
      }
      const std::string_view entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      if (::unlinkat(::dirfd(listing), entry->d_name, 0) == 0 || errno == ENOENT) continue;
      if (errno != EISDIR) {
        failed = file_io::last_error();
        break;
      }
      failed = enter(::dirfd(listing), std::string(entry_name));
    }
    if (failed || cut_off.empty()) break;
    const auto next = std::move(cut_off.back());
    cut_off.pop_back();
    failed = enter(at, next.native());
  }
  for (const auto& level : levels) ::closedir(level.listing);
  return failed;
}

Result<bool> remove_by_moving_aside(int at, const std::filesystem::path& name, int game,
                                    const std::filesystem::path& folder,
                                    const FileIdentity& expected) {
  auto aside_name = random_name(kAsidePrefix);
  if (!aside_name) return fail(Error::from_os(aside_name.error()));
  const auto aside = folder / *aside_name;
  if (::renameat(at, name.c_str(), game, aside.c_str()) != 0) {
    if (errno == ENOENT) return false;
    return fail(Error::from_errno(errno));
  }
  struct stat moved {};
  if (::fstatat(game, aside.c_str(), &moved, AT_SYMLINK_NOFOLLOW) != 0 ||
      identity_of(moved) != expected) {
    // Made there meanwhile, by a launcher that may hold it: put back, unless
    // something else stands at the name again.
    if (::renameat2(game, aside.c_str(), at, name.c_str(), RENAME_NOREPLACE) != 0) {
      log_error(fmt::format("could not put {} back at {}: {}", *aside_name,
                            escape_controls(shorten_middle(name.string())),
                            file_io::last_error().message()));
    }
    return false;
  }
  if (const auto left = remove_tree(game, aside)) {
    log_error(
        fmt::format("could not remove {}, which the launcher put aside: {}; the next run "
                    "tries again",
                    *aside_name, left.message()));
  }
  return true;
}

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
    auto name = random_name(prefix);
    if (!name) return tl::make_unexpected(name.error());
    made = folder / *name;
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

Result<void> make_own_folders(Trust& trust, const std::filesystem::path& relative,
                              const DiskModes& disk) {
  const auto& base = trust.folder();
  auto folder = base;
  for (const auto& name : relative) {
    folder /= name;
    const auto named = [&](Error error) { return fail(std::move(error).in_file(folder)); };
    const auto make = [&]() -> std::error_code {
      if (::mkdir(folder.c_str(), kOwnFolderMode) != 0) return file_io::last_error();
      // The mask can only have narrowed the mode.
      (void)::chmod(folder.c_str(), kOwnFolderMode);
      trust.made(folder);
      return {};
    };
    // A folder not met yet is made at once: asking first would cost a status
    // call for each new one.
    if (!trust.knows(folder) && !make()) continue;
    auto found = trust.status(folder);
    if (!found) return fail(std::move(found.error()));
    if (*found && S_ISLNK((*found)->st_mode)) {
      if (const auto cleared = file_io::clear_name(folder, true))
        return named(Error::from_os(cleared));
      trust.forget(folder);
      found->reset();
    }
    if (!*found) {
      const auto made = make();
      if (!made) continue;
      if (made != std::errc::file_exists) return named(Error::from_os(made));
      // Made meanwhile: it is judged as any other.
      trust.forget(folder);
      found = trust.status(folder);
      if (!found) return fail(std::move(found.error()));
      if (!*found) return named(Error::from_errno(ENOENT));
    }
    const struct stat info = **found;
    if (!S_ISDIR(info.st_mode)) return named(Error::from_errno(ENOTDIR));
    const auto shown = shown_path(base, folder, true);
    // A mount point cannot be moved: it is kept, and narrowed in place.
    auto same = trust.same_mount(folder.parent_path(), folder);
    if (!same) return fail(std::move(same.error()));
    if (!*same) {
      if (auto kept = file_io::keep_mount_point(trust, folder, info, shown); !kept) return kept;
      continue;
    }
    const auto writers = trust.writers_of(folder, info, Owners::kUserAlone);
    if (!writers) return fail(writers.error());
    const bool another_owner = *writers == Writers::kAnotherOwner;
    // A disk that keeps no modes shows a new one as it shows this one.
    if (!another_owner && ((info.st_mode & 07777) == kOwnFolderMode || !disk.kept)) continue;
    trust.forget(folder);
    if (!another_owner && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
      // Only bits of its own (set-group-id, sticky), which no one else uses.
      (void)::chmod(folder.c_str(), kOwnFolderMode);
      continue;
    }
    auto removed = remove_by_moving_aside(AT_FDCWD, folder, AT_FDCWD, base, identity_of(info));
    if (!removed && removed.error() == Error::from_errno(EBUSY)) {
      // A mount of the same disk (a bind mount) shows the same device.
      if (auto kept = file_io::keep_mount_point(trust, folder, info, shown); !kept) return kept;
      continue;
    }
    if (!removed && another_owner) {
      // The system moves another user's folder to no other folder: one
      // inside the staging folder stays where it is, for its owner to remove.
      return fail(
          fmt::format("a pasta pertence a outro usuário ({}): {}: para removê-la: sudo rm "
                      "-rf -- {}",
                      user_name(info.st_uid), escape_controls(shown),
                      escape_controls(shell_word(folder.string()))));
    }
    if (!removed) return named(std::move(removed.error()));
    if (!*removed) return fail(Error::about_file("a pasta mudou enquanto era substituída", folder));
    if (const auto made = make()) return named(Error::from_os(made));
    log_info(fmt::format("replaced {}, which {}", escape_controls(shown),
                         another_owner ? fmt::format("{} owned", user_name(info.st_uid))
                                       : std::string("other users could open")));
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
