// Item amounts are 16-bit and wrap: sums and differences keep the low 16 bits.
#pragma once

#include <cstdint>

namespace kelvanor::game {

inline std::int16_t add16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b));
}

inline std::int16_t sub16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a) - static_cast<std::uint16_t>(b));
}

}  // namespace kelvanor::game
