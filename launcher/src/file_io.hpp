// The launcher's own files and folders inside the game folder (part files,
// the settings part file, the version marker, the staging folder): created
// afresh and never written through a link planted at their names. Whole-file
// reads; a file written block by block and flushed to the disk before use.
#pragma once

#include <merovance/error.hpp>

#include <tl/expected.hpp>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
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
  // (EISDIR). The new file's permissions are `permissions` less the
  // process's file mode creation mask.
  [[nodiscard]] static tl::expected<OutputFile, std::error_code> create(
      const std::filesystem::path& path, mode_t permissions = 0666);

  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  [[nodiscard]] std::error_code write(std::span<const std::uint8_t> bytes);
  // Flushes the written data to the disk.
  [[nodiscard]] std::error_code sync();

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Creates `path` as `OutputFile::create` does, writes `bytes` and flushes
// them to the disk; an error names the file.
[[nodiscard]] Result<void> write_file_synced(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);

// Makes the folders of `relative` below `base`, one at a time, as folders of
// the launcher's own: a link found at one of the names is removed and a real
// folder made in its place, so that nothing below it lands outside `base`;
// a file at a name is refused (ENOTDIR). An error names the folder.
[[nodiscard]] Result<void> make_own_folders(const std::filesystem::path& base,
                                            const std::filesystem::path& relative);

// The bytes of a file; an error names it.
[[nodiscard]] Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace merovance
