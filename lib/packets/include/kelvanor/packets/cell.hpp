// The packed map position of the movement messages: a cell's x and y in 10
// bits each and a facing direction in 4, most significant first, over three
// bytes. Request builders pack the cells they send with it; the printers and
// the JSON form read and write it.
//
// Pure functions; any thread. Nothing fails: bits that do not fit are dropped.
#pragma once

#include <array>
#include <cstdint>

namespace kelvanor::packets {

// A map cell and facing direction.
struct Cell {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t dir = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// x in 10 bits, y in 10 bits, direction in 4, most significant first, over
// three elements (bytes, or 16-bit numbers of the wide form); x is kept to 16
// bits.
[[nodiscard]] Cell unpack_cell(std::uint16_t d0, std::uint16_t d1, std::uint16_t d2);
// Packs into three bytes; bits above the 10 of x and y (and the 4 of the
// direction) are dropped, so an out-of-range y never spills into x.
[[nodiscard]] std::array<std::uint8_t, 3> pack_cell(Cell cell);

}  // namespace kelvanor::packets
