#include <kelvanor/formats/gr2/container.hpp>

#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gr2_container_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::gr2::crc32;
using kelvanor::formats::gr2::Gr2Container;
using kelvanor::formats::gr2::read_u32;
using kelvanor::formats::gr2::SectorInfo;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 16> kMagic0 = {0xb8, 0x67, 0xb0, 0xca, 0xf8, 0x6d, 0xb1, 0x0f,
                                                  0x84, 0x72, 0x8c, 0x7e, 0x5e, 0x19, 0x00, 0x1e};
constexpr std::array<std::uint8_t, 16> kMagic1 = {0x29, 0xde, 0x6c, 0xc0, 0xba, 0xa4, 0x53, 0x2b,
                                                  0x25, 0xf5, 0xb7, 0xa5, 0xf6, 0x66, 0xe2, 0xee};
constexpr std::size_t kRecordsAt = 68;  // sectors offset 36, plus the 32-byte header

struct Fixup {
  std::uint32_t source_offset, target_sector, target_offset;
};

struct SectorSpec {
  std::uint32_t compression = 0;
  Bytes payload;
  std::uint32_t decompressed_size = 0;
  std::uint32_t block_end_0 = 0;
  std::uint32_t block_end_1 = 0;
  std::vector<Fixup> fixups;
  std::int64_t compressed_size = -1;  // -1: the payload's size
};

struct Built {
  Bytes bytes;
  std::vector<std::size_t> record_at;  // file offset of each sector record
  std::vector<std::size_t> fixups_at;  // file offset of each sector's fixup table
};

// Recomputes the total size and CRC words, as a writer would at the end.
void seal(Bytes& bytes) {
  FixtureWriter w;
  w.bytes(bytes);
  w.patch<std::uint32_t>(36, static_cast<std::uint32_t>(bytes.size()));
  w.patch<std::uint32_t>(40, crc32(std::span(bytes).subspan(kRecordsAt)));
  bytes = w.take();
}

Built build(const std::vector<SectorSpec>& sectors, std::uint32_t version = 7,
            const std::array<std::uint8_t, 16>& magic = kMagic0) {
  FixtureWriter w;
  w.bytes(magic).u32(0x11111111).u32(0x22222222).u32(0).u32(0x33333333);
  w.u32(version).u32(0).u32(0).u32(36).u32(static_cast<std::uint32_t>(sectors.size()));
  w.u32(1).u32(8).u32(0).u32(4);  // type and root references
  Built out;
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    out.record_at.push_back(w.size());
    w.zeros(44);
  }
  std::vector<std::size_t> payload_at;
  for (const auto& s : sectors) {
    payload_at.push_back(w.size());
    w.bytes(s.payload);
  }
  for (const auto& s : sectors) {
    out.fixups_at.push_back(w.size());
    for (const auto& f : s.fixups) w.u32(f.source_offset).u32(f.target_sector).u32(f.target_offset);
  }
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    const auto& s = sectors[i];
    const std::size_t r = out.record_at[i];
    const auto compressed = s.compressed_size < 0 ? static_cast<std::uint32_t>(s.payload.size())
                                                  : static_cast<std::uint32_t>(s.compressed_size);
    w.patch<std::uint32_t>(r, s.compression);
    w.patch<std::uint32_t>(r + 4, static_cast<std::uint32_t>(payload_at[i]));
    w.patch<std::uint32_t>(r + 8, compressed);
    w.patch<std::uint32_t>(r + 12, s.decompressed_size);
    w.patch<std::uint32_t>(r + 16, 0xDEADBEEF);  // not read
    w.patch<std::uint32_t>(r + 20, s.block_end_0);
    w.patch<std::uint32_t>(r + 24, s.block_end_1);
    w.patch<std::uint32_t>(r + 28, static_cast<std::uint32_t>(out.fixups_at[i]));
    w.patch<std::uint32_t>(r + 32, static_cast<std::uint32_t>(s.fixups.size()));
    w.patch<std::uint32_t>(r + 36, 0xFFFFFFFF);  // byte-order records: not read
    w.patch<std::uint32_t>(r + 40, 0xFFFFFFFF);
  }
  out.bytes = w.take();
  seal(out.bytes);
  return out;
}

