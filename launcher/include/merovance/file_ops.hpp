// The file operations of a swap (a new file renamed over an old one), behind
// a seam so that tests can make any of them fail: the tests run as root,
// where permissions cannot be used to provoke a failure.
//
// Owns: `FileOps` (the real operations by default), `activate`, the swap
// itself, the removal of the backups earlier versions left, and the one rule
// of who may change a file or a folder the launcher trusts. Threads:
// `FileOps` holds no state; any thread.
// Failure: operations return the operating system's error code; `activate`
// returns the launcher's error chain.
#pragma once

#include <merovance/error.hpp>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace merovance {

// The client's settings file, in the installation folder.
inline constexpr const char* kSettingsFile = "config.json";

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  // Removes the name `path`; a folder is never removed (EISDIR).
  virtual std::error_code remove(const std::filesystem::path& path);
  // The status of the open file `fd` (fstat): read of a file the launcher
  // has just made, to see whether its disk keeps the mode it was made with.
  virtual std::error_code status(int fd, struct stat& info);
  // The status of the name `path` itself, a link not followed (lstat).
  virtual std::error_code link_status(const std::filesystem::path& path, struct stat& info);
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

// Who besides the launcher's user may change a file or a folder, from its
// status. One is trusted (verified as current, started as the client, its
// folders written into) only when the launcher's user or root owns it and
// no one else may write it, as ssh's strict mode trusts a key and the
// folders on its way: anyone else who may write it could change it after it
// was checked. As on Debian's ssh, a write bit of the group counts as the
// owner's alone when the owner is that group's one member (the private group
// a umask of 002 lets write everything its user makes). A folder of the
// launcher's user or root with the sticky bit (/tmp's) is trusted whoever
// may write it: others may add names there, never rename or remove ours.
enum class Writers : std::uint8_t {
  kOwnerOnly,      // owned by the launcher's user or root, writable by its owner alone
  kAnotherOwner,   // owned by another user
  kGroupOrOthers,  // its group or others may write it
};
[[nodiscard]] Writers writers_of(const struct stat& info);

// Why a folder or a file of `kind` that `writers_of` does not trust is
// refused, as the messages say it before the path: "a pasta pertence a outro
// usuário", "a pasta pode ser alterada por outros usuários", and the same of
// "a configuração" (the client's settings file). `kOwnerOnly` gives nothing.
enum class Trusted : std::uint8_t { kFolder, kSettings };
[[nodiscard]] std::string_view distrust_reason(Trusted kind, Writers writers);

// A path inside the game folder as errors name it: relative to `folder`,
// with "/", and a folder with a "/" after it ("bin/", ".update/data/").
[[nodiscard]] std::string shown_path(const std::filesystem::path& folder,
                                     const std::filesystem::path& path, bool is_folder);

// Checks the game folder `folder` and every folder of `relative` below it
// (all its components are folders), as far as they exist, against
// `writers_of`; a link on the way is judged by the folder it leads to, since
// only the link's folder could change the link. The first one refused names
// itself: "a pasta do jogo pode ser alterada por outros usuários", "a pasta
// pertence a outro usuário: bin/". An error of the system names its folder.
[[nodiscard]] Result<void> check_trusted_folders(const std::filesystem::path& folder,
                                                 const std::filesystem::path& relative);

// Checks the client's settings file "config.json" in the game folder
// `folder`, when there is one, against `writers_of`: it names the login
// server the client connects to. "a configuração pode ser alterada por
// outros usuários: config.json", "a configuração pertence a outro usuário:
// config.json".
[[nodiscard]] Result<void> check_trusted_settings(const std::filesystem::path& folder);

// `path` with the extension of its last component replaced by `extension`
// (without its dot). The extension is what follows the last "." of the last
// component; a component that starts with "." and holds no other has none and
// just gets "." and the new one.
[[nodiscard]] std::filesystem::path with_extension(std::filesystem::path path,
                                                   const std::string& extension);

}  // namespace merovance
