#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace merovance {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

}  // namespace

tl::expected<OutputFile, std::error_code> OutputFile::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return tl::make_unexpected(last_error());
  return OutputFile(fd);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::error_code OutputFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code OutputFile::sync() {
  if (::fsync(fd_) != 0) return last_error();
  return {};
}

std::error_code write_file_synced(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes) {
  auto file = OutputFile::create(path);
  if (!file) return file.error();
  if (const auto ec = file->write(bytes)) return ec;
  return file->sync();
}

tl::expected<std::vector<std::uint8_t>, std::error_code> read_whole_file(
    const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return tl::make_unexpected(last_error());
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  for (;;) {
    const auto got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      const auto ec = last_error();
      ::close(fd);
      return tl::make_unexpected(ec);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace merovance
