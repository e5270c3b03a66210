// Round trips between the test-side sector encoder and the sector
// decompressor: data of several kinds, block layouts and parameter choices,
// encoded then decoded back byte for byte.
#include <kelvanor/formats/gr2/oodle.hpp>
#include <kelvanor/test_support/gr2_sector_encoder.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace oodle = kelvanor::formats::gr2::oodle;
namespace enc = kelvanor::test_support::gr2;
using Bytes = std::vector<std::uint8_t>;

// Text-like data: words from a small vocabulary, so matches of every length
// and distance turn up.
Bytes words(std::size_t n, std::uint32_t seed) {
  static const char* const kWords[] = {
      "bone ",  "mesh ",  "vertex ", "weight ",  "skeleton ",        "animation ",
      "track ", "curve ", "key ",    "texture ", "\x01\x02\x03\x04", "\xff\xfe\xfd"};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const std::string w = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), w.begin(), w.end());
    if (rng() % 17 == 0) out.push_back(static_cast<std::uint8_t>(rng()));
  }
  out.resize(n);
  return out;
}

Bytes noise(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// Long runs of a few short patterns: overlapping copies and the long match
// lengths (128 to 512).
Bytes runs(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const std::size_t period = 1 + rng() % 3;
    Bytes pattern(period);
    for (auto& b : pattern) b = static_cast<std::uint8_t>(rng());
    const std::size_t len = 50 + rng() % 1200;
    for (std::size_t i = 0; i < len; ++i) out.push_back(pattern[i % period]);
  }
  out.resize(n);
  return out;
}

// Records of 32-bit fields, as a model sector holds them.
Bytes records(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const std::uint32_t fields[] = {static_cast<std::uint32_t>(rng() % 64), 0,
                                    static_cast<std::uint32_t>(out.size()), 0x3F800000U,
                                    static_cast<std::uint32_t>(rng() % 3)};
    for (auto f : fields) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(f >> (8 * i)));
    }
  }
  out.resize(n);
  return out;
}

Bytes small_alphabet(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>("abc"[rng() % 3]);
  return out;
}

struct SectorCase {
  const char* name;
  std::function<Bytes(std::size_t, std::uint32_t)> make;
  std::size_t size;
  std::function<void(enc::SectorEncodeOptions&, std::size_t)> tune;
};

enc::SectorBlockParameters params(std::uint32_t literal_range, std::uint32_t offset_limit,
                                  std::uint32_t literal_limit, std::uint32_t high_limit,
                                  std::uint8_t length_limit) {
  enc::SectorBlockParameters p;
  p.literal_range = literal_range;
  p.offset_limit = offset_limit;
  p.literal_limit = literal_limit;
  p.high_offset_limit = high_limit;
  p.length_limits = {length_limit, length_limit, length_limit, length_limit};
  return p;
}

Bytes with_tail(Bytes coded) {
  coded.insert(coded.end(), 4, 0);  // the container appends four zero bytes
  return coded;
}

class SectorRoundTrip : public testing::TestWithParam<SectorCase> {};

TEST_P(SectorRoundTrip, DecodesToTheOriginalBytes) {
  const auto& c = GetParam();
  for (std::uint32_t seed : {7U, 8U}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Bytes data = c.make(c.size, seed);
    enc::SectorEncodeOptions options;
    options.block_end_0 = static_cast<std::uint32_t>(data.size() / 3);
    options.block_end_1 = static_cast<std::uint32_t>(2 * data.size() / 3);
    options.seed = seed;
    if (c.tune) c.tune(options, data.size());
    const auto coded = enc::encode_sector(data, options);
    Bytes out(data.size(), 0xCC);
    const auto r =
        oodle::decompress(with_tail(coded.bytes), out, options.block_end_0, options.block_end_1);
    ASSERT_TRUE(r) << r.error().debug() << " (" << coded.literals << " literals, " << coded.matches
                   << " matches)";
    EXPECT_EQ(out, data);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Data, SectorRoundTrip,
    testing::Values(
        SectorCase{"text", words, 48 << 10, nullptr},
        SectorCase{"text_with_random_literals", words, 24 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t) { o.literal_chance = 0.3; }},
        SectorCase{"noise", noise, 6 << 10, nullptr}, SectorCase{"runs", runs, 32 << 10, nullptr},
        SectorCase{"records", records, 32 << 10, nullptr},
        // Escaped literals above 255: only their low byte is written.
        SectorCase{"literals_above_255", noise, 4 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t) {
                     for (auto& b : o.blocks) b.literal_range = 511;
                     o.high_literal_chance = 0.5;
                   }},
        // Every model of limit 1 or a tiny alphabet: literals only, so each
        // length model sees one symbol and the literal model fills at once.
        SectorCase{"literals_only_tight_limits", small_alphabet, 20 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t) {
                     for (auto& b : o.blocks) b = params(100, 4, 3, 1, 1);
                     o.min_match = 100000;
                   }},
        // Offset limits below 4 shrink the low part; small limits cap the high
        // part at a few values.
        SectorCase{"short_offsets", runs, 16 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t) {
                     o.blocks = {params(256, 1, 256, 4, 65), params(256, 3, 256, 4, 65),
                                 params(256, 9, 256, 3, 65)};
                     o.min_match = 2;
                   }},
        // A high-offset model of limit 0 (three slots) and one of limit 2.
        SectorCase{"tiny_high_offset_models", words, 16 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t) {
                     o.blocks = {params(256, 1 << 22, 256, 0, 65), params(256, 1 << 22, 256, 2, 65),
                                 params(256, 1 << 22, 256, 65536 + 7, 65)};
                   }},
        // Block layouts: one block holding everything, a second end before the
        // first (block 1 decodes nothing), ends beyond a match boundary.
        SectorCase{"single_block", words, 8 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t n) {
                     o.block_end_0 = static_cast<std::uint32_t>(n);
                     o.block_end_1 = static_cast<std::uint32_t>(n);
                   }},
        SectorCase{"empty_first_block", runs, 8 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t n) {
                     o.block_end_0 = 0;
                     o.block_end_1 = static_cast<std::uint32_t>(n / 2);
                   }},
        SectorCase{"second_end_before_first", words, 8 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t n) {
                     o.block_end_0 = static_cast<std::uint32_t>(n / 2);
                     o.block_end_1 = static_cast<std::uint32_t>(n / 4);
                   }},
        // A block past 256 KiB: the high-offset range passes 65536.
        SectorCase{"offset_range_beyond_16_bits", words, 320 << 10,
                   [](enc::SectorEncodeOptions& o, std::size_t n) {
                     o.block_end_0 = static_cast<std::uint32_t>(n);
                     o.block_end_1 = static_cast<std::uint32_t>(n);
                     o.chain_depth = 4;
                   }},
        SectorCase{"one_byte", noise, 1, nullptr}),
    [](const testing::TestParamInfo<SectorCase>& info) { return std::string(info.param.name); });

