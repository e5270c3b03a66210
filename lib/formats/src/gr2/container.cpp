#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/formats/gr2/oodle.hpp>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace kelvanor::formats::gr2 {
namespace {

constexpr std::array<std::array<std::uint8_t, 16>, 2> kMagics = {{
    {0xb8, 0x67, 0xb0, 0xca, 0xf8, 0x6d, 0xb1, 0x0f, 0x84, 0x72, 0x8c, 0x7e, 0x5e, 0x19, 0x00,
     0x1e},
    {0x29, 0xde, 0x6c, 0xc0, 0xba, 0xa4, 0x53, 0x2b, 0x25, 0xf5, 0xb7, 0xa5, 0xf6, 0x66, 0xe2,
     0xee},
}};

constexpr std::uint64_t kSectorRecordSize = 44;
constexpr std::uint64_t kFixupRecordSize = 12;
// Sector records are placed relative to the end of the 32-byte header.
constexpr std::uint64_t kHeaderSize = 32;

// true when [offset, offset + length) lies inside a buffer of `size` bytes.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

#define KELVANOR_GR2_TRY_U32(name, bytes, offset)                     \
  std::uint32_t name = 0;                                             \
  do {                                                                \
    auto read_ = read_u32(bytes, offset);                             \
    if (!read_) return tl::make_unexpected(std::move(read_.error())); \
    name = *read_;                                                    \
  } while (false)

FormatResult<SectorInfo> read_sector_record(std::span<const std::uint8_t> bytes, std::uint64_t at) {
  SectorInfo s;
  // Fields in file order; the words at 16, 36 and 40 are not used.
  struct Field {
    std::uint64_t offset;
    std::uint32_t SectorInfo::*member;
  };
  static constexpr Field kFields[] = {
      {0, &SectorInfo::compression},     {4, &SectorInfo::data_offset},
      {8, &SectorInfo::compressed_size}, {12, &SectorInfo::decompressed_size},
      {20, &SectorInfo::block_end_0},    {24, &SectorInfo::block_end_1},
      {28, &SectorInfo::fixup_offset},   {32, &SectorInfo::fixup_count},
  };
  for (const auto& field : kFields) {
    auto value = read_u32(bytes, at + field.offset);
    if (!value) return tl::make_unexpected(std::move(value.error()));
    s.*field.member = *value;
  }
  return s;
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
    crc = ::crc32(crc, p, n);
    p += n;
    left -= n;
  }
  return static_cast<std::uint32_t>(crc);
}

