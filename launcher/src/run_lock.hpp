// The run lock: what keeps two launchers from working on one game folder at
// once, and the locks earlier versions take, on the game folder itself and
// on the staging folder.
//
// Owns: `RunLock`, the lock file's name and mode. Threads: a lock belongs to
// the run that took it; it goes with the process.
// Failure: a lock that cannot be taken is an error that says why (another
// launcher holds it, what stands at the lock's name, the system's text).
#pragma once

#include <merovance/error.hpp>
#include <merovance/file_ops.hpp>

#include "file_io.hpp"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <variant>

namespace merovance {

// The file in the game folder that the run lock is taken on, made for the
// launcher's user alone: a lock on anything another user may open (the game
// folder itself, which any reader may open) would let that user hold it.
inline constexpr std::string_view kLockFile = ".merovance-lock";
inline constexpr mode_t kLockFileMode = 0600;

// Looks at the game folder's disk, once, when first asked (`DiskModes`);
// an error where it shows files open to others' write.
using LookAtDisk = std::function<Result<DiskModes>()>;

// The game folder locked for one run, once every folder down to it is
// judged and before anything else of it is looked at. A second launcher
// started on the same folder finds it locked and says so at once, instead
// of downloading the same part files beside the first. The disk's probe is
// made while the lock is held, or just before, where the lock file found is
// to be replaced and the disk must say whether that helps (`disk`): a probe
// one run finds is another launcher's of the moment only then, and that
// launcher looks at it through its descriptor.
class RunLock {
 public:
  // Why no lock could be taken because the game folder cannot take a new
  // file (a read-only disk, a folder the launcher may not write): the run
  // says so, and makes nothing there.
  struct Unwritable {
    Error reason;
  };

  // Locks the game folder `folder` through its lock file, made at
  // `kLockFileMode` without following a link where it is missing. What is
  // found there must be a regular file with one name: a link, anything else
  // or a second name of a file is refused by what it is. A file of another
  // user (root's too, when the launcher runs as someone else), one the
  // launcher's user cannot open, or one others could open is never one of
  // this version's held locks: on a disk that keeps modes (`disk`) it is
  // removed, held or not, and made anew, and the log says so. Where the disk
  // keeps none, such a file is taken as it shows (it would show so anew),
  // and one the user cannot open is refused with what to do. Held by
  // another launcher, the refusal says so, and where others may open the
  // file (a disk that keeps no modes) that it may be another user; a disk
  // without locks gives the system's text.
  // Also takes, where it is free and the folder may be read, the lock the
  // previous version took on the game folder itself, and keeps it to the
  // end: such a launcher started meanwhile says the folder is taken. Held,
  // it changes nothing: any reader of the folder may hold it.
  [[nodiscard]] static Result<std::variant<RunLock, Unwritable>> take(
      const std::filesystem::path& folder, FileOps& ops, const LookAtDisk& disk);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

  // The game folder, open for the calls that name a file in it.
  [[nodiscard]] int folder() const { return folder_; }
  // The lock file, open.
  [[nodiscard]] int file() const { return file_; }

  // Also takes, until this lock goes, the lock earlier versions take for
  // their whole run on the staging folder `staging` (which the run has made
  // its user's own): a launcher of such a version and this one then never
  // work on the folder at once, and neither removes the other's part files.
  // Held by one: the texts of `take`, of the staging folder, chosen by its
  // mode as found.
  [[nodiscard]] Result<void> hold_staging_folder(const std::filesystem::path& staging);

 private:
  RunLock(FileOps& ops, int folder, int whole, int file)
      : ops_(&ops), folder_(folder), whole_(whole), file_(file) {}

  FileOps* ops_;
  int folder_;
  int whole_;  // the game folder opened for reading, its lock held; or -1
  int file_;
  int staging_ = -1;
};

}  // namespace merovance