TEST(SectorRoundTrip, EncoderReachesTheFormatsCorners) {
  // Guards the cases above against an encoder change that would quietly stop
  // exercising the decoder's paths.
  enc::SectorEncodeOptions options;
  const Bytes data = runs(32 << 10, 7);
  options.min_match = 2;
  options.block_end_0 = static_cast<std::uint32_t>(data.size() / 3);
  options.block_end_1 = static_cast<std::uint32_t>(2 * data.size() / 3);
  const auto coded = enc::encode_sector(data, options);
  EXPECT_GT(coded.overlapping_matches, 0U);
  EXPECT_GT(coded.block_crossings, 0U);
  for (std::size_t n : {1U, 60U, 61U, 62U, 63U, 64U}) {
    EXPECT_GT(coded.length_symbols[n], 0U) << "length symbol " << n;
  }

  const Bytes long_block = words(320 << 10, 7);
  enc::SectorEncodeOptions one_block;
  one_block.block_end_0 = static_cast<std::uint32_t>(long_block.size());
  one_block.block_end_1 = one_block.block_end_0;
  one_block.chain_depth = 4;
  EXPECT_GT(enc::encode_sector(long_block, one_block).widest_offset_escape, 65536U);
}

TEST(SectorRoundTrip, ZeroSizeNeedsNoInput) {
  Bytes out;
  EXPECT_TRUE(oodle::decompress({}, out, 0, 0));
}

TEST(SectorRoundTrip, LiteralPastTheEndOverflows) {
  // A first block end beyond the output keeps block 0 decoding after the
  // last byte; the next literal has nowhere to go.
  const Bytes data = words(300, 3);
  enc::SectorEncodeOptions options;
  options.block_end_0 = static_cast<std::uint32_t>(data.size() + 1);
  options.block_end_1 = options.block_end_0;
  options.literal_past_end = true;
  const auto coded = enc::encode_sector(data, options);
  Bytes out(data.size());
  const auto r =
      oodle::decompress(with_tail(coded.bytes), out, options.block_end_0, options.block_end_1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            kelvanor::formats::FormatError::decompression_failed("oodle output overflow"));
}

TEST(SectorRoundTrip, MatchEndingAtTheEndFitsOneByteShortDoesNot) {
  // One literal then one match of 512 bytes at offset 1.
  const Bytes data(513, 0x41);
  enc::SectorEncodeOptions options;
  options.block_end_0 = 513;
  options.block_end_1 = 513;
  const auto coded = enc::encode_sector(data, options);
  ASSERT_EQ(coded.literals, 1U);
  ASSERT_EQ(coded.matches, 1U);
  Bytes out(513);
  ASSERT_TRUE(oodle::decompress(with_tail(coded.bytes), out, 513, 513));
  EXPECT_EQ(out, data);

  Bytes short_out(512);
  const auto r = oodle::decompress(with_tail(coded.bytes), short_out, 512, 512);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kelvanor::formats::FormatError::decompression_failed(
                           "oodle backref out of range: pos=1 off=1 size=512"));
}

}  // namespace
