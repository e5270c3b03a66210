// A fresh folder, removed with its contents at the end of the test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace merovance::testing {

// A group of several users (Debian's "nogroup", the primary group of
// nobody and of other system users): its write bit lets others write.
inline constexpr gid_t kSharedGroup = 65534;

class TempDir {
 public:
  // Under `base`: by default the system's temporary folder.
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::random_device random;
    path_ = base / ("merovance-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

// Whether a name in the folder `folder` begins with `prefix`: what the
// launcher makes at random names, left there.
inline bool name_starting_with(const std::filesystem::path& folder, std::string_view prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().native().starts_with(prefix)) return true;
  }
  return false;
}

// Makes the folder `name` in the folder `folder` with `depth` folders "d"
// one inside the other below it, the deepest holding an empty file "f",
// through descriptors (the path is longer than the system opens); false
// when the system refuses one.
inline bool make_deep_folders(const std::filesystem::path& folder, const std::string& name,
                              std::size_t depth) {
  int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t level = 0; at >= 0 && level <= depth; ++level) {
    const char* made = level == 0 ? name.c_str() : "d";
    const int next = ::mkdirat(at, made, 0700) == 0
                         ? ::openat(at, made, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                         : -1;
    ::close(at);
    at = next;
  }
  if (at < 0) return false;
  const bool made = ::mknodat(at, "f", S_IFREG | 0600, 0) == 0;
  ::close(at);
  return made;
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace merovance::testing
