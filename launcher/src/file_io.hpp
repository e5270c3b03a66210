// The launcher's own files and folders inside the game folder (part files,
// the settings part file, the version marker, the staging folder): created
// afresh and never written through a link planted at their names. Whole-file
// reads; a file written block by block and flushed to the disk before use.
#pragma once

#include <merovance/error.hpp>
#include <merovance/file_ops.hpp>
#include <merovance/trust.hpp>

#include <tl/expected.hpp>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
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

// What the game folder's disk shows of a file the launcher made there for
// its user alone.
struct DiskModes {
  // Why the folder cannot take a new file (a read-only disk, a folder the
  // launcher may not write); none where it can.
  std::optional<Error> unwritable;
  // Whether the disk keeps the owner and the mode files are made with. One
  // that keeps none (FAT, exFAT, NTFS) shows every file as its mount says:
  // something made anew there in place of what showed open to others would
  // show so again.
  bool kept = true;
  // Whether it shows such a file open to others all the same (a disk
  // mounted with `umask=022`): then any user who can read the disk may open
  // the launcher's lock, and hold it.
  bool open_to_others = false;
};

// The names the launcher moves what it replaces to in the game folder before
// removing it: this prefix and 16 random hexadecimal digits.
inline constexpr std::string_view kAsidePrefix = ".merovance-aside-";

// `prefix` and 16 random hexadecimal digits in lower case, from the system's
// random source.
[[nodiscard]] tl::expected<std::string, std::error_code> random_name(std::string_view prefix);

// Whether `name` is one `random_name` makes from `prefix`.
[[nodiscard]] bool is_random_name(std::string_view name, std::string_view prefix);

// The name of the account `user` as the system lists it, or its number.
[[nodiscard]] std::string user_name(uid_t user);

// `text` as one word of a shell command: in single quotes, each quote in it
// written as '\''.
[[nodiscard]] std::string shell_word(std::string_view text);

// The mount options that make a disk the launcher's user's alone, for the
// player to act on: in their name, readable by them alone, since a mount
// that shows files readable to all lets any user open, and hold, the
// launcher's lock. With `with_tmpfs`, tmpfs's too (a mount point at one of
// the launcher's folders).
[[nodiscard]] std::string mount_advice(bool with_tmpfs);

// Removes the file or the folder (with everything in it) that the name
// `name` in the folder `at` stands for, where it is still `expected`: it is
// first moved to a new name (`kAsidePrefix`) in the folder `game` (`at` and
// `game` open, or `AT_FDCWD` with whole paths), so that the name is free at
// once and nothing anyone opened there before stands at it again. Where the
// name stood for something else by then, that is put back and the result
// is false. No link is followed. A removal that stops part-way leaves the
// rest at its new name and says so in the log, for the next run to remove
// (`remove_tree`); the error is one of the move.
[[nodiscard]] Result<bool> remove_by_moving_aside(int at, const std::filesystem::path& name,
                                                  int game, const std::filesystem::path& folder,
                                                  const FileIdentity& expected);

// Removes the file, link or folder (with everything in it, no link
// followed) at the name `name` in the folder `at`. What lies deeper than
// `Trust::kDeepestFolders` is cut off first, moved beside `name` at a name
// of its own (`kAsidePrefix`), and removed after it, so that a tree of any
// depth goes in one call with a bounded stack. The first error stops it.
[[nodiscard]] std::error_code remove_tree(int at, const std::filesystem::path& name);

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
// folder; a file at a name is refused (ENOTDIR). A folder found there of
// another user (`Owners::kUserAlone`: root's too, after a run under sudo),
// or one others could open (any group or other bit) on a disk that keeps
// modes (`disk`), is replaced by a new one and removed with what it holds
// (`remove_by_moving_aside`; the log says "replaced .update/, which root
// owned" or "…, which other users could open"), never narrowed in place: a
// descriptor opened there earlier would still reach it and hold its lock.
// What it held is lost at worst, since the launcher makes every file there
// afresh; what cannot be removed of another user's stays aside. Another
// user's folder the system will not move out of its folder (one inside the
// staging folder, for a user who is not root) is refused with its owner and
// the command that removes it. A mount point (another mount than its
// folder's, or a folder the system will not rename, EBUSY) is never moved:
// the user's is narrowed in place to `kOwnFolderMode` ("narrowed .update/ to
// 0700 in place: it is a mount point" in the log); another user's, or one
// that still shows others' access after that (a disk that keeps no modes),
// is refused with how to take it or mount it for its owner alone. An error
// of the system names the folder.
[[nodiscard]] Result<void> make_own_folders(Trust& trust, const std::filesystem::path& relative,
                                            const DiskModes& disk);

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
