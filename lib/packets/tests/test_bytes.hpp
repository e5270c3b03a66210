// Small helpers shared by the packet tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/json_form.hpp>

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

// The number of lines of a text: its line feeds and one.
inline std::size_t line_count(std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// The JSON form of `count` NUL characters.
inline std::string escaped_nuls(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "\\u0000";
  return out;
}

// A T read from the JSON `text` (which must be well-formed) for `packetver`.
template <class T>
tl::expected<T, std::string> read_json(std::string_view text, PacketVer packetver = 0) {
  auto entries = read_flat_json(text);
  EXPECT_TRUE(entries.has_value()) << text;
  return from_json<T>(entries ? std::move(*entries) : JsonEntries{}, packetver);
}

// Reading T from the JSON `text` fails with the error text `error`.
template <class T>
void expect_json_error(std::string_view text, std::string_view error) {
  auto value = read_json<T>(text);
  ASSERT_FALSE(value) << text;
  EXPECT_EQ(value.error(), error) << text;
}

}  // namespace kelvanor::packets::testing
