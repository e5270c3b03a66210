#include <kelvanor/common/file.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kelvanor::common::file {

tl::expected<void, std::string> write_atomically(const std::filesystem::path& path,
                                                 const std::filesystem::path& temporary,
                                                 std::span<const std::uint8_t> bytes) {
  const auto error_text = [](int error) {
    return std::error_code(error, std::system_category()).message();
  };
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return tl::make_unexpected(error_text(errno));
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return tl::make_unexpected(error_text(error));
  }
  return {};
}

}  // namespace kelvanor::common::file
