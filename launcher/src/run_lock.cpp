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

// What the lock's name stands for, where the launcher may not lock it:
// what it is, or a second name of a file, which the launcher would not
// remove. Who owns it and who may open it decide whether it is replaced.
Result<void> judge_found(const struct stat& info, const std::filesystem::path& path) {
  const char* refusal = nullptr;
  if (S_ISLNK(info.st_mode)) {
    refusal = "a trava do launcher é um link";
  } else if (!S_ISREG(info.st_mode)) {
    refusal = "a trava do launcher não é um arquivo comum";
  } else if (info.st_nlink > 1) {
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
  ~Descriptor() { reset(); }
  [[nodiscard]] int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

}  // namespace run_lock

Result<std::variant<RunLock, RunLock::Unwritable>> RunLock::take(
    const std::filesystem::path& folder, FileOps& ops, const LookAtDisk& disk) {
  // Opened for its path alone: a game folder its owner may not read is
  // still locked, and its files named through it.
  run_lock::Descriptor game(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (game.get() < 0) return fail(Error::from_errno(errno, folder));
  // The lock the previous version took on the game folder, where it may be
  // read: free, it is kept, so that such a launcher started meanwhile stops
  // at once; held, by it or by any reader, the run goes on.
  run_lock::Descriptor whole(::openat(game.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (whole.get() >= 0 && ::flock(whole.get(), LOCK_EX | LOCK_NB) != 0) whole.reset();
  const auto path = folder / kLockFile;
  const std::string name(kLockFile);
  const uid_t user = ::geteuid();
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
      if (opened < 0 && errno != EACCES) return fail(run_lock::cannot_lock(errno, path));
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
    struct stat info = found;
    if (file.get() >= 0) {
      if (const auto looked = ops.status(file.get(), info)) {
        return fail(run_lock::cannot_lock(looked.value(), path));
      }
      // Another file put there, or this one removed, since its status.
      if (!made && (identity_of(info) != identity_of(found) || info.st_nlink == 0)) continue;
      if (auto judged = run_lock::judge_found(info, path); !judged) return fail(judged.error());
    }
    // Whoever owns it, or could open it, may hold it now or keep it open to
    // hold it later. On a disk that keeps modes this version never holds
    // such a file (it replaces it), so it is removed whether held or not.
    const char* why = nullptr;
    if (file.get() < 0) {
      why = "the launcher's user could not open";
    } else if (!made && info.st_uid != user) {
      why = "another user owned";
    } else if (!made && run_lock::open_to_others(info)) {
      why = "other users could open";
    }
    if (why != nullptr) {
      auto modes = disk();
      if (!modes) return fail(std::move(modes.error()));
      if (modes->unwritable) return Unwritable{std::move(*modes->unwritable)};
      // A disk that keeps no modes shows a new file so again.
      if (modes->kept) {
        auto removed = remove_by_moving_aside(game.get(), name, game.get(), {}, identity_of(found));
        if (!removed) {
          return fail(std::move(removed.error())
                          .in_file(path)
                          .context("não foi possível substituir a trava do launcher (remova-a e "
                                   "tente novamente)"));
        }
        if (*removed) log_info(fmt::format("replaced {}, which {}", kLockFile, why));
        continue;
      }
      if (file.get() < 0) {
        return fail(Error::about_file(
            "a trava do launcher não pode ser aberta por este usuário: remova-a e tente novamente",
            path));
      }
    }
    if (auto locked = run_lock::lock(file.get(), info, path); !locked) return fail(locked.error());
    // The lock counts while the name stands for the file locked: another
    // launcher may have replaced the file since it was opened.
    struct stat now {};
    if (::fstatat(game.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        identity_of(now) != identity_of(info)) {
      continue;
    }
    return RunLock(ops, game.release(), whole.release(), file.release());
  }
  return fail(Error::about_file("a trava do launcher mudou enquanto era tomada", path));
}

RunLock::RunLock(RunLock&& other) noexcept
    : ops_(other.ops_),
      folder_(std::exchange(other.folder_, -1)),
      whole_(std::exchange(other.whole_, -1)),
      file_(std::exchange(other.file_, -1)),
      staging_(std::exchange(other.staging_, -1)) {}

RunLock::~RunLock() {
  for (const int fd : {staging_, file_, whole_, folder_}) {
    if (fd >= 0) ::close(fd);
  }
}

Result<void> RunLock::hold_staging_folder(const std::filesystem::path& staging) {
  if (staging_ >= 0) return {};
  run_lock::Descriptor folder(
      ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return fail(Error::from_errno(errno, staging));
  // The mode as found decides the words: the run never narrows it in place.
  struct stat info {};
  if (const auto looked = ops_->status(folder.get(), info)) {
    return fail(Error::from_os(looked, staging));
  }
  if (auto locked = run_lock::lock(folder.get(), info, staging); !locked) {
    return fail(locked.error());
  }
  staging_ = folder.release();
  return {};
}

}  // namespace merovance
