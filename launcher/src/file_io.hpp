// Whole-file reads and writes with the operating system's error codes, and a
// file written block by block and flushed to the disk before it is used.
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

namespace merovance {

class OutputFile {
 public:
  // Creates the file or empties an existing one.
  [[nodiscard]] static tl::expected<OutputFile, std::error_code> create(
      const std::filesystem::path& path);

  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&& other) noexcept;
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

// Creates or empties `path`, writes `bytes` and flushes them to the disk.
[[nodiscard]] std::error_code write_file_synced(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes);

[[nodiscard]] tl::expected<std::vector<std::uint8_t>, std::error_code> read_whole_file(
    const std::filesystem::path& path);

}  // namespace merovance
