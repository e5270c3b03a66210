// The words of one row of a table kept as data (a line of the data file):
// the runs of characters between spaces, in order.
//
// Threads: pure, any thread. Failure: nothing fails; a blank row has none.
#pragma once

#include <algorithm>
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

}  // namespace kelvanor::client_core::events
