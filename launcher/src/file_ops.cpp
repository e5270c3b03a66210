#include <merovance/file_ops.hpp>

#include <merovance/log.hpp>

#include <fmt/format.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace merovance {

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

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

Result<bool> replaceable_file_at(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  return fail(Error::about_file("o destino não é um arquivo comum", target));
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
  if (::lstat(backup.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return;
  if (ops.remove(backup)) return;
  log_info(fmt::format("removed an old backup, a file of {} bytes: {}", info.st_size,
                       escape_controls(shorten_middle(backup.string()))));
}

namespace file_ops {

// The passwd database is walked through one iteration state per process.
std::mutex& passwd_walk() {
  static std::mutex walk;
  return walk;
}

// Whether the user `owner` is the one member of the group `gid`, as its
// primary group or as its one listed member, and no one else's primary
// group it is. A group without members is no one's own (set-group-id
// programs use such groups).
bool group_of_owner_alone(gid_t gid, uid_t owner) {
  std::vector<char> buffer(16384);
  struct group group {};
  struct group* found_group = nullptr;
  if (::getgrgid_r(gid, &group, buffer.data(), buffer.size(), &found_group) != 0 ||
      found_group == nullptr) {
    return false;
  }
  std::vector<char> owner_buffer(16384);
  struct passwd owner_entry {};
  struct passwd* found_owner = nullptr;
  if (::getpwuid_r(owner, &owner_entry, owner_buffer.data(), owner_buffer.size(), &found_owner) !=
          0 ||
      found_owner == nullptr) {
    return false;
  }
  int members = 0;
  if (group.gr_mem != nullptr && group.gr_mem[0] != nullptr) {
    if (group.gr_mem[1] != nullptr || std::string_view(group.gr_mem[0]) != owner_entry.pw_name) {
      return false;
    }
    ++members;
  }
  const std::lock_guard lock(passwd_walk());
  std::vector<char> entry_buffer(16384);
  struct passwd entry {};
  struct passwd* next = nullptr;
  bool alone = true;
  ::setpwent();
  while (::getpwent_r(&entry, entry_buffer.data(), entry_buffer.size(), &next) == 0 &&
         next != nullptr) {
    if (entry.pw_gid != gid) continue;
    ++members;
    if (entry.pw_uid != owner) {
      alone = false;
      break;
    }
  }
  ::endpwent();
  return alone && members > 0;
}

}  // namespace file_ops

Writers writers_of(const struct stat& info) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return Writers::kAnotherOwner;
  if (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) return Writers::kOwnerOnly;
  if ((info.st_mode & S_IWOTH) != 0) return Writers::kGroupOrOthers;
  if ((info.st_mode & S_IWGRP) != 0 && !file_ops::group_of_owner_alone(info.st_gid, info.st_uid)) {
    return Writers::kGroupOrOthers;
  }
  return Writers::kOwnerOnly;
}

std::string_view distrust_reason(Trusted kind, Writers writers) {
  const bool folder = kind == Trusted::kFolder;
  switch (writers) {
    case Writers::kAnotherOwner:
      return folder ? "a pasta pertence a outro usuário"
                    : "a configuração pertence a outro usuário";
    case Writers::kGroupOrOthers:
      return folder ? "a pasta pode ser alterada por outros usuários"
                    : "a configuração pode ser alterada por outros usuários";
    case Writers::kOwnerOnly:
      break;
  }
  return {};
}

std::string shown_path(const std::filesystem::path& folder, const std::filesystem::path& path,
                       bool is_folder) {
  auto relative = path.lexically_relative(folder).generic_string();
  if (relative.empty()) relative = path.generic_string();
  if (is_folder && !relative.ends_with('/')) relative += '/';
  return shorten_middle(relative);
}

Result<void> check_trusted_folders(const std::filesystem::path& folder,
                                   const std::filesystem::path& relative) {
  auto at = folder;
  bool game_folder = true;
  const auto check = [&]() -> Result<bool> {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return false;  // made by the launcher, at its own mode
      return fail(Error::from_errno(errno).context(shown_path(folder, at, true)));
    }
    if (!S_ISDIR(info.st_mode)) return false;  // the step that needs a folder there says so
    const auto writers = writers_of(info);
    if (writers == Writers::kOwnerOnly) return true;
    if (game_folder) {
      return fail(writers == Writers::kAnotherOwner
                      ? "a pasta do jogo pertence a outro usuário"
                      : "a pasta do jogo pode ser alterada por outros usuários");
    }
    return fail(fmt::format("{}: {}", distrust_reason(Trusted::kFolder, writers),
                            shown_path(folder, at, true)));
  };
  auto checked = check();
  if (!checked || !*checked) return checked.map([](bool) {});
  game_folder = false;
  for (const auto& name : relative) {
    at /= name;
    checked = check();
    if (!checked || !*checked) return checked.map([](bool) {});
  }
  return {};
}

Result<void> check_trusted_settings(const std::filesystem::path& folder) {
  // The name is followed as the client follows it.
  const auto settings = folder / kSettingsFile;
  struct stat info {};
  if (::stat(settings.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return fail(Error::from_errno(errno, settings));
  }
  const auto writers = writers_of(info);
  if (writers == Writers::kOwnerOnly) return {};
  return fail(fmt::format("{}: {}", distrust_reason(Trusted::kSettings, writers),
                          shown_path(folder, settings, false)));
}

std::filesystem::path with_extension(std::filesystem::path path, const std::string& extension) {
  // std::filesystem's rule for the extension is the same: ".hidden" has none,
  // "b.tar.gz" has ".gz".
  path.replace_extension(extension);
  return path;
}

}  // namespace merovance