FormatResult<std::uint32_t> read_u32(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  if (!fits(offset, 4, bytes.size())) return tl::make_unexpected(FormatError::unexpected_eof());
  const auto* p = bytes.data() + offset;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

FormatResult<void> apply_fixups(std::span<const std::uint8_t> file, std::span<std::uint8_t> data,
                                std::span<const std::uint64_t> sector_offsets,
                                std::span<const SectorInfo> sectors) {
  const std::uint64_t n = file.size();
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    const auto& sector = sectors[i];
    const std::uint64_t start = i < sector_offsets.size() ? sector_offsets[i] : 0;
    for (std::uint64_t k = 0; k < sector.fixup_count; ++k) {
      const std::uint64_t j = sector.fixup_offset + kFixupRecordSize * k;
      if (!fits(j, kFixupRecordSize, n)) return tl::make_unexpected(FormatError::unexpected_eof());
      KELVANOR_GR2_TRY_U32(source_offset, file, j);
      KELVANOR_GR2_TRY_U32(target_sector, file, j + 4);
      KELVANOR_GR2_TRY_U32(target_offset, file, j + 8);
      if (target_sector >= sectors.size() || target_sector >= sector_offsets.size()) {
        return tl::make_unexpected(FormatError::decompression_failed("gr2: bad fixup sector"));
      }
      const std::uint64_t p = start + source_offset;
      if (!fits(p, 4, data.size())) return tl::make_unexpected(FormatError::unexpected_eof());
      const std::uint32_t value =
          target_offset + static_cast<std::uint32_t>(sector_offsets[target_sector]);
      for (unsigned b = 0; b < 4; ++b) data[p + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
  }
  return {};
}

FormatResult<Gr2Container> Gr2Container::parse(std::span<const std::uint8_t> bytes) {
  const std::uint64_t n = bytes.size();
  if (n < 32) return tl::make_unexpected(FormatError::unexpected_eof());
  const bool known_magic = std::any_of(kMagics.begin(), kMagics.end(), [&](const auto& magic) {
    return std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
  });
  KELVANOR_GR2_TRY_U32(reserved, bytes, 24);
  if (!known_magic || reserved != 0) return tl::make_unexpected(FormatError::invalid_magic());
  if (n < 36) return tl::make_unexpected(FormatError::unexpected_eof());
  KELVANOR_GR2_TRY_U32(version, bytes, 32);
  if (version != 6 && version != 7) {
    return tl::make_unexpected(
        FormatError::unsupported_version(static_cast<std::uint8_t>(version & 0xFF), 0));
  }
  if (n < 68) return tl::make_unexpected(FormatError::unexpected_eof());
  KELVANOR_GR2_TRY_U32(total_size, bytes, 36);
  KELVANOR_GR2_TRY_U32(crc, bytes, 40);
  KELVANOR_GR2_TRY_U32(sectors_offset, bytes, 44);
  KELVANOR_GR2_TRY_U32(sector_count, bytes, 48);
  if (total_size != n) {
    return tl::make_unexpected(FormatError::decompression_failed("gr2: size mismatch"));
  }
  const std::uint64_t records_start = std::uint64_t{sectors_offset} + kHeaderSize;
  if (n < records_start) return tl::make_unexpected(FormatError::unexpected_eof());
  if (crc32(bytes.subspan(records_start)) != crc) {
    return tl::make_unexpected(FormatError::decompression_failed("gr2: crc mismatch"));
  }

  Gr2Container out;
  out.version = version;
  KELVANOR_GR2_TRY_U32(type_sector, bytes, 52);
  KELVANOR_GR2_TRY_U32(type_offset, bytes, 56);
  KELVANOR_GR2_TRY_U32(root_sector, bytes, 60);
  KELVANOR_GR2_TRY_U32(root_offset, bytes, 64);
  out.type_sector = type_sector;
  out.type_offset = type_offset;
  out.root_sector = root_sector;
  out.root_offset = root_offset;

  // All records first, so `data` is allocated once at its final size. The
  // count is not trusted: a record outside the file ends the parse.
  std::uint64_t total = 0;
  for (std::uint64_t i = 0; i < sector_count; ++i) {
    auto sector = read_sector_record(bytes, records_start + kSectorRecordSize * i);
    if (!sector) return tl::make_unexpected(std::move(sector.error()));
    out.sector_offsets.push_back(total);
    total += sector->decompressed_size;
    out.sectors.push_back(*sector);
  }
  if (total > kMaxDecompressedSize) {
    return tl::make_unexpected(
        FormatError::decompression_failed("gr2: decompressed size too large"));
  }
  out.data.assign(static_cast<std::size_t>(total), 0);

  std::vector<std::uint8_t> compressed;
  for (std::size_t i = 0; i < out.sectors.size(); ++i) {
    const auto& sector = out.sectors[i];
    auto slice = std::span<std::uint8_t>(out.data).subspan(
        static_cast<std::size_t>(out.sector_offsets[i]), sector.decompressed_size);
    if (sector.compression == 0) {
      if (!fits(sector.data_offset, sector.decompressed_size, n)) {
        return tl::make_unexpected(FormatError::unexpected_eof());
      }
      if (!slice.empty())
        std::memcpy(slice.data(), bytes.data() + sector.data_offset, slice.size());
      continue;
    }
    if (!fits(sector.data_offset, sector.compressed_size, n)) {
      return tl::make_unexpected(FormatError::unexpected_eof());
    }
    // The codec reads its input followed by four zero bytes.
    const auto source = bytes.subspan(sector.data_offset, sector.compressed_size);
    compressed.assign(source.begin(), source.end());
    compressed.insert(compressed.end(), 4, 0);
    auto done = oodle::decompress(compressed, slice, sector.block_end_0, sector.block_end_1);
    if (!done) return tl::make_unexpected(std::move(done.error()));
  }

  auto fixed = apply_fixups(bytes, out.data, out.sector_offsets, out.sectors);
  if (!fixed) return tl::make_unexpected(std::move(fixed.error()));
  return out;
}

}  // namespace kelvanor::formats::gr2
