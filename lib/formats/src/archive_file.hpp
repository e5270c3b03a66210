// An open archive file read and written with positioned calls, so that
// several threads can read it at once without sharing a file position. Its
// size is taken once, when it is opened, and follows this object's own
// writes: a read is checked against it without asking the file system.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::formats::grf::detail {

class ArchiveFile {
 public:
  enum class Mode { Read, ReadWrite, CreateNew };

  // Failures carry the file system's error as it is.
  static FormatResult<ArchiveFile> open(const std::filesystem::path& path, Mode mode);
  // Takes ownership of an open descriptor and takes its size.
  explicit ArchiveFile(int fd);
  ArchiveFile(ArchiveFile&& other) noexcept
      : fd_(other.fd_), size_(other.size_), size_error_(std::move(other.size_error_)) {
    other.fd_ = -1;
  }
  ArchiveFile& operator=(ArchiveFile&& other) noexcept;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile();

  // Exactly `out.size()` bytes at `offset`; a file that ends early gives
  // `UnexpectedEof`.
  FormatResult<void> read_exact_at(std::uint64_t offset, std::span<std::uint8_t> out) const;
  // Whether the file holds `count` bytes at `offset`: `UnexpectedEof` when
  // it ends before them, an error when they pass 256 MiB.
  FormatResult<void> check_range(std::uint64_t offset, std::uint64_t count) const;
  // `count` bytes at `offset`, allocated only once the file is known to
  // hold them.
  template <typename Bytes = std::vector<std::uint8_t>>
  FormatResult<Bytes> read_at(std::uint64_t offset, std::uint64_t count) const {
    if (auto fits = check_range(offset, count); !fits) return tl::make_unexpected(fits.error());
    Bytes out(static_cast<std::size_t>(count));
    auto read = read_exact_at(offset, out);
    if (!read) return tl::make_unexpected(read.error());
    return out;
  }
  FormatResult<void> write_all_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // The size taken at opening, moved on by this object's writes.
  FormatResult<std::uint64_t> size() const;
  FormatResult<void> set_length(std::uint64_t length);
  FormatResult<void> sync();
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  // Why the size could not be taken at opening; every sized call fails so.
  std::optional<FormatError> size_error_;
};

// The `Io` error of the current errno.
FormatError last_io_error();

}  // namespace kelvanor::formats::grf::detail
