// An archive file made for a test by the archive writer, holding the given
// files, and opened again for reading.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::game::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The lines the data tables logged at `level` (the archive's own lines left
// out).
inline std::vector<std::string> table_log(test_support::LogCapture& log,
                                          spdlog::level::level_enum level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == level && line.target.starts_with("kelvanor_game::data_table::")) {
      out.push_back(line.text);
    }
  }
  return out;
}

class PlantedArchive {
 public:
  explicit PlantedArchive(const std::vector<std::pair<std::string, Bytes>>& files) {
    const auto path = dir_.path() / "data.grf";
    {
      auto created = formats::GrfArchive::create(path);
      if (!created) {
        ADD_FAILURE() << created.error().to_string();
        return;
      }
      for (const auto& [name, bytes] : files) {
        if (!created->add_file(name, bytes)) ADD_FAILURE() << "cannot add " << name;
      }
      if (!created->save()) ADD_FAILURE() << "cannot save the archive";
    }
    auto opened = formats::GrfArchive::open(path);
    if (!opened) {
      ADD_FAILURE() << opened.error().to_string();
      return;
    }
    archive_.emplace(std::move(*opened));
  }
  // Text files given as UTF-8.
  static PlantedArchive of_texts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::pair<std::string, Bytes>> bytes;
    for (const auto& [name, text] : files) bytes.emplace_back(name, bytes_of(text));
    return PlantedArchive(bytes);
  }

  [[nodiscard]] const formats::GrfArchive& archive() const { return *archive_; }
  // For a test that changes a file (an override) while it reads.
  [[nodiscard]] formats::GrfArchive& archive() { return *archive_; }

 private:
  test_support::TempDir dir_;
  std::optional<formats::GrfArchive> archive_;
};

}  // namespace kelvanor::game::testing
