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
