// A game archive of real size for the client benchmarks, written by the
// project's own writers into a temporary folder: filler entries of
// incompressible bytes up to the size asked for, plus whatever files the
// benchmark adds. Benchmark-only.
#pragma once

#include <kelvanor/formats/grf.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace kelvanor::bench {

using ArchiveFiles = std::map<std::string, std::vector<std::uint8_t>>;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvanor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(EXIT_FAILURE);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes `files` and filler entries ("data/filler/NNNN.bin", 256 KiB each)
// until the archive holds about `total_bytes`; exits on a write failure.
inline void write_bench_archive(const std::filesystem::path& path, const ArchiveFiles& files,
                                std::uint64_t total_bytes) {
  auto writer = formats::GrfArchive::create(path);
  if (!writer) {
    std::fprintf(stderr, "archive: %s\n", writer.error().to_string().c_str());
    std::exit(EXIT_FAILURE);
  }
  std::uint64_t written = 0;
  for (const auto& [name, bytes] : files) {
    if (!writer->add_file(name, bytes)) std::exit(EXIT_FAILURE);
    written += bytes.size();
  }
  constexpr std::size_t kFiller = 256 * 1024;
  std::mt19937_64 random(128);
  std::vector<std::uint8_t> filler(kFiller);
  for (int i = 0; written < total_bytes; ++i) {
    for (std::size_t j = 0; j < kFiller; j += 8) {
      const auto v = random();
      for (std::size_t k = 0; k < 8; ++k) filler[j + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    char name[48];
    std::snprintf(name, sizeof name, "data/filler/%05d.bin", i);
    if (!writer->add_file(name, filler)) std::exit(EXIT_FAILURE);
    written += kFiller;
  }
  if (!writer->save()) std::exit(EXIT_FAILURE);
}

}  // namespace kelvanor::bench
