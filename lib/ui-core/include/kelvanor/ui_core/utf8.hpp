// Walking UTF-8 text one character at a time, the one way the toolkit and
// the font atlas read text, so that measuring and drawing always agree.
//
// Threads: pure functions; any thread.
// Failure: invalid bytes never fail: each maximal invalid subpart reads as
// one U+FFFD (the Unicode recommended practice).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvanor::ui_core::utf8 {

inline constexpr char32_t kReplacementChar = 0xFFFD;

namespace detail {
[[nodiscard]] char32_t next_char_multibyte(std::string_view text, std::size_t& pos);
}  // namespace detail

// The character starting at byte `pos` of `text`; moves `pos` past it.
// Requires pos < text.size().
[[nodiscard]] inline char32_t next_char(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  return detail::next_char_multibyte(text, pos);
}

// Calls `fn(c)` for every character of `text`, in order.
template <typename Fn>
void for_each_char(std::string_view text, Fn&& fn) {
  std::size_t pos = 0;
  while (pos < text.size()) fn(next_char(text, pos));
}

// Appends the UTF-8 form of `c`; a value that is no Unicode scalar value
// (a surrogate, or above U+10FFFF) appends U+FFFD.
void append(std::string& out, char32_t c);

// The number of characters of `text`.
[[nodiscard]] std::size_t char_count(std::string_view text);

// The byte offset where character `index` of `text` starts; the byte length
// when the text has `index` characters or fewer.
[[nodiscard]] std::size_t byte_offset(std::string_view text, std::size_t index);

}  // namespace kelvanor::ui_core::utf8
