// The sector codec of the skinned-model container: an LZ77 scheme whose every
// decision (literal or match, match length, offset, literal byte) is coded
// with the adaptive range decoder. A sector is cut into three blocks, each
// decoded with a freshly built set of models (`Dictionary`), while one
// arithmetic decoder runs through the whole sector.
//
// Pure: any thread; each call owns its decoder and models. Damaged input
// yields `FormatError::DecompressionFailed` ("oodle ..." texts, or the range
// decoder's "gr2: ..." texts) and stops at once; nothing partial is meant to
// be used.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstdint>
#include <span>

namespace kelvanor::formats::gr2::oodle {

// Size of the three block parameter records in front of the bit stream.
inline constexpr std::size_t kHeaderSize = 36;

// The parameters of one block, as stored in its 12-byte record.
struct BlockParameters {
  std::uint32_t literal_range = 0;      // E: an escaped literal is uniform in [0, E)
  std::uint32_t offset_limit = 0;       // B: caps the high part of offsets
  std::uint32_t literal_limit = 0;      // L: limit of the literal model
  std::uint32_t high_offset_limit = 0;  // D: limit of the high-offset model (mod 65536)
  std::uint8_t length_limits[4] = {};   // record bytes 8 to 11

  // Reads a record (at least 12 bytes).
  [[nodiscard]] static BlockParameters read(std::span<const std::uint8_t, 12> record);
};

// Decodes a compressed sector into `output`, whose length is the sector's
// decompressed size. `input` is the sector's compressed bytes followed by
// four zero bytes. The first two blocks end at `block_end_0` and
// `block_end_1`, the third at the end of `output`.
FormatResult<void> decompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                              std::uint32_t block_end_0, std::uint32_t block_end_1);

}  // namespace kelvanor::formats::gr2::oodle
