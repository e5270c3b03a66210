// The skinned-model container: a header, a table of sectors (stored or
// compressed), and per sector a table of pointer fixups. Parsing yields one
// contiguous, fixed-up byte image of all sectors plus the references to the
// root type definition and the root object, from which the data tree reader
// starts walking.
//
// Pure: any thread. Damaged input yields a `FormatError`, never a crash.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::formats::gr2 {

// One sector record as kept after parsing.
struct SectorInfo {
  std::uint32_t compression = 0;  // 0 = stored; anything else = compressed
  std::uint32_t data_offset = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t decompressed_size = 0;
  std::uint32_t block_end_0 = 0;
  std::uint32_t block_end_1 = 0;
  std::uint32_t fixup_offset = 0;
  std::uint32_t fixup_count = 0;

  friend bool operator==(const SectorInfo&, const SectorInfo&) = default;
};

struct Gr2Container {
  // All sectors' decompressed contents, in sector order, fixups applied.
  std::vector<std::uint8_t> data;
  // Start of each sector inside `data`.
  std::vector<std::uint64_t> sector_offsets;
  std::vector<SectorInfo> sectors;
  std::uint32_t type_sector = 0;
  std::uint32_t type_offset = 0;
  std::uint32_t root_sector = 0;
  std::uint32_t root_offset = 0;
  std::uint32_t version = 0;

  // Parses a whole container file.
  [[nodiscard]] static FormatResult<Gr2Container> parse(std::span<const std::uint8_t> bytes);
};

// The largest total of decompressed sector sizes a container may claim.
inline constexpr std::uint64_t kMaxDecompressedSize = std::uint64_t{256} << 20;

// The standard CRC-32 (reflected polynomial 0xEDB88320, as zlib and PNG use
// it); 0 for no bytes.
[[nodiscard]] std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The little-endian word at `offset`; `UnexpectedEof` when it does not lie
// wholly inside `bytes` (including when offset + 4 overflows).
[[nodiscard]] FormatResult<std::uint32_t> read_u32(std::span<const std::uint8_t> bytes,
                                                   std::uint64_t offset);

// Writes every pointer slot named by the sectors' fixup records (read from
// the file bytes) into `data`: the target sector's start plus the target
// offset, as a 32-bit wrapping sum. Records are applied in order, so a later
// one for the same slot wins.
[[nodiscard]] FormatResult<void> apply_fixups(std::span<const std::uint8_t> file,
                                              std::span<std::uint8_t> data,
                                              std::span<const std::uint64_t> sector_offsets,
                                              std::span<const SectorInfo> sectors);

}  // namespace kelvanor::formats::gr2
