#include "run_lock.hpp"

#include <merovance/file_ops.hpp>
#include <merovance/log.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace merovance {
namespace run_lock {

// Passes of `RunLock::take`: each ends with the lock, or with the name
// found changed under it (a launcher that made a new file there, a file
// replaced); more in a row would be someone changing it on purpose.
constexpr int kLockTries = 16;

// What the lock's name stands for, or why the launcher may not lock it.
// Root's file is taken as the launcher's user's: root may open anything
// anyway.
Result<void> judge_found(const struct stat& info, const std::filesystem::path& path) {
  const char* refusal = nullptr;
  if (S_ISLNK(info.st_mode)) {
    refusal = "a trava do launcher é um link";
  } else if (!S_ISREG(info.st_mode)) {
    refusal = "a trava do launcher não é um arquivo comum";
  } else if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    refusal = "a trava do launcher pertence a outro usuário";
  } else if (info.st_nlink != 1) {
    refusal = "a trava do launcher tem outro nome (um link físico)";
  }
  if (refusal == nullptr) return {};
  return fail(Error::about_file(refusal, path));
}

// Whether others may open what has the status `info`, and so lock it.
bool open_to_others(const struct stat& info) {
  return (info.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0;
}

// The refusal of a lock held by someone else: where only the launcher's
// user may open it, another launcher of theirs.
Error held(const struct stat& info, const std::filesystem::path& path) {
  if (!open_to_others(info)) {
    return Error(
        "outro launcher já está atualizando esta pasta: espere que ele termine, ou feche-o, e "
        "tente novamente");
  }
  return Error::about_file(
      "outro launcher já está atualizando esta pasta, ou outro usuário segura a trava, que outros "
      "podem abrir",
      path);
}

Error cannot_lock(int error, const std::filesystem::path& path) {
  return Error::from_errno(error, path).context("não foi possível travar a pasta do jogo");
}

// Locks `fd` without waiting, whose status is `info`.
Result<void> lock(int fd, const struct stat& info, const std::filesystem::path& path) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
  if (errno == EWOULDBLOCK) return fail(held(info, path));
  return fail(cannot_lock(errno, path));
}

// A descriptor closed when it goes, unless given away.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace run_lock

Result<std::variant<RunLock, RunLock::Unwritable>> RunLock::take(
    const std::filesystem::path& folder) {
  // Opened for its path alone: a game folder its owner may not read is
  // still locked, and its files named through it.
  run_lock::Descriptor game(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (game.get() < 0) return fail(Error::from_errno(errno, folder));
  const auto path = folder / kLockFile;
  const std::string name(kLockFile);
  for (int tries = 0; tries < run_lock::kLockTries; ++tries) {
    struct stat found {};
    bool made = false;
    int opened = -1;
    if (::fstatat(game.get(), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0) {
      if (auto judged = run_lock::judge_found(found, path); !judged) return fail(judged.error());
      // Not blocking on a pipe put there meanwhile; the status below says
      // what was opened.
      opened = ::openat(game.get(), name.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (opened < 0 && (errno == ENOENT || errno == ELOOP)) continue;
      if (opened < 0) return fail(run_lock::cannot_lock(errno, path));
    } else if (errno == ENOENT) {
      opened =
          ::openat(game.get(), name.c_str(),
                   O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kLockFileMode);
      if (opened < 0 && (errno == EEXIST || errno == ELOOP)) continue;
      if (opened < 0) return Unwritable{Error::from_errno(errno)};
      // The mask can only have narrowed the mode.
      (void)::fchmod(opened, kLockFileMode);
      made = true;
    } else {
      return fail(run_lock::cannot_lock(errno, path));
    }
    run_lock::Descriptor file(opened);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(run_lock::cannot_lock(errno, path));
    if (!made) {
      if (identity_of(info) != identity_of(found)) continue;
      if (auto judged = run_lock::judge_found(info, path); !judged) return fail(judged.error());
    }
    if (auto locked = run_lock::lock(file.get(), info, path); !locked) return fail(locked.error());
    // The lock counts while the name stands for the file locked: another
    // launcher may have replaced the file since it was opened.
    struct stat now {};
    if (::fstatat(game.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        identity_of(now) != identity_of(info)) {
      continue;
    }
    // Whoever could open it may keep it open, to hold it on a later run:
    // it is removed while held, and the next pass makes a new one. A disk
    // that keeps no modes shows the new one open too; it is kept.
    if (!made && run_lock::open_to_others(info)) {
      if (::unlinkat(game.get(), name.c_str(), 0) != 0) {
        return fail(run_lock::cannot_lock(errno, path));
      }
      log_info(fmt::format("replaced {}, which other users could open", kLockFile));
      continue;
    }
    return RunLock(game.release(), file.release());
  }
  return fail(Error::about_file("a trava do launcher mudou enquanto era tomada", path));
}

RunLock::RunLock(RunLock&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      file_(std::exchange(other.file_, -1)),
      staging_(std::exchange(other.staging_, -1)) {}

RunLock::~RunLock() {
  for (const int fd : {staging_, file_, folder_}) {
    if (fd >= 0) ::close(fd);
  }
}

Result<void> RunLock::hold_staging_folder(const std::filesystem::path& staging) {
  if (staging_ >= 0) return {};
  run_lock::Descriptor folder(
      ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return fail(Error::from_errno(errno, staging));
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) return fail(Error::from_errno(errno, staging));
  if (auto locked = run_lock::lock(folder.get(), info, staging); !locked) {
    return fail(locked.error());
  }
  staging_ = folder.release();
  return {};
}

}  // namespace merovance
