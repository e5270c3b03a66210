// Containers written by the test-side writer (stored and compressed
// sectors, fixups, CRC) parsed back into the expected fixed-up image, and
// the same files damaged one part at a time.
#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/test_support/gr2_container_writer.hpp>
#include <kelvanor/test_support/gr2_sector_encoder.hpp>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace gr2 = kelvanor::formats::gr2;
namespace enc = kelvanor::test_support::gr2;
using kelvanor::formats::FormatError;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern_bytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const auto b = static_cast<std::uint8_t>(rng() % 8);
    const std::size_t rep = 1 + rng() % 6;
    for (std::size_t i = 0; i < rep; ++i) out.push_back(b);
  }
  out.resize(n);
  return out;
}

enc::ContainerSector compressed_sector(Bytes contents, std::uint32_t seed) {
  enc::ContainerSector s;
  s.contents = std::move(contents);
  s.compression = 4;
  s.block_end_0 = static_cast<std::uint32_t>(s.contents.size() / 4);
  s.block_end_1 = static_cast<std::uint32_t>(s.contents.size() / 2);
  enc::SectorEncodeOptions options;
  options.block_end_0 = s.block_end_0;
  options.block_end_1 = s.block_end_1;
  options.seed = seed;
  s.compressed = enc::encode_sector(s.contents, options).bytes;
  return s;
}

// Four sectors: stored, compressed, compressed but empty (its coded bytes
// are junk that must not be looked at), stored with a misleading
// compressed-size field; fixups within and across sectors, one that wraps
// at 32 bits, one slot written twice, one slot ending exactly at the end.
enc::ContainerLayout sample_layout() {
  enc::ContainerLayout layout;
  layout.info_padding = 12;
  layout.type_sector = 1;
  layout.type_offset = 8;
  layout.root_sector = 3;
  layout.root_offset = 4;

  enc::ContainerSector stored;
  stored.contents = pattern_bytes(200, 1);
  stored.fixups = {{0, 1, 16}, {4, 0, 100}, {8, 3, 0}, {12, 1, 0xFFFFFFF0U}, {0, 2, 0}};
  layout.sectors.push_back(stored);

  auto packed = compressed_sector(pattern_bytes(5000, 2), 2);
  packed.fixups = {{100, 0, 0}, {4996, 1, 4}};
  layout.sectors.push_back(packed);

  enc::ContainerSector empty;
  empty.compression = 1;
  empty.compressed = {0xFF, 0xFF, 0xFF};
  layout.sectors.push_back(empty);

  enc::ContainerSector misleading;
  misleading.contents = pattern_bytes(64, 3);
  misleading.stored_size_field = 0xFFFFFFFFU;
  misleading.fixups = {{60, 1, 4999}};
  layout.sectors.push_back(misleading);
  return layout;
}

void expect_parses_to_layout(const Bytes& file, const enc::ContainerLayout& layout) {
  const auto parsed = gr2::Gr2Container::parse(file);
  ASSERT_TRUE(parsed) << parsed.error().debug();
  EXPECT_EQ(parsed->data, enc::expected_image(layout));
  ASSERT_EQ(parsed->sectors.size(), layout.sectors.size());
  ASSERT_EQ(parsed->sector_offsets.size(), layout.sectors.size());
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < layout.sectors.size(); ++i) {
    EXPECT_EQ(parsed->sector_offsets[i], start) << "sector " << i;
    start += layout.sectors[i].contents.size();
    EXPECT_EQ(parsed->sectors[i].compression, layout.sectors[i].compression);
    EXPECT_EQ(parsed->sectors[i].decompressed_size, layout.sectors[i].contents.size());
    EXPECT_EQ(parsed->sectors[i].fixup_count, layout.sectors[i].fixups.size());
    EXPECT_EQ(parsed->sectors[i].block_end_0, layout.sectors[i].block_end_0);
    EXPECT_EQ(parsed->sectors[i].block_end_1, layout.sectors[i].block_end_1);
  }
  EXPECT_EQ(parsed->type_sector, layout.type_sector);
  EXPECT_EQ(parsed->type_offset, layout.type_offset);
  EXPECT_EQ(parsed->root_sector, layout.root_sector);
  EXPECT_EQ(parsed->root_offset, layout.root_offset);
  EXPECT_EQ(parsed->version, layout.version);
}

TEST(ContainerRoundTrip, ParsesToTheFixedUpImage) {
  for (const bool second_magic : {false, true}) {
    for (const std::uint32_t version : {6U, 7U}) {
      SCOPED_TRACE(std::to_string(version) + (second_magic ? " second magic" : ""));
      auto layout = sample_layout();
      layout.second_magic = second_magic;
      layout.version = version;
      expect_parses_to_layout(enc::write_container(layout), layout);
    }
  }
}