void patch32(Bytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t word(const Bytes& data, std::size_t at) { return *read_u32(data, at); }

// Two stored sectors; the second points into the first and into itself.
std::vector<SectorSpec> two_stored_sectors() {
  SectorSpec a;
  a.payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  a.decompressed_size = 12;
  a.fixups = {{4, 1, 8}};  // slot a[4..8) → start of sector 1 (12) + 8
  SectorSpec b;
  b.payload = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB};
  b.decompressed_size = 12;
  b.fixups = {{0, 0, 2}, {8, 1, 0xFFFFFFFF}, {0, 1, 1}};  // the later record for slot 0 wins
  return {a, b};
}

TEST(Gr2Container, StoredSectorsAreConcatenatedAndFixedUp) {
  for (const auto& magic : {kMagic0, kMagic1}) {
    for (std::uint32_t version : {6U, 7U}) {
      const auto built = build(two_stored_sectors(), version, magic);
      auto parsed = Gr2Container::parse(built.bytes);
      ASSERT_TRUE(parsed) << parsed.error().debug();
      const auto& c = *parsed;
      EXPECT_EQ(c.version, version);
      EXPECT_EQ(c.type_sector, 1U);
      EXPECT_EQ(c.type_offset, 8U);
      EXPECT_EQ(c.root_sector, 0U);
      EXPECT_EQ(c.root_offset, 4U);
      EXPECT_EQ(c.sector_offsets, (std::vector<std::uint64_t>{0, 12}));
      ASSERT_EQ(c.sectors.size(), 2U);
      EXPECT_EQ(c.sectors[1].data_offset, kRecordsAt + 2 * 44 + 12);
      EXPECT_EQ(c.sectors[1].fixup_count, 3U);
      ASSERT_EQ(c.data.size(), 24U);
      EXPECT_EQ(word(c.data, 0), 0x04030201U);
      EXPECT_EQ(word(c.data, 4), 12U + 8U);
      EXPECT_EQ(word(c.data, 8), 0x0C0B0A09U);
      EXPECT_EQ(word(c.data, 12), 12U + 1U);
      EXPECT_EQ(word(c.data, 16), 0xA7A6A5A4U);
      EXPECT_EQ(word(c.data, 20), 11U);  // 0xFFFFFFFF + 12 wraps at 32 bits
    }
  }
}

TEST(Gr2Container, ZeroSectorsIsAnEmptyContainer) {
  auto parsed = Gr2Container::parse(build({}).bytes);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->data.empty());
  EXPECT_TRUE(parsed->sectors.empty());
  EXPECT_TRUE(parsed->sector_offsets.empty());
}

TEST(Gr2Container, HeaderDamage) {
  const Bytes good = build(two_stored_sectors()).bytes;
  struct Case {
    const char* name;
    Bytes bytes;
    FormatError expected;
  };
  auto with = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    patch32(b, at, v);
    return b;
  };
  auto first = [&](std::size_t n) {
    return Bytes(good.begin(), good.begin() + static_cast<long>(n));
  };
  Bytes bad_magic = good;
  bad_magic[15] ^= 1;
  Bytes appended = good;
  appended.push_back(0);
  Bytes flipped = good;
  flipped[kRecordsAt + 50] ^= 0x10;

  const Case cases[] = {
      {"empty", {}, FormatError::unexpected_eof()},
      {"31 bytes", first(31), FormatError::unexpected_eof()},
      {"magic", bad_magic, FormatError::invalid_magic()},
      {"reserved word", with(24, 1), FormatError::invalid_magic()},
      {"header only", first(32), FormatError::unexpected_eof()},
      {"version 5", with(32, 5), FormatError::unsupported_version(5, 0)},
      {"version 8", with(32, 8), FormatError::unsupported_version(8, 0)},
      {"version 0x106", with(32, 0x106), FormatError::unsupported_version(6, 0)},
      {"short info block", first(67), FormatError::unexpected_eof()},
      {"byte appended", appended, FormatError::decompression_failed("gr2: size mismatch")},
      {"sector bytes flipped", flipped, FormatError::decompression_failed("gr2: crc mismatch")},
  };
  for (const auto& c : cases) {
    auto parsed = Gr2Container::parse(c.bytes);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.error(), c.expected) << c.name << ": " << parsed.error().debug();
  }

  // Everything before the sector records is outside the checksum.
  EXPECT_TRUE(Gr2Container::parse(with(28, 0x12345678)));
  // Sector records starting past the end of the file.
  Bytes far = with(44, 0x7FFFFFFF);
  EXPECT_EQ(Gr2Container::parse(far).error(), FormatError::unexpected_eof());
}

