// Small helpers shared by the packet tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::packets::testing {

inline std::vector<std::uint8_t> bytes_of(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

template <std::size_t N>
std::array<char32_t, N> chars_of(std::u32string_view text) {
  std::array<char32_t, N> out{};
  for (std::size_t i = 0; i < text.size() && i < N; ++i) out[i] = text[i];
  return out;
}

// The JSON form of `count` NUL characters.
inline std::string escaped_nuls(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "\\u0000";
  return out;
}

}  // namespace kelvanor::packets::testing