TEST(ContainerRoundTrip, RandomLayoutsParse) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    enc::ContainerLayout layout;
    layout.info_padding = rng() % 40;
    const std::size_t count = rng() % 6;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t size = rng() % 3000;
      if (rng() % 2 == 0) {
        enc::ContainerSector s;
        s.contents = pattern_bytes(size, seed * 10 + i);
        layout.sectors.push_back(s);
      } else {
        layout.sectors.push_back(compressed_sector(pattern_bytes(size, seed * 10 + i), seed));
      }
    }
    for (auto& s : layout.sectors) {
      if (s.contents.size() < 4) continue;
      for (std::size_t k = rng() % 8; k > 0; --k) {
        s.fixups.push_back({static_cast<std::uint32_t>(rng() % (s.contents.size() - 3)),
                            static_cast<std::uint32_t>(rng() % layout.sectors.size()),
                            static_cast<std::uint32_t>(rng())});
      }
    }
    expect_parses_to_layout(enc::write_container(layout), layout);
  }
}

TEST(ContainerRoundTrip, Crc32IsZlibs) {
  std::mt19937 rng(5);
  for (std::size_t n : {0U, 1U, 3U, 4U, 7U, 64U, 1000U, 4099U}) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    const auto z = static_cast<std::uint32_t>(::crc32(0L, b.data(), static_cast<uInt>(b.size())));
    EXPECT_EQ(gr2::crc32(b), z) << n;
    EXPECT_EQ(enc::bitwise_crc32(b), z) << n;
  }
}

struct Damage {
  const char* name;
  std::function<void(Bytes&, enc::ContainerLayout&)> edit_layout;
  std::function<void(Bytes&, const enc::ContainerOffsets&)> edit_file;
  bool reseal;  // fix the CRC after the edit
  FormatError expected;
};

class ContainerDamage : public testing::TestWithParam<Damage> {};

TEST_P(ContainerDamage, GivesItsError) {
  const auto& d = GetParam();
  auto layout = sample_layout();
  Bytes unused;
  if (d.edit_layout) d.edit_layout(unused, layout);
  enc::ContainerOffsets at;
  Bytes file = enc::write_container(layout, &at);
  if (d.edit_file) d.edit_file(file, at);
  if (d.reseal) enc::seal_container(file, at.records);
  const auto parsed = gr2::Gr2Container::parse(file);
  ASSERT_FALSE(parsed);
  if (d.expected.kind() == FormatError::Kind::DecompressionFailed && d.expected.text().empty()) {
    // The codec's own text for a damaged stream is not part of the format.
    EXPECT_EQ(parsed.error().kind(), d.expected.kind()) << parsed.error().debug();
  } else {
    EXPECT_EQ(parsed.error(), d.expected) << parsed.error().debug();
  }
}

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerDamage,
    testing::Values(
        Damage{"appended_byte", nullptr, [](Bytes& f, const auto&) { f.push_back(0); }, false,
               FormatError::decompression_failed("gr2: size mismatch")},
        Damage{"flipped_sector_byte", nullptr,
               [](Bytes& f, const auto& at) { f[at.data[1] + 40] ^= 0x10; }, false,
               FormatError::decompression_failed("gr2: crc mismatch")},
        Damage{"flipped_record_byte", nullptr, [](Bytes& f, const auto& at) { f[at.records] ^= 1; },
               false, FormatError::decompression_failed("gr2: crc mismatch")},
        Damage{"fixup_sector_equals_count",
               [](Bytes&, enc::ContainerLayout& l) {
                 l.sectors[0].fixups.push_back({0, 4, 0});
               },
               nullptr, false, FormatError::decompression_failed("gr2: bad fixup sector")},
        Damage{"fixup_slot_one_past_the_end",
               [](Bytes&, enc::ContainerLayout& l) {
                 l.sectors[3].fixups.push_back({61, 0, 0});
               },
               nullptr, false, FormatError::unexpected_eof()},
        // The last record of sector 3 pokes out of the file.
        Damage{"fixup_table_outside_the_file", nullptr,
               [](Bytes& f, const auto& at) {
                 put_u32(f, at.records + 3 * enc::kSectorRecordSize + 32, 2);
               },
               true, FormatError::unexpected_eof()},
        Damage{"stored_sector_outside_the_file", nullptr,
               [](Bytes& f, const auto& at) {
                 put_u32(f, at.records + 3 * enc::kSectorRecordSize + 4,
                         static_cast<std::uint32_t>(f.size() - 63));
               },
               true, FormatError::unexpected_eof()},
        Damage{"compressed_sector_outside_the_file", nullptr,
               [](Bytes& f, const auto& at) {
                 put_u32(f, at.records + 1 * enc::kSectorRecordSize + 8,
                         static_cast<std::uint32_t>(f.size()));
               },
               true, FormatError::unexpected_eof()},
        Damage{"corrupt_compressed_stream", nullptr,
               [](Bytes& f, const auto& at) {
                 // Block 0's literal range 0: its first escaped literal has
                 // an empty range.
                 put_u32(f, at.data[1], 0);
               },
               true, FormatError::decompression_failed("")},
        Damage{"version_262", nullptr, [](Bytes& f, const auto&) { put_u32(f, 32, 262); }, false,
               FormatError::unsupported_version(6, 0)},
        Damage{"reserved_word_set", nullptr, [](Bytes& f, const auto&) { f[24] = 1; }, false,
               FormatError::invalid_magic()}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
