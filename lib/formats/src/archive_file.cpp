#include "archive_file.hpp"

#include "inflate.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace kelvanor::formats::grf::detail {

FormatError last_io_error() { return FormatError::from_io(IoError::from_errno(errno)); }

FormatResult<ArchiveFile> ArchiveFile::open(const std::filesystem::path& path, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return tl::make_unexpected(last_io_error());
  ArchiveFile file(fd);
  if (file.size_error_) return tl::make_unexpected(*file.size_error_);
  return file;
}

ArchiveFile::ArchiveFile(int fd) : fd_(fd) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    size_error_ = last_io_error();
    return;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
}

ArchiveFile& ArchiveFile::operator=(ArchiveFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    size_error_ = std::move(other.size_error_);
    other.fd_ = -1;
  }
  return *this;
}

ArchiveFile::~ArchiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

FormatResult<void> ArchiveFile::read_exact_at(std::uint64_t offset,
                                              std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const auto n =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return tl::make_unexpected(last_io_error());
    }
    if (n == 0) return tl::make_unexpected(FormatError::unexpected_eof());
    done += static_cast<std::size_t>(n);
  }
  return {};
}

FormatResult<void> ArchiveFile::check_range(std::uint64_t offset, std::uint64_t count) const {
  if (size_error_) return tl::make_unexpected(*size_error_);
  if (offset > size_ || count > size_ - offset) {
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  if (count > formats::detail::kMaxAllocation) {
    return tl::make_unexpected(
        FormatError::from_io(IoError{IoErrorKind::InvalidData, "data to read exceeds 256 MiB"}));
  }
  return {};
}

FormatResult<void> ArchiveFile::write_all_at(std::uint64_t offset,
                                             std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return tl::make_unexpected(last_io_error());
    }
    if (n == 0) {
      return tl::make_unexpected(
          FormatError::from_io(IoError{IoErrorKind::WriteZero, "failed to write whole buffer"}));
    }
    done += static_cast<std::size_t>(n);
    size_ = std::max(size_, offset + done);
  }
  return {};
}

FormatResult<std::uint64_t> ArchiveFile::size() const {
  if (size_error_) return tl::make_unexpected(*size_error_);
  return size_;
}

FormatResult<void> ArchiveFile::set_length(std::uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    return tl::make_unexpected(last_io_error());
  }
  size_ = length;
  return {};
}

FormatResult<void> ArchiveFile::sync() {
  if (::fsync(fd_) != 0) return tl::make_unexpected(last_io_error());
  return {};
}

}  // namespace kelvanor::formats::grf::detail
