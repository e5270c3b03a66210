// File operations that fail: one operation on one file, as a full or foreign
// file system would make it fail, or everything after a point, as when the
// process is killed.
#pragma once

#include <merovance/file_ops.hpp>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace merovance::testing {

// Renames from one file fail, with EXDEV unless told otherwise.
class FailingFrom : public FileOps {
 public:
  explicit FailingFrom(std::filesystem::path failing_source, int error_number = EXDEV)
      : failing_source_(std::move(failing_source)), error_number_(error_number) {}

  std::error_code rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    if (from == failing_source_) return {error_number_, std::system_category()};
    return FileOps::rename(from, to);
  }

  [[nodiscard]] static std::error_code error() { return {EXDEV, std::system_category()}; }

 private:
  std::filesystem::path failing_source_;
  int error_number_;
};

// File operations of a process that ends after `allowed` of them: every
// later one fails and changes nothing.
class StopAfter : public FileOps {
 public:
  explicit StopAfter(int allowed) : left_(allowed) {}

  std::error_code rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    if (left_-- <= 0) return FailingFrom::error();
    return FileOps::rename(from, to);
  }
  std::error_code remove(const std::filesystem::path& path) override {
    if (left_-- <= 0) return FailingFrom::error();
    return FileOps::remove(path);
  }

 private:
  int left_;
};

}  // namespace merovance::testing
