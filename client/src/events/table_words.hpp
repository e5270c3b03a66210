// The words of one row of a table kept as data (a line of the data file):
// the runs of characters between spaces, in order.
//
// Threads: pure, any thread. Failure: nothing fails; a blank row has none.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events {

[[nodiscard]] inline std::vector<std::string_view> table_words(std::string_view row) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < row.size()) {
    const auto end = std::min(row.find(' ', start), row.size());
    if (end > start) words.push_back(row.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A number of a row: decimal, or hexadecimal after "0x"; none for anything
// else.
[[nodiscard]] inline std::optional<std::uint32_t> table_number(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x")) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace kelvanor::client_core::events