TEST(Gr2Container, SectorRecordsOutsideTheFileFail) {
  auto built = build(two_stored_sectors());
  patch32(built.bytes, 48, 0xFFFFFFFF);  // the count is not trusted
  seal(built.bytes);
  EXPECT_EQ(Gr2Container::parse(built.bytes).error(), FormatError::unexpected_eof());
}

TEST(Gr2Container, StoredSectorCopiesItsDecompressedSize) {
  auto sectors = two_stored_sectors();
  sectors[0].compressed_size = 3;  // not consulted for stored sectors
  sectors[0].fixups.clear();
  sectors[1].fixups.clear();
  auto parsed = Gr2Container::parse(build(sectors).bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(word(parsed->data, 8), 0x0C0B0A09U);

  // One byte more than the file holds.
  SectorSpec last;
  last.payload = {1, 2, 3};
  last.decompressed_size = 4;
  EXPECT_EQ(Gr2Container::parse(build({last}).bytes).error(), FormatError::unexpected_eof());
}

TEST(Gr2Container, CompressedSectors) {
  // An empty compressed sector succeeds whatever its bytes hold.
  SectorSpec empty;
  empty.compression = 2;
  empty.payload = {0xFF, 0xFF};
  auto parsed = Gr2Container::parse(build({empty}).bytes);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->data.empty());

  // Its bytes must still lie inside the file.
  empty.compressed_size = 100;
  EXPECT_EQ(Gr2Container::parse(build({empty}).bytes).error(), FormatError::unexpected_eof());

  // A short compressed sector fails with the codec's text.
  SectorSpec short_sector;
  short_sector.compression = 1;
  short_sector.payload = Bytes(31, 0);  // 31 + 4 appended zero bytes < 36
  short_sector.decompressed_size = 1;
  EXPECT_EQ(Gr2Container::parse(build({short_sector}).bytes).error(),
            FormatError::decompression_failed("oodle: short header"));

  // Parameters with a literal range of 1 and an all-zero bit stream decode
  // literal zeros; three items fit models of limit 0.
  SectorSpec zeros = short_sector;
  zeros.payload = Bytes(32, 0);
  zeros.payload[0] = 1;
  zeros.payload[12] = 1;
  zeros.payload[24] = 1;
  zeros.decompressed_size = 3;
  zeros.block_end_0 = 3;
  zeros.block_end_1 = 3;
  SectorSpec stored;
  stored.payload = {9, 9, 9, 9};
  stored.decompressed_size = 4;
  stored.fixups = {{0, 0, 1}};
  parsed = Gr2Container::parse(build({stored, zeros}).bytes);
  ASSERT_TRUE(parsed) << parsed.error().debug();
  EXPECT_EQ(parsed->data, (Bytes{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(parsed->sector_offsets, (std::vector<std::uint64_t>{0, 4}));
}

TEST(Gr2Container, TotalDecompressedSizeIsCappedBeforeAllocating) {
  SectorSpec huge;
  huge.compression = 1;
  huge.payload = Bytes(40, 0);
  huge.decompressed_size = 200u << 20;
  auto parsed = Gr2Container::parse(build({huge, huge}).bytes);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error(), FormatError::decompression_failed("gr2: decompressed size too large"));
}

TEST(Gr2Container, FixupDamage) {
  struct Case {
    const char* name;
    Fixup fixup;
    FormatError expected;
  };
  const Case cases[] = {
      {"target sector = count",
       {0, 2, 0},
       FormatError::decompression_failed("gr2: bad fixup sector")},
      {"slot one byte past the data", {21, 0, 0}, FormatError::unexpected_eof()},
      {"slot offset wraps 32 bits", {0xFFFFFFFE, 0, 0}, FormatError::unexpected_eof()},
  };
  for (const auto& c : cases) {
    auto sectors = two_stored_sectors();
    sectors[1].fixups = {c.fixup};
    auto parsed = Gr2Container::parse(build(sectors).bytes);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.error(), c.expected) << c.name;
  }

  // A slot that ends exactly at the end of the data is fine.
  auto sectors = two_stored_sectors();
  sectors[1].fixups = {{8, 0, 7}};
  auto parsed = Gr2Container::parse(build(sectors).bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(word(parsed->data, 20), 7U);

  // A table running out of the file fails even after earlier records applied.
  auto built = build(two_stored_sectors());
  const std::size_t record = built.record_at[1];
  patch32(built.bytes, record + 32, 4);  // one record more than the file holds
  seal(built.bytes);
  EXPECT_EQ(Gr2Container::parse(built.bytes).error(), FormatError::unexpected_eof());
}

TEST(Gr2Container, Crc32AndReadU32) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
            0xCBF43926U);
  EXPECT_EQ(crc32({}), 0U);

  const Bytes b = {1, 2, 3, 4, 5};
  EXPECT_EQ(*read_u32(b, 1), 0x05040302U);
  EXPECT_EQ(read_u32(b, 2).error(), FormatError::unexpected_eof());
  EXPECT_EQ(read_u32(b, UINT64_MAX - 1).error(), FormatError::unexpected_eof());
  EXPECT_EQ(read_u32(b, 6).error(), FormatError::unexpected_eof());
}

}  // namespace

