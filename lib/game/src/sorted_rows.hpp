// Lookup in a constant table whose rows are sorted by a key member.
#pragma once

#include <algorithm>
#include <span>

namespace kelvanor::game::detail {

template <class Row, class Key>
constexpr bool sorted_by(std::span<const Row> rows, Key Row::*key) {
  return std::is_sorted(rows.begin(), rows.end(),
                        [key](const Row& a, const Row& b) { return a.*key < b.*key; });
}

// The row whose key equals `value`, or null.
template <class Row, class Key>
const Row* find_sorted(std::span<const Row> rows, Key Row::*key, Key value) {
  auto it = std::lower_bound(rows.begin(), rows.end(), value,
                             [key](const Row& row, const Key& v) { return row.*key < v; });
  return it != rows.end() && (*it).*key == value ? &*it : nullptr;
}

}  // namespace kelvanor::game::detail
