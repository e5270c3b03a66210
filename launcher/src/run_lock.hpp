// The run lock: what keeps two launchers from working on one game folder at
// once, and the staging folder's lock that earlier versions take.
//
// Owns: `RunLock`, the lock file's name and mode. Threads: a lock belongs to
// the run that took it; it goes with the process.
// Failure: a lock that cannot be taken is an error that says why (another
// launcher holds it, what stands at the lock's name, the system's text).
#pragma once

#include <merovance/error.hpp>

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <variant>

namespace merovance {

// The file in the game folder that the run lock is taken on, made for the
// launcher's user alone: a lock on anything another user may open (the game
// folder itself, which any reader may open) would let that user hold it.
inline constexpr std::string_view kLockFile = ".merovance-lock";
inline constexpr mode_t kLockFileMode = 0600;

// The game folder locked for one run, before anything of it is looked at.
// A second launcher started on the same folder finds it locked and says so
// at once, instead of downloading the same part files beside the first.
// The disk's probe is made and removed only while the lock is held (the
// functions that do so take it), so a probe one run finds is never another
// launcher's of the moment.
class RunLock {
 public:
  // Why no lock could be taken because the game folder cannot take a new
  // file (a read-only disk, a folder the launcher may not write): the run
  // says so once the folders are judged, and makes nothing there.
  struct Unwritable {
    Error reason;
  };

  // Locks the game folder `folder` through its lock file, made at
  // `kLockFileMode` without following a link where it is missing. One found
  // there must be a regular file of the launcher's user (or root) with no
  // other name: anything else is refused with what it is ("a trava do
  // launcher é um link: .merovance-lock", "… não é um arquivo comum: …",
  // "… pertence a outro usuário: …", "… tem outro nome (um link físico):
  // …"). One that others could open is replaced, while held, by a new one,
  // since whoever opened it could hold it later. Held by another launcher:
  // "outro launcher já está atualizando esta pasta: espere que ele
  // termine, ou feche-o, e tente novamente" (where others may open it, on a
  // disk that keeps no modes, that other user may hold it: "outro launcher
  // já está atualizando esta pasta, ou outro usuário segura a trava, que
  // outros podem abrir: .merovance-lock"). A disk without locks: "não foi
  // possível travar a pasta do jogo: .merovance-lock: {system text}".
  [[nodiscard]] static Result<std::variant<RunLock, Unwritable>> take(
      const std::filesystem::path& folder);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

  // The game folder, open for the calls that name a file in it.
  [[nodiscard]] int folder() const { return folder_; }

  // Also takes, until this lock goes, the lock earlier versions take for
  // their whole run on the staging folder `staging` (which the run has made
  // its user's own): a launcher of such a version and this one then never
  // work on the folder at once, and neither removes the other's part files.
  // Held by one: the texts of `take`, of the staging folder.
  [[nodiscard]] Result<void> hold_staging_folder(const std::filesystem::path& staging);

 private:
  RunLock(int folder, int file) : folder_(folder), file_(file) {}

  int folder_;
  int file_;
  int staging_ = -1;
};

}  // namespace merovance