// A damaged compressed sector that claims a large decompressed size must fail
// once its stream runs past its bytes, not decode zero bits for minutes. The
// bytes came from our fuzzer; the size and checksum words are made to match.
TEST(Gr2Container, CompressedStreamRunningPastItsBytesFails) {
  Bytes bytes = {0x29, 0xde, 0x6c, 0xc0, 0xba, 0xa4, 0x53, 0x2b, 0x25, 0xf5, 0xb7, 0xa5, 0xf6, 0x66,
                 0xe2, 0xee, 0xff, 0xff, 0xff, 0x4a, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00,
                 0x20, 0xff, 0xff, 0xff, 0x06, 0x00, 0x00, 0x00, 0x3f, 0xa4, 0xb7, 0x3f, 0x19, 0x99,
                 0x45, 0xca, 0x2d, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x00, 0x00, 0x00, 0x00, 0x99, 0x99, 0x99, 0x99, 0x99, 0x00, 0x00, 0x00, 0x20,
                 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x24, 0x00, 0x00, 0x00, 0x6d, 0x29, 0xb1, 0x0f, 0x67, 0xb0, 0x81, 0x74, 0xc0,
                 0x3c, 0x99, 0xff, 0x84, 0xa7, 0xa7, 0xb7, 0xa7, 0xa7, 0xa7, 0xa7, 0xa7, 0xca, 0x78,
                 0x6d, 0x29, 0xb1, 0x0f, 0x67, 0xb0, 0x81, 0x74, 0xc0, 0x3c, 0x99, 0x00, 0x15, 0x99,
                 0x99, 0x99, 0x99, 0x00, 0x15, 0x99, 0x99, 0x99, 0x99, 0x1e};
  auto put = [&bytes](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(36, static_cast<std::uint32_t>(bytes.size()));
  const auto sectors_offset = static_cast<std::uint64_t>(*read_u32(bytes, 44)) + 32;
  ASSERT_LE(sectors_offset, bytes.size());
  put(40, crc32(std::span<const std::uint8_t>(bytes).subspan(sectors_offset)));
  const auto parsed = Gr2Container::parse(bytes);
  ASSERT_FALSE(parsed.has_value());
  EXPECT_EQ(parsed.error().to_string().find("read past its end") != std::string::npos, true)
      << parsed.error().to_string();
}

}  // namespace gr2_container_test
