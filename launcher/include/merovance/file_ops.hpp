// The file operations of a swap (a new file moved over an old one with a
// backup), behind a seam so that tests can make any of them fail: the tests
// run as root, where permissions cannot be used to provoke a failure.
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
};

// The operations on the real file system.
[[nodiscard]] FileOps& real_file_ops();

// Moves `part` over `target`, keeping an existing target as `backup` until the
// new file is in place. Refused before anything moves: a target that exists
// but is not a regular file ("o destino não é um arquivo comum: {target}"),
// and a backup that is a folder ("uma cópia de segurança anterior é uma
// pasta: {backup}"). Then an earlier backup is deleted (a failure ignored); the
// target, when it exists, is renamed to the backup [OS error; the target is
// then unchanged and the part file stays]; the part file is renamed to the
// target; then the backup is deleted, or, when that rename failed, renamed
// back (a failure ignored) and `failure_context` is put in front of the OS
// error.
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
