// The file operations of a swap (a new file moved over an old one, with a
// backup of the old one), behind a seam so that tests can make any of them
// fail: the tests run as root, where permissions cannot be used to provoke a
// failure.
//
// Owns: `FileOps` (the real operations by default) and `activate`, the swap
// itself. Threads: `FileOps` holds no state; any thread.
// Failure: operations return the operating system's error code; `activate`
// returns the launcher's error chain.
#pragma once

#include <merovance/error.hpp>

#include <filesystem>
#include <string>
#include <system_error>

namespace merovance {

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
  virtual std::error_code remove(const std::filesystem::path& path);
  // A second name `to` for the file `from` (a hard link).
  virtual std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to);
  // A copy of the file `from` at `to`, which must not exist.
  virtual std::error_code copy(const std::filesystem::path& from, const std::filesystem::path& to);
};

// The operations on the real file system.
[[nodiscard]] FileOps& real_file_ops();

// Whether `target` may be replaced: nothing there, or a regular file that is
// not a link ("o destino não é um arquivo comum: {target}").
[[nodiscard]] Result<void> check_replaceable(const std::filesystem::path& target);

// Moves `part` over `target` so that the target is never absent: after
// `check_replaceable` and with no folder in the place of the backup ("uma
// cópia de segurança anterior é uma pasta: {backup}"), an earlier backup is
// deleted (a failure ignored); an
// existing target gets the backup as a second name (a hard link, or a copy
// where the file system cannot link) [error naming the backup; the target
// is unchanged and the part file stays]; the part file is renamed over the
// target in one step; then the backup is deleted, also when that rename
// failed, which leaves the old file in place and puts `failure_context` in
// front of the error naming the target.
[[nodiscard]] Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                                    const std::filesystem::path& target,
                                    const std::filesystem::path& backup,
                                    const std::string& failure_context);

// `path` with the extension of its last component replaced by `extension`
// (without its dot). The extension is what follows the last "." of the last
// component; a component that starts with "." and holds no other has none and
// just gets "." and the new one.
[[nodiscard]] std::filesystem::path with_extension(std::filesystem::path path,
                                                   const std::string& extension);

}  // namespace merovance
