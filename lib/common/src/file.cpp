#include <kelvanor/common/file.hpp>
#include <kelvanor/common/text.hpp>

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

tl::expected<void, std::string> write_text_atomically(const std::filesystem::path& path,
                                                      std::string_view text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  return write_atomically(
      path, temporary, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

tl::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  const auto error_text = [](int error) {
    return std::error_code(error, std::system_category()).message();
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return tl::make_unexpected(error_text(errno));
  std::string bytes;
  char buffer[16384];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return tl::make_unexpected(error_text(error));
  return bytes;
}

bool valid_utf8(std::string_view bytes) {
  const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (std::size_t i = 0; i < span.size();) {
    if (span[i] < 0x80) {
      ++i;
      continue;
    }
    const auto step = text::utf8_step(span, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

}  // namespace kelvanor::common::file
