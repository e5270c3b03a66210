// The launcher's own files and folders inside the game folder (part files,
// the settings part file, the version marker, the staging folder): created
// afresh and never written through a link planted at their names. Whole-file
// reads; a file written block by block and flushed to the disk before use.
#pragma once

#include <merovance/error.hpp>
#include <merovance/trust.hpp>

#include <tl/expected.hpp>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace merovance {

class OutputFile {
 public:
  // Creates `path` as a new file of the launcher's own. Whatever stands at
  // the name is removed first (an older file, a link, which is not followed,
  // a pipe), and the file is then created exclusively and without following
  // a link, so that a link planted there in the meantime fails the creation
  // instead of being written through. A folder at the name is refused
  // (EISDIR). The new file has the permissions `permissions`, whatever the
  // process's file mode creation mask (on a disk that keeps modes). It is
  // open for reading too, so that what was written is read back from the
  // very file.
  [[nodiscard]] static tl::expected<OutputFile, std::error_code> create(
      const std::filesystem::path& path, mode_t permissions);

  // Creates a file of the launcher's own in the folder `folder` that no name
  // stands for (`FileOps::open_unnamed`), at `permissions` as `create` does;
  // the system's error when the folder's file system cannot make one
  // (EOPNOTSUPP), as FAT, exFAT and NTFS cannot.
  [[nodiscard]] static tl::expected<OutputFile, std::error_code> create_unnamed(
      FileOps& ops, const std::filesystem::path& folder, mode_t permissions);

  // Creates a file of the launcher's own in the folder `folder` under a new
  // name: `prefix` and 16 random hexadecimal digits, made exclusively and
  // without following a link, another name tried while one is taken, so
  // that nothing found at any name stops it or is touched. The name made in
  // `made`; at `permissions` as `create` does.
  [[nodiscard]] static tl::expected<OutputFile, std::error_code> create_new(
      const std::filesystem::path& folder, std::string_view prefix, mode_t permissions,
      std::filesystem::path& made);

  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  [[nodiscard]] std::error_code write(std::span<const std::uint8_t> bytes);
  // Flushes the written data to the disk.
  [[nodiscard]] std::error_code sync();
  [[nodiscard]] int fd() const { return fd_; }

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The modes of what the launcher makes: the staging folder and its folders
// for its user alone, the folders of managed files and the files it writes
// (settings, version marker, downloads) readable by all, written by it alone.
inline constexpr mode_t kOwnFolderMode = 0700;
inline constexpr mode_t kTargetFolderMode = 0755;
inline constexpr mode_t kOwnFileMode = 0644;

// Creates `path` as `OutputFile::create` does at `kOwnFileMode`, writes
// `bytes` and flushes them to the disk; an error names the file.
[[nodiscard]] Result<void> write_file_synced(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);

// Makes the folders of `relative` below the game folder `trust` has
// entered, one at a time, as folders of the launcher's own, at
// `kOwnFolderMode`: a link found at one of the names is removed and a real
// folder made in its place, so that nothing below it lands outside the game
// folder; a file at a name is refused (ENOTDIR). A folder found there must
// be the launcher's user's own (`Owners::kUserAlone`: "a pasta pertence a
// outro usuário: .update/"); one others could enter or write is closed to
// them again (its mode set to `kOwnFolderMode`, and said in the log when
// others could write it): what they may have left inside is never used,
// since the launcher makes every file there afresh. One that stays open to
// them is refused ("a pasta pode ser alterada por outros usuários:
// .update/"). An error of the system names the folder.
[[nodiscard]] Result<void> make_own_folders(Trust& trust, const std::filesystem::path& relative);

// Makes the missing folders of `relative` below the game folder `trust` has
// entered at `kTargetFolderMode`, following links on the way (a folder of
// the game may lie on another disk), and judges them as `Trust::reach` does,
// those it made included: a disk could show them open to others. An error
// of the system names the folder. The folder `relative` stands for, resolved.
[[nodiscard]] Result<std::filesystem::path> make_target_folders(
    Trust& trust, const std::filesystem::path& relative);

// The bytes of a file; an error names it.
[[nodiscard]] Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace merovance
