// An open archive file read and written with positioned calls, so that
// several threads can read it at once without sharing a file position.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kelvanor::formats::grf::detail {

class ArchiveFile {
 public:
  enum class Mode { Read, ReadWrite, CreateNew };

  // Failures carry the file system's error as it is.
  static FormatResult<ArchiveFile> open(const std::filesystem::path& path, Mode mode);
  // Takes ownership of an open descriptor.
  explicit ArchiveFile(int fd) : fd_(fd) {}
  ArchiveFile(ArchiveFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ArchiveFile& operator=(ArchiveFile&& other) noexcept;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile();

  // Exactly `out.size()` bytes at `offset`; a file that ends early gives
  // `UnexpectedEof`.
  FormatResult<void> read_exact_at(std::uint64_t offset, std::span<std::uint8_t> out) const;
  // `count` bytes at `offset`, allocated only once the file is known to
  // hold them.
  FormatResult<std::vector<std::uint8_t>> read_at(std::uint64_t offset, std::uint64_t count) const;
  FormatResult<void> write_all_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  FormatResult<std::uint64_t> size() const;
  FormatResult<void> set_length(std::uint64_t length);
  FormatResult<void> sync();
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// The `Io` error of the current errno.
FormatError last_io_error();

}  // namespace kelvanor::formats::grf::detail
