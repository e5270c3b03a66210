// Constant lists of archive paths joined into one at compile time, so that
// a window's texture list takes a shared list (the gauge's pictures) as it
// stands instead of a copy of its paths.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kelvanor::ui_component::helper {

// The lists one after another, in order.
template <std::size_t... N>
constexpr auto join_paths(const std::array<std::string_view, N>&... lists) {
  std::array<std::string_view, (N + ...)> out{};
  auto* at = out.begin();
  ((at = std::copy(lists.begin(), lists.end(), at)), ...);
  return out;
}

}  // namespace kelvanor::ui_component::helper
