// The bytes a server sends for a message value: its fields encoded for the
// packet version, with the id of that version and, for a message that
// carries its own length, the length filled in; the character fields of
// message values; and the packed cells of map entries and walks. Test-only.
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

// A cell and a direction as a map entry packs them: x and y in 10 bits
// each, then the direction in 4.
inline std::array<std::uint8_t, 3> pos_dir(unsigned x, unsigned y, unsigned dir) {
  return {static_cast<std::uint8_t>(x >> 2), static_cast<std::uint8_t>((x & 3) << 6 | y >> 4),
          static_cast<std::uint8_t>((y & 15) << 4 | (dir & 15))};
}

// A walk as the walk messages pack it: start and destination in 10 bits
// each, then the sub-cell offsets (the middle of the cell).
inline std::array<std::uint8_t, 6> move_data(unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
  return {static_cast<std::uint8_t>(x0 >> 2),
          static_cast<std::uint8_t>((x0 & 3) << 6 | y0 >> 4),
          static_cast<std::uint8_t>((y0 & 15) << 4 | x1 >> 6),
          static_cast<std::uint8_t>((x1 & 63) << 2 | y1 >> 8),
          static_cast<std::uint8_t>(y1 & 0xFF),
          0x88};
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
