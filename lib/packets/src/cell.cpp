#include <kelvanor/packets/cell.hpp>

namespace kelvanor::packets {

Cell unpack_cell(std::uint16_t d0, std::uint16_t d1, std::uint16_t d2) {
  return Cell{static_cast<std::uint16_t>((d0 << 2) | (d1 >> 6)),
              static_cast<std::uint16_t>(((d1 & 0x3F) << 4) | (d2 >> 4)),
              static_cast<std::uint16_t>(d2 & 0x0F)};
}

std::array<std::uint8_t, 3> pack_cell(Cell cell) {
  const unsigned x = cell.x & 0x3FFu;
  const unsigned y = cell.y & 0x3FFu;
  const unsigned dir = cell.dir & 0x0Fu;
  return {static_cast<std::uint8_t>(x >> 2), static_cast<std::uint8_t>(((x & 3u) << 6) | (y >> 4)),
          static_cast<std::uint8_t>(((y & 0x0Fu) << 4) | dir)};
}

}  // namespace kelvanor::packets
