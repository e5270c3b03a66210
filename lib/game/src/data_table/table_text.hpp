// What the table parsers of this folder share: line splitting, trimming,
// unsigned numbers as the tables write them, archive reads and log targets.
#pragma once

#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/text.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::data_table::detail {

using Bytes = std::vector<std::uint8_t>;

// The lines of a text split at "\n", each without one trailing "\r".
[[nodiscard]] std::vector<std::string_view> split_lines(std::string_view text);

// Every piece between the separators, empty ones included.
[[nodiscard]] std::vector<std::string_view> split(std::string_view text, char separator);

// Surrounding Unicode white space removed.
[[nodiscard]] inline std::string_view trim(std::string_view text) {
  return formats::trim_unicode_white_space(text);
}

// A decimal number with an optional leading '+' and nothing else, within the
// type's range.
template <class T>
[[nodiscard]] std::optional<T> parse_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() ||
      value > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

[[nodiscard]] inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The logger of the table module `name` ("item_name_table").
[[nodiscard]] std::shared_ptr<spdlog::logger> table_logger(std::string_view name);

// The file's bytes, or nullopt when the archive cannot read it.
[[nodiscard]] std::optional<Bytes> read_optional(const formats::GrfArchive& archive,
                                                 std::string_view path);

// The parsed file, or an empty table when the archive cannot read it.
template <class Parse>
[[nodiscard]] auto parse_or_empty(const formats::GrfArchive& archive, std::string_view path,
                                  Parse parse) {
  using Table = decltype(parse(std::span<const std::uint8_t>{}));
  const auto bytes = read_optional(archive, path);
  return bytes ? parse(*bytes) : Table{};
}

}  // namespace kelvanor::game::data_table::detail
