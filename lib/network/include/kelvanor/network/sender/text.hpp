// How the request builders fill the fixed-size text fields of messages
// (char[N], one byte per character on the wire).
//
// A text is UTF-8; each maximal invalid part of it counts as U+FFFD. A
// character up to U+00FF is written as its own byte; any other becomes '?',
// never its low byte, which could be a NUL or a control byte and cut or
// corrupt the field.
//
// Pure functions; any thread. Nothing fails: over-long texts are cut, an
// empty text gives an all-NUL field.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kelvanor::network::sender {

// Writes the characters of `text` from `out[0]` on, at most `limit` of them
// (and at most out.size()); the rest of `out` is left as it is.
void put_chars(std::string_view text, std::span<char32_t> out, std::size_t limit);

// Nearly every name, title and notice field: at most N-1 characters, so the
// last place is always NUL.
template <std::size_t N>
[[nodiscard]] std::array<char32_t, N> to_char_array(std::string_view text) {
  static_assert(N > 0);
  std::array<char32_t, N> out{};
  put_chars(text, out, N - 1);
  return out;
}

// Full width: at most N characters; a text of N or more leaves no NUL.
template <std::size_t N>
[[nodiscard]] std::array<char32_t, N> to_char_array_full(std::string_view text) {
  std::array<char32_t, N> out{};
  put_chars(text, out, N);
  return out;
}

// The chat-room password: full width, 8 places.
[[nodiscard]] std::array<char32_t, 8> passwd_chars(std::string_view text);

// Byte copy: the text's first N-1 bytes as they are (a multi-byte character
// may be cut), one place each, the last place NUL.
template <std::size_t N>
[[nodiscard]] std::array<char32_t, N> bytes_to_char_array(std::string_view text) {
  static_assert(N > 0);
  std::array<char32_t, N> out{};
  for (std::size_t i = 0; i < text.size() && i + 1 < N; ++i)
    out[i] = static_cast<unsigned char>(text[i]);
  return out;
}

// A birth date as typed: the last six ASCII digits of the text in order
// (all of them when fewer), the places not filled NUL.
[[nodiscard]] std::array<char32_t, 6> birthdate_to_char6(std::string_view text);

}  // namespace kelvanor::network::sender
