// The file operations of a swap (a new file renamed over an old one), behind
// a seam so that tests can make any of them fail: the tests run as root,
// where permissions cannot be used to provoke a failure.
//
// Owns: `FileOps` (the real operations by default), `activate`, the swap
// itself, the removal of the backups earlier versions left, and the rule of
// who may change a file the launcher trusts. Threads:
// `FileOps` holds no state; any thread.
// Failure: operations return the operating system's error code; `activate`
// returns the launcher's error chain.
#pragma once

#include <merovance/error.hpp>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace merovance {

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  // Removes the name `path`; a folder is never removed (EISDIR).
  virtual std::error_code remove(const std::filesystem::path& path);
};

// The operations on the real file system.
[[nodiscard]] FileOps& real_file_ops();

// Whether a file stands at `target`, from one status call that does not
// follow a link: true for a regular file, false for nothing. Anything else
// (a folder, a link, a device) holds or names something that is not
// replaced: "o destino não é um arquivo comum: {target}". A status the
// system cannot give counts as nothing; the step that writes there reports
// the error.
[[nodiscard]] Result<bool> replaceable_file_at(const std::filesystem::path& target);

// Moves `part` over `target`, which the caller found replaceable, in one
// rename: whenever the program is stopped, the target is there, old or new,
// and a failed rename leaves the old one [`failure_context` in front of the
// error naming the target]. No copy and no second name of the old file is
// made: nothing would read it. Once the new file is in place, the file an
// earlier version left at `backup` is removed (`remove_old_backup`).
[[nodiscard]] Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                                    const std::filesystem::path& target,
                                    const std::filesystem::path& backup,
                                    const std::string& failure_context);

// Removes what earlier versions could have left at `backup` when stopped
// while they replaced a file: a regular file with no other name, and says so
// in the log ("removed an old backup, a file of {n} bytes: {backup}").
// Anything else there (a link, a file with a second name, a folder) is the
// player's and stays; nothing there or a failure is passed over.
void remove_old_backup(FileOps& ops, const std::filesystem::path& backup);

// Who besides the launcher's user may change a file, from its status. A file
// is trusted (verified as current, started as the client) only when the
// launcher's user or root owns it and neither its group nor others may write
// it, as ssh trusts its keys: anyone else who may write it could change its
// bytes after they were checked.
enum class Writers : std::uint8_t {
  kOwnerOnly,      // owned by the launcher's user or root, writable by its owner alone
  kAnotherOwner,   // owned by another user
  kGroupOrOthers,  // its group or others may write it
};
[[nodiscard]] Writers writers_of(const struct stat& info);

// `path` with the extension of its last component replaced by `extension`
// (without its dot). The extension is what follows the last "." of the last
// component; a component that starts with "." and holds no other has none and
// just gets "." and the new one.
[[nodiscard]] std::filesystem::path with_extension(std::filesystem::path path,
                                                   const std::string& extension);

}  // namespace merovance
