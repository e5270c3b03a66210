// The EUC-KR (code page 949) mapping tables, generated at build time from
// lib/formats/data/euc_kr_index.txt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvanor::formats::detail {

inline constexpr std::size_t kEucKrTrails = 190;
inline constexpr std::size_t kEucKrPointers = 126 * kEucKrTrails;
inline constexpr std::size_t kEucKrPairs = 17048;

// Pointer ((lead - 0x81) * 190 + trail - 0x41) to code point; 0 when unmapped.
extern const std::uint16_t kEucKrDecode[kEucKrPointers];
// (code point << 16) | pointer, sorted by code point.
extern const std::uint32_t kEucKrEncode[kEucKrPairs];

}  // namespace kelvanor::formats::detail
