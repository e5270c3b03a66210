// The bytes a server sends for a message value: its fields encoded for the
// packet version, with the id of that version and, for a message that
// carries its own length, the length filled in; and the character fields of
// message values. Test-only.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::test_support {

inline std::uint8_t hex_byte(std::string_view two) {
  std::uint8_t value = 0;
  std::from_chars(two.data(), two.data() + two.size(), value, 16);
  return value;
}

// A character field holding `text`, padded with NULs.
template <std::size_t N>
std::array<char32_t, N> chars(std::u32string_view text) {
  std::array<char32_t, N> out{};
  std::copy_n(text.begin(), std::min(text.size(), N), out.begin());
  return out;
}

template <class M>
std::vector<std::uint8_t> wire(M message, packets::PacketVer packetver) {
  message.fill_raw_with_packetver(packetver);
  std::vector<std::uint8_t> raw = message.raw();
  // The id text is "0x" and the two id bytes in wire order.
  const std::string_view id = M::id_for(packetver);
  raw[0] = hex_byte(id.substr(2, 2));
  raw[1] = hex_byte(id.substr(4, 2));
  if (M::type_desc().variable) {
    raw[2] = static_cast<std::uint8_t>(raw.size() & 0xFF);
    raw[3] = static_cast<std::uint8_t>(raw.size() >> 8);
  }
  return raw;
}

}  // namespace kelvanor::test_support
