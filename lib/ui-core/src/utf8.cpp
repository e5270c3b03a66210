#include <kelvanor/ui_core/utf8.hpp>

#include <unicode/utf8.h>

#include <cstdint>

namespace kelvanor::ui_core::utf8::detail {

char32_t next_char_multibyte(std::string_view text, std::size_t& pos) {
  // ICU indexes with int32_t: walk a window that starts at `pos`, so that
  // texts longer than 2 GiB still decode (a sequence is at most 4 bytes).
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data() + pos);
  const auto rest = text.size() - pos;
  const auto length = static_cast<std::int32_t>(rest < 4 ? rest : 4);
  std::int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT_OR_FFFD(s, i, length, c);
  pos += static_cast<std::size_t>(i);
  return static_cast<char32_t>(c);
}

}  // namespace kelvanor::ui_core::utf8::detail

namespace kelvanor::ui_core::utf8 {

void append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
  out.append(bytes, static_cast<std::size_t>(length));
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    (void)next_char(text, pos);
    ++count;
  }
  return count;
}

std::size_t byte_offset(std::string_view text, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < text.size(); ++i) (void)next_char(text, pos);
  return pos;
}

}  // namespace kelvanor::ui_core::utf8
