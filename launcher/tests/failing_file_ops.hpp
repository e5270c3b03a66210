// File operations whose renames of one file fail, as a full or foreign file
// system would make them.
#pragma once

#include <merovance/file_ops.hpp>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace merovance::testing {

class FailingRename : public FileOps {
 public:
  explicit FailingRename(std::filesystem::path failing_source)
      : failing_source_(std::move(failing_source)) {}

  std::error_code rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    if (from == failing_source_) return error();
    return FileOps::rename(from, to);
  }

  [[nodiscard]] static std::error_code error() { return {EXDEV, std::system_category()}; }

 private:
  std::filesystem::path failing_source_;
};

}  // namespace merovance::testing
