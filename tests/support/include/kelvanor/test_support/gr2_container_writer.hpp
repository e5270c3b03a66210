// Test-side writer of skinned-model container files: the 68-byte header
// with its file information, the 44-byte sector records, each sector's
// stored or compressed bytes, the 12-byte fixup records and the CRC-32 over
// everything from the sector records on. Alongside it, the byte image a
// reader must produce (all sectors' contents in order, fixups applied),
// worked out here without any decoder.
//
// Test-only; not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace kelvanor::test_support::gr2 {

struct ContainerFixup {
  std::uint32_t source_offset = 0;  // pointer slot inside the fixup's own sector
  std::uint32_t target_sector = 0;
  std::uint32_t target_offset = 0;
};

struct ContainerSector {
  std::vector<std::uint8_t> contents;  // what the sector holds once unpacked
  // 0 = stored; any other value = `compressed` holds the coded bytes.
  std::uint32_t compression = 0;
  std::vector<std::uint8_t> compressed;
  std::uint32_t block_end_0 = 0;
  std::uint32_t block_end_1 = 0;
  std::vector<ContainerFixup> fixups;
  // Written as the record's compressed size for a stored sector (a reader
  // must not look at it then).
  std::uint32_t stored_size_field = 0;
};

struct ContainerLayout {
  bool second_magic = false;
  std::uint32_t version = 7;
  // File-information bytes beyond offset 68, before the sector records.
  std::uint32_t info_padding = 0;
  std::uint32_t type_sector = 0;
  std::uint32_t type_offset = 0;
  std::uint32_t root_sector = 0;
  std::uint32_t root_offset = 0;
  std::vector<ContainerSector> sectors;
};

inline constexpr std::uint8_t kContainerMagicA[16] = {
    0xb8, 0x67, 0xb0, 0xca, 0xf8, 0x6d, 0xb1, 0x0f, 0x84, 0x72, 0x8c, 0x7e, 0x5e, 0x19, 0x00, 0x1e};
inline constexpr std::uint8_t kContainerMagicB[16] = {
    0x29, 0xde, 0x6c, 0xc0, 0xba, 0xa4, 0x53, 0x2b, 0x25, 0xf5, 0xb7, 0xa5, 0xf6, 0x66, 0xe2, 0xee};
inline constexpr std::size_t kContainerHeaderSize = 68;
inline constexpr std::size_t kSectorRecordSize = 44;
inline constexpr std::size_t kFixupRecordSize = 12;

// Bitwise CRC-32 (reflected polynomial 0xEDB88320, initial and final
// complement), kept apart from any table-driven version under test.
inline std::uint32_t bitwise_crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const std::uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xEDB88320U : crc >> 1;
  }
  return ~crc;
}

namespace container_detail {
inline void put_u32_at(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace container_detail

// Rewrites the CRC word after a test changed bytes it covers.
inline void seal_container(std::vector<std::uint8_t>& file, std::size_t records) {
  container_detail::put_u32_at(file, 40,
                               bitwise_crc32(std::span<const std::uint8_t>(file).subspan(records)));
}

// Where the parts of a written file lie, for tests that damage one of them.
struct ContainerOffsets {
  std::size_t records = 0;  // first sector record
  std::vector<std::size_t> data;
  std::vector<std::size_t> fixups;
};

// The whole file. Unread header and record words hold junk on purpose.
inline std::vector<std::uint8_t> write_container(const ContainerLayout& layout,
                                                 ContainerOffsets* offsets = nullptr) {
  using container_detail::put_u32;
  using container_detail::put_u32_at;
  std::vector<std::uint8_t> out;
  const auto& magic = layout.second_magic ? kContainerMagicB : kContainerMagicA;
  out.insert(out.end(), magic, magic + 16);
  put_u32(out, 0xA5A5A5A5U);  // not read
  put_u32(out, 0x5A5A5A5AU);  // not read
  put_u32(out, 0);            // reserved
  put_u32(out, 0x12345678U);  // not read
  put_u32(out, layout.version);
  put_u32(out, 0);  // total size, patched below
  put_u32(out, 0);  // CRC, patched below
  const std::uint32_t sectors_offset = 36 + layout.info_padding;
  put_u32(out, sectors_offset);
  put_u32(out, static_cast<std::uint32_t>(layout.sectors.size()));
  put_u32(out, layout.type_sector);
  put_u32(out, layout.type_offset);
  put_u32(out, layout.root_sector);
  put_u32(out, layout.root_offset);
  for (std::uint32_t i = 0; i < layout.info_padding; ++i) {
    out.push_back(static_cast<std::uint8_t>(0xC0 + i));
  }

  const std::size_t records = out.size();
  out.resize(records + kSectorRecordSize * layout.sectors.size(), 0xEE);
  std::vector<std::size_t> data_at;
  for (const auto& s : layout.sectors) {
    data_at.push_back(out.size());
    const auto& bytes = s.compression == 0 ? s.contents : s.compressed;
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::size_t> fixups_at;
  for (const auto& s : layout.sectors) {
    fixups_at.push_back(out.size());
    for (const auto& f : s.fixups) {
      put_u32(out, f.source_offset);
      put_u32(out, f.target_sector);
      put_u32(out, f.target_offset);
    }
  }
  for (std::size_t i = 0; i < layout.sectors.size(); ++i) {
    const auto& s = layout.sectors[i];
    const std::size_t r = records + kSectorRecordSize * i;
    const auto stored = s.compression == 0;
    put_u32_at(out, r + 0, s.compression);
    put_u32_at(out, r + 4, static_cast<std::uint32_t>(data_at[i]));
    put_u32_at(out, r + 8,
               stored ? s.stored_size_field : static_cast<std::uint32_t>(s.compressed.size()));
    put_u32_at(out, r + 12, static_cast<std::uint32_t>(s.contents.size()));
    put_u32_at(out, r + 20, s.block_end_0);
    put_u32_at(out, r + 24, s.block_end_1);
    put_u32_at(out, r + 28, static_cast<std::uint32_t>(fixups_at[i]));
    put_u32_at(out, r + 32, static_cast<std::uint32_t>(s.fixups.size()));
  }
  if (out.size() > 0xFFFFFFFFULL) throw std::invalid_argument("container too large");
  put_u32_at(out, 36, static_cast<std::uint32_t>(out.size()));
  seal_container(out, records);
  if (offsets != nullptr) *offsets = ContainerOffsets{records, data_at, fixups_at};
  return out;
}

// The byte image a reader must return: every sector's contents in order,
// then every fixup slot holding its target's absolute offset (32-bit sum).
inline std::vector<std::uint8_t> expected_image(const ContainerLayout& layout) {
  std::vector<std::uint8_t> image;
  std::vector<std::uint64_t> starts;
  for (const auto& s : layout.sectors) {
    starts.push_back(image.size());
    image.insert(image.end(), s.contents.begin(), s.contents.end());
  }
  for (std::size_t i = 0; i < layout.sectors.size(); ++i) {
    for (const auto& f : layout.sectors[i].fixups) {
      const auto value = static_cast<std::uint32_t>(starts.at(f.target_sector) + f.target_offset);
      container_detail::put_u32_at(image, starts[i] + f.source_offset, value);
    }
  }
  return image;
}

}  // namespace kelvanor::test_support::gr2
