// The file operations of a swap (a new file renamed over an old one), behind
// a seam so that tests can make any of them fail: the tests run as root,
// where permissions cannot be used to provoke a failure.
//
// Owns: `FileOps` (the real operations by default), `activate`, the swap
// itself, and the removal of the backups earlier versions left. Threads:
// `FileOps` holds no state; any thread.
// Failure: operations return the operating system's error code; `activate`
// returns the launcher's error chain.
#pragma once

#include <merovance/error.hpp>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace merovance {

// The client's settings file, in the installation folder.
inline constexpr const char* kSettingsFile = "config.json";
// Beside it: the new settings while they are written, the old ones where an
// earlier version stopped while it replaced them, and the start of the name
// a settings file the launcher's user could not read is kept at.
inline constexpr const char* kSettingsPart = "config.json.part";
inline constexpr const char* kSettingsBackup = "config.json.merovance-backup";
inline constexpr const char* kKeptSettingsPrefix = "config.json.merovance-kept-";

// An account of the system: its user and its primary group.
struct Account {
  uid_t user = 0;
  gid_t group = 0;
  friend bool operator==(const Account&, const Account&) = default;
};

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  // Removes the name `path`; a folder is never removed (EISDIR).
  virtual std::error_code remove(const std::filesystem::path& path);
  // The status of the open file `fd` (fstat): of a file the launcher has
  // just made, to see whether its disk keeps the mode it was made with, and
  // of a file it judges.
  virtual std::error_code status(int fd, struct stat& info);
  // The status of the name `path` itself, a link not followed (lstat).
  virtual std::error_code link_status(const std::filesystem::path& path, struct stat& info);
  // Whether the open file `fd` carries an access control list beyond its
  // mode (the system keeps none for a list that only repeats the mode); a
  // disk that keeps no such lists has none.
  virtual std::error_code access_list(int fd, bool& present);
  // The same of the name `path` itself, a link not followed.
  virtual std::error_code link_access_list(const std::filesystem::path& path, bool& present);
  // Every account the system's account databases list (getpwent: the
  // password file, and what other sources nsswitch.conf names enumerate),
  // with its primary group.
  virtual std::error_code accounts(std::vector<Account>& found);
  // Opens a new file without a name in the folder `folder` (O_TMPFILE), at
  // `permissions` before the file mode creation mask, into `fd`;
  // EOPNOTSUPP where its disk cannot make one, as FAT, exFAT and NTFS cannot.
  virtual std::error_code open_unnamed(const std::filesystem::path& folder, mode_t permissions,
                                       int& fd);
};

// The operations on the real file system.
[[nodiscard]] FileOps& real_file_ops();

// Which file a name stands for: its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
[[nodiscard]] inline FileIdentity identity_of(const struct stat& info) {
  return {info.st_dev, info.st_ino};
}

// Moves `part` over `target`, which the caller found replaceable, in one
// rename: whenever the program is stopped, the target is there, old or new,
// and a failed rename leaves the old one [`failure_context` in front of the
// error naming the target]. Only the file the caller checked is moved: when
// the name `part` no longer stands for `checked` just before the rename,
// nothing is moved ("o arquivo baixado foi trocado antes de ser ativado").
// No copy and no second name of the old file is made: nothing would read
// it. Once the new file is in place, the file an earlier version left at
// `backup` is removed (`remove_old_backup`).
[[nodiscard]] Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                                    const FileIdentity& checked,
                                    const std::filesystem::path& target,
                                    const std::filesystem::path& backup,
                                    const std::string& failure_context);

// Removes what earlier versions could have left at `backup` when stopped
// while they replaced a file: a regular file with no other name, and says so
// in the log ("removed an old backup, a file of {n} bytes: {backup}").
// Anything else there (a link, a file with a second name, a folder) is the
// player's and stays; nothing there or a failure is passed over.
void remove_old_backup(FileOps& ops, const std::filesystem::path& backup);

// `path` with the extension of its last component replaced by `extension`
// (without its dot). The extension is what follows the last "." of the last
// component; a component that starts with "." and holds no other has none and
// just gets "." and the new one.
[[nodiscard]] std::filesystem::path with_extension(std::filesystem::path path,
                                                   const std::string& extension);

}  // namespace merovance
