#include <kelvanor/network/sender/text.hpp>

#include <cstdint>
#include <string>

#include <kelvanor/formats/text.hpp>

namespace kelvanor::network::sender {

void put_chars(std::string_view text, std::span<char32_t> out, std::size_t limit) {
  // After the lossy decoder every sequence is well formed, so only its lead
  // byte matters: ASCII is itself, C2 and C3 lead U+0080 to U+00FF, any other
  // lead a character that has no byte of its own.
  const std::string valid = formats::decode_utf8_lossy(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  const std::size_t places = std::min(limit, out.size());
  std::size_t placed = 0;
  for (std::size_t i = 0; i < valid.size() && placed < places;) {
    const auto lead = static_cast<unsigned char>(valid[i]);
    if (lead < 0x80) {
      out[placed++] = lead;
      i += 1;
    } else if (lead < 0xE0) {
      const char32_t c = ((lead & 0x1FU) << 6) | (static_cast<unsigned char>(valid[i + 1]) & 0x3FU);
      out[placed++] = c <= 0xFF ? c : U'?';
      i += 2;
    } else {
      out[placed++] = U'?';
      i += lead < 0xF0 ? 3 : 4;
    }
  }
}

std::array<char32_t, 8> passwd_chars(std::string_view text) { return to_char_array_full<8>(text); }

std::array<char32_t, 6> birthdate_to_char6(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() > 6) digits.erase(0, digits.size() - 6);
  std::array<char32_t, 6> out{};
  for (std::size_t i = 0; i < digits.size(); ++i) out[i] = static_cast<char32_t>(digits[i]);
  return out;
}

}  // namespace kelvanor::network::sender
