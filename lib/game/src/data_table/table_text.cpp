#include "data_table/table_text.hpp"

#include <fmt/format.h>

namespace kelvanor::game::data_table::detail {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines = split(text, '\n');
  for (auto& line : lines) {
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return lines;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::shared_ptr<spdlog::logger> table_logger(std::string_view name) {
  return common::logger(fmt::format("kelvanor_game::data_table::{}", name));
}

std::optional<Bytes> read_optional(const formats::GrfArchive& archive, std::string_view path) {
  auto bytes = archive.read_file(path);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace kelvanor::game::data_table::detail
