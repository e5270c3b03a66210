#include "gr2/wavelet.hpp"

#include <kelvanor/formats/gr2/texture_codec.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace gr2_texture_codec_test {
namespace {

namespace gr2 = kelvanor::formats::gr2;
namespace bink = kelvanor::formats::gr2::bink;
namespace wavelet = kelvanor::formats::gr2::bink::wavelet;
using gr2::range_coder::Decoder;
using gr2::range_coder::Reservoir;
using kelvanor::formats::FormatError;
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

const Bytes kZeros(4096, 0x00);
const Bytes kOnes(4096, 0xFF);

// Raw bits, least significant first, in the order the reader pulls them.
class BitWriter {
 public:
  BitWriter& put(std::uint32_t value, unsigned bits) {
    for (unsigned i = 0; i < bits; ++i) {
      if (count_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1U)
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1U << (count_ % 8)));
      ++count_;
    }
    return *this;
  }
  [[nodiscard]] const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  std::size_t count_ = 0;
};

// ---- Wavelet synthesis and colour conversion ----

TEST(Gr2Wavelet, TwoTapHalvesNegativeValuesDownward) {
  Samples out(2);
  wavelet::synthesize_two_tap(Samples{-5}, Samples{0}, out);
  EXPECT_EQ(out, (Samples{-6, -6}));
  wavelet::synthesize_two_tap(Samples{5}, Samples{0}, out);
  EXPECT_EQ(out, (Samples{5, 5}));
  wavelet::synthesize_two_tap(Samples{3}, Samples{3}, out);
  EXPECT_EQ(out, (Samples{5, 2}));  // half(9) = 5, half(3) = 2
  wavelet::synthesize_two_tap(Samples{-3}, Samples{1}, out);
  EXPECT_EQ(out, (Samples{-3, -4}));  // half(-5) = -3, half(-7) = -4
}

TEST(Gr2Wavelet, NineSevenImpulseResponsesWithMirroredEdges) {
  Samples out(12);
  // A low-band impulse in the middle: the even and odd filter taps.
  Samples lo(6, 0), hi(6, 0);
  lo[3] = 1000;
  wavelet::synthesize_nine_seven(lo, hi, out);
  EXPECT_EQ(out, (Samples{0, 0, 0, -65, -41, 418, 788, 418, -41, -65, 0, 0}));

  // Next to the edge the mirror doubles the taps that reach across it.
  lo.assign(6, 0);
  lo[1] = 1000;
  wavelet::synthesize_nine_seven(lo, hi, out);
  EXPECT_EQ(out, (Samples{-81, 354, 788, 418, -41, -65, 0, 0, 0, 0, 0, 0}));

  // A constant low band: 46340/65536 of it everywhere, edges included.
  wavelet::synthesize_nine_seven(Samples(6, 100), Samples(6, 0), out);
  EXPECT_EQ(out, Samples(12, 71));
}

TEST(Gr2Wavelet, NineSevenSumWrapsAt32Bits) {
  // Every tap of an odd output at full scale with alternating signs
  // overflows a 32-bit sum; the stored data keeps the wrapped value.
  Samples lo(6), hi(6);
  for (int k = 0; k < 6; ++k) {
    lo[k] = static_cast<std::int16_t>(k % 2 == 0 ? 32767 : -32768);
    hi[k] = static_cast<std::int16_t>(k % 2 == 0 ? -32768 : 32767);
  }
  Samples out(12);
  wavelet::synthesize_nine_seven(lo, hi, out);
  // out[5]: z[1..9] = hi0, lo1, hi1, lo2, hi2(centre), lo3, hi3, lo4, hi4.
  const std::int64_t z[9] = {-32768, -32768, 32767, 32767, -32768, -32768, 32767, 32767, -32768};
  const std::int64_t w[9] = {-2479, -4230, 7250, 27400, -55882, 27400, 7250, -4230, -2479};
  std::int64_t sum = 0;
  for (int i = 0; i < 9; ++i) sum += w[i] * z[i];
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
  const auto expected = static_cast<std::int16_t>(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped) + 32767U) >> 16);
  ASSERT_NE(sum, wrapped);  // the case does overflow
  EXPECT_EQ(out[5], expected);
}

// The nine/seven filter maps a constant c to floor((46340c + 32767) / 65536);
// the two-tap filter keeps it. A plane holding only a constant lowest band
// thus shows which filter each pass used.
std::int16_t after_nine_seven(std::int16_t c, int times) {
  std::int32_t v = c;
  for (int i = 0; i < times; ++i) v = (46340 * v + 32767) >> 16;
  return static_cast<std::int16_t>(v);
}

Samples constant_lowest_band(std::uint32_t pw, std::uint32_t ph, std::int16_t c) {
  Samples plane(std::size_t{pw} * ph, 0);
  for (std::uint32_t y = 0; y < ph; y += 16) {
    for (std::uint32_t x = 0; x < pw / 16; ++x) plane[y * pw + x] = c;
  }
  return plane;
}

TEST(Gr2Wavelet, HorizontalAndVerticalFilterThresholdsDiffer) {
  struct Case {
    std::uint32_t pw, ph;
    int nine_seven_passes;
  };
  const Case cases[] = {
      {32, 32, 4},  // levels 1, 2: two-tap both ways (n = m = 4, 8)
      {80, 80, 7},  // level 1: n = m = 10: two-tap across, nine/seven down
      {96, 96, 8},  // n = m = 12: nine/seven everywhere
      {80, 96, 7},  // level 1 rows of 10 use two-tap, columns of 12 nine/seven
      {96, 80, 8},  // n = 12 across and m = 10 down: nine/seven both
      {80, 16, 4},  // columns of 2, 4, 8 use two-tap; only level 4's 16 nine/seven
  };
  for (const auto& c : cases) {
    Samples plane = constant_lowest_band(c.pw, c.ph, 10000);
    const std::vector<std::uint8_t> flags(c.ph, 1);
    wavelet::synthesize_plane(plane, flags, c.pw, c.ph);
    const auto expected = after_nine_seven(10000, c.nine_seven_passes);
    for (auto s : plane) ASSERT_EQ(s, expected) << c.pw << "x" << c.ph;
  }
}

// The plane transform filters whole rows at once in its vertical pass; it
// must equal filtering each column on its own with the one-dimensional
// filters, as the levels are defined.
void column_by_column(Samples& plane, const std::vector<std::uint8_t>& flags, std::uint32_t pw,
                      std::uint32_t ph) {
  for (unsigned level = 1; level <= 4; ++level) {
    const std::size_t s = std::size_t{16} >> level, n = pw / s, m = ph / s;
    Samples grid(m * n);
    for (std::size_t r = 0; r < m; ++r) {
      Samples lo(plane.begin() + r * s * pw, plane.begin() + r * s * pw + n / 2);
      Samples hi(plane.begin() + r * s * pw + n / 2, plane.begin() + r * s * pw + n);
      if (level == 4 && flags[r] == 0) hi.assign(n / 2, 0);
      std::span<std::int16_t> out(grid.data() + r * n, n);
      n <= 11 ? wavelet::synthesize_two_tap(lo, hi, out)
              : wavelet::synthesize_nine_seven(lo, hi, out);
    }
    for (std::size_t c = 0; c < n; ++c) {
      Samples lo, hi, out(m);
      for (std::size_t k = 0; k < m / 2; ++k) {
        lo.push_back(grid[2 * k * n + c]);
        hi.push_back(grid[(2 * k + 1) * n + c]);
      }
      m <= 9 ? wavelet::synthesize_two_tap(lo, hi, out)
             : wavelet::synthesize_nine_seven(lo, hi, out);
      for (std::size_t j = 0; j < m; ++j) plane[j * s * pw + c] = out[j];
    }
  }
}

TEST(Gr2Wavelet, PlaneTransformMatchesColumnByColumnFiltering) {
  std::mt19937 rng(11);
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{16, 16}, {32, 48}, {80, 80}, {96, 160}};
  for (auto [pw, ph] : sizes) {
    Samples plane(std::size_t{pw} * ph);
    for (auto& v : plane) v = static_cast<std::int16_t>(rng());  // full range: sums wrap
    std::vector<std::uint8_t> flags(ph);
    for (auto& f : flags) f = static_cast<std::uint8_t>(rng() % 2);
    Samples expected = plane;
    column_by_column(expected, flags, pw, ph);
    wavelet::synthesize_plane(plane, flags, pw, ph);
    EXPECT_EQ(plane, expected) << pw << "x" << ph;
  }
}

TEST(Gr2Wavelet, RowFlagZeroDropsTheFinestHorizontalDetail) {
  constexpr std::uint32_t pw = 32, ph = 32;
  std::mt19937 rng(3);
  Samples plane(pw * ph);
  for (auto& s : plane) s = static_cast<std::int16_t>(static_cast<int>(rng() % 2001) - 1000);
  std::vector<std::uint8_t> flags(ph, 1);
  Samples cleared = plane;
  for (std::uint32_t r : {3U, 4U, 31U}) {
    flags[r] = 0;
    for (std::uint32_t x = pw / 2; x < pw; ++x) cleared[r * pw + x] = 0;
  }
  wavelet::synthesize_plane(plane, flags, pw, ph);
  wavelet::synthesize_plane(cleared, std::vector<std::uint8_t>(ph, 1), pw, ph);
  EXPECT_EQ(plane, cleared);
}

TEST(Gr2Wavelet, ColourConversion) {
  struct Case {
    std::int16_t y, u, v;
    int alpha;
    std::array<std::uint8_t, 4> rgba;
  };
  const Case cases[] = {
      {10, -3, -2, 255, {8, 11, 9, 255}},  // t = trunc(-5 / 4) = -1
      {100, 40, -40, 300, {140, 100, 60, 255}}, {100, 0, 0, -7, {100, 100, 100, 0}},
      {300, 100, 100, 0, {255, 250, 255, 0}},  // t = 50; clamps use the unclamped g
      {-20, 50, 0, 17, {18, 0, 0, 17}},        // t = 12, g = -32
  };
  for (const auto& c : cases) {
    const auto px = wavelet::to_rgba(c.y, c.u, c.v, c.alpha);
    EXPECT_EQ((std::array<std::uint8_t, 4>{px.r, px.g, px.b, px.a}), c.rgba) << c.y << "," << c.u;
  }
}

// ---- Band decoding ----

struct SmallPlane {
  Samples samples;
  std::uint32_t width, height;
  SmallPlane(std::uint32_t w, std::uint32_t h)
      : samples(std::size_t{w} * h, -99), width(w), height(h) {}
  bink::Band band() { return bink::Band{samples, 0, width, width, height}; }
};

TEST(Gr2TextureBands, ConstantDcBand) {
  const Bytes raw = BitWriter().put(1, 1).put(0xBEEF, 16).bytes();
  Decoder d(kZeros, 0);
  Reservoir r(raw, 0);
  SmallPlane p(3, 2);
  ASSERT_TRUE(bink::dc_band(d, r, p.band()));
  EXPECT_EQ(p.samples, Samples(6, static_cast<std::int16_t>(0xBEEF)));
}

TEST(Gr2TextureBands, DcPredictionTruncatesItsAverage) {
  // The ones stream makes every delta magnitude V (escape, then the learnt
  // slot); the raw reader supplies the signs.
  BitWriter bits;
  bits.put(0, 1).put(3, 16).put(0, 16);  // coded, V = 3, first sample 0
  for (int sign : {1, 1, 0, 1, 1}) bits.put(static_cast<std::uint32_t>(sign), 1);
  Decoder d(kOnes, 0);
  Reservoir r(bits.bytes(), 0);
  SmallPlane p(3, 2);
  ASSERT_TRUE(bink::dc_band(d, r, p.band()));
  // Row 1: 0 + 3 = 3; -3 + trunc((3 - 3) / 2) = -3; -3 + trunc((-3 - 6) / 2) = -7.
  EXPECT_EQ(p.samples, (Samples{0, -3, -6, 3, -3, -7}));
}

TEST(Gr2TextureBands, DcRunningValueKeeps32Bits) {
  BitWriter bits;
  bits.put(0, 1).put(5, 16).put(32767, 16).put(0, 1).put(0, 1).put(0, 1);
  Decoder d(kOnes, 0);
  Reservoir r(bits.bytes(), 0);
  SmallPlane p(2, 2);
  ASSERT_TRUE(bink::dc_band(d, r, p.band()));
  // Row 1, x = 1: 5 + trunc((32772 + (-32764)) / 2) = 9, from the unstored
  // 32-bit value 32772 to the left.
  EXPECT_EQ(p.samples, (Samples{32767, -32764, -32764, 9}));
}

TEST(Gr2TextureBands, DcBandOneColumnWide) {
  BitWriter bits;
  bits.put(0, 1).put(7, 16).put(static_cast<std::uint16_t>(-2), 16).put(0, 1).put(1, 1);
  Decoder d(kOnes, 0);
  Reservoir r(bits.bytes(), 0);
  SmallPlane p(1, 3);
  ASSERT_TRUE(bink::dc_band(d, r, p.band()));
  EXPECT_EQ(p.samples, (Samples{-2, 5, -2}));
}

TEST(Gr2TextureBands, DcWindowOfLimitZeroFailsOnlyWhenItOverflows) {
  // V = 65535: the model has room for three escapes (the zero stream
  // escapes every time), so a 2 × 2 band decodes and a 5-sample band fails.
  const Bytes raw = BitWriter().put(0, 1).put(65535, 16).put(42, 16).bytes();
  {
    Decoder d(kZeros, 0);
    Reservoir r(raw, 0);
    SmallPlane p(2, 2);
    ASSERT_TRUE(bink::dc_band(d, r, p.band()));
    EXPECT_EQ(p.samples, Samples(4, 42));
  }
  Decoder d(kZeros, 0);
  Reservoir r(raw, 0);
  SmallPlane p(5, 1);
  auto failed = bink::dc_band(d, r, p.band());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), FormatError::Kind::DecompressionFailed);
}

TEST(Gr2TextureBands, ConstantDetailBandKeepsTheLow16BitsOfTheProduct) {
  const Bytes raw = BitWriter().put(3, 16).put(1, 1).put(21847, 16).bytes();  // 3·21847 = 65536 + 5
  Decoder d(kZeros, 0);
  Reservoir r(raw, 0);
  SmallPlane p(4, 2);
  ASSERT_TRUE(bink::ac_band(d, r, p.band()));
  EXPECT_EQ(p.samples, Samples(8, 5));
}

TEST(Gr2TextureBands, DetailBandRunsAndZeroRunsAcrossRows) {
  // The ones stream gives every magnitude the band maximum m, and repeats
  // the first run header (R = 2 coded, Z = 1: 3 zeros) once learnt; the raw
  // reader holds the header's escapes and the signs.
  BitWriter bits;
  bits.put(2, 16).put(0, 1).put(3, 16);  // q = 2, coded, m = 3
  bits.put(0, 1);                        // sign of the first sample
  bits.put(2, 6).put(1, 8);              // run header escapes
  for (int sign : {1, 0, 1, 1, 0}) bits.put(static_cast<std::uint32_t>(sign), 1);
  Decoder d(kOnes, 0);
  Reservoir r(bits.bytes(), 0);
  SmallPlane p(4, 3);
  ASSERT_TRUE(bink::ac_band(d, r, p.band()));
  EXPECT_EQ(p.samples, (Samples{6, -6, 6, 0,   //
                                0, 0, -6, -6,  //
                                0, 0, 0, 6}));
}

TEST(Gr2TextureBands, ZeroMaximumCodesZerosWithoutSignBits) {
  // m = 0: one model, every sample 0 and no sign read; the next band's
  // raw bits must follow directly after the run header.
  BitWriter bits;
  bits.put(7, 16).put(0, 1).put(0, 16);   // q = 7, coded, m = 0
  bits.put(12, 6).put(0, 8);              // 12 coded samples, no zeros
  bits.put(3, 16).put(1, 1).put(11, 16);  // next band: constant 33
  Decoder d(kZeros, 0);
  Reservoir r(bits.bytes(), 0);
  SmallPlane p(4, 3);
  ASSERT_TRUE(bink::ac_band(d, r, p.band()));
  EXPECT_EQ(p.samples, Samples(12, 0));
  SmallPlane next(2, 2);
  ASSERT_TRUE(bink::ac_band(d, r, next.band()));
  EXPECT_EQ(next.samples, Samples(4, 33));
}

TEST(Gr2TextureBands, EmptyRunHeadersExhaustTheBudget) {
  const Bytes raw = BitWriter().put(1, 16).put(0, 1).put(5, 16).bytes();  // then zero bits
  Decoder d(kZeros, 0);
  Reservoir r(raw, 0);
  SmallPlane p(2, 2);
  auto failed = bink::ac_band(d, r, p.band());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), FormatError::decompression_failed("bink: band overrun"));
}

TEST(Gr2TextureBands, SetupModelsLimitWrapsAt16Bits) {
  auto models = bink::setup_models(65535, 3);
  ASSERT_EQ(models.size(), 3U);
  EXPECT_EQ(models[0].limit(), 0);
  EXPECT_EQ(bink::setup_models(9, 1)[0].limit(), 10);
}

// ---- Whole textures ----

// Coded texture data whose every band is constant: plane p's DC is dc[p],
// its detail bands 0. The arithmetic part is zero bits, so the split of the
// row flags is 0 and every row keeps its detail.
Bytes constant_texture(const std::vector<std::int16_t>& dc) {
  Bytes data = {0xDE, 0xAD, 0xBE, 0xEF};  // not read
  for (auto value : dc) {
    BitWriter raw;
    raw.put(1, 1).put(static_cast<std::uint16_t>(value), 16);
    for (int band = 0; band < 12; ++band) raw.put(9, 16).put(1, 1).put(0, 16);
    const Bytes arithmetic(8, 0);
    const auto put32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<std::uint32_t>(arithmetic.size()));
    put32(static_cast<std::uint32_t>(raw.bytes().size()));
    data.insert(data.end(), arithmetic.begin(), arithmetic.end());
    data.insert(data.end(), raw.bytes().begin(), raw.bytes().end());
  }
  return data;
}

TEST(Gr2Texture, CodedConstantTextureDecodesAndCrops) {
  const Bytes data = constant_texture({100, 0, 0});
  auto planes = bink::decode_planes(data, 20, 18, false);
  ASSERT_TRUE(planes) << planes.error().debug();
  EXPECT_EQ(planes->pw, 32U);
  EXPECT_EQ(planes->ph, 32U);
  ASSERT_EQ(planes->planes.size(), 3U);
  EXPECT_EQ(planes->planes[0][0], 100);
  EXPECT_EQ(planes->planes[0][16 * 32 + 1], 100);
  EXPECT_EQ(planes->planes[0][1 * 32 + 1], 0);
  EXPECT_EQ(planes->row_flags[0], std::vector<std::uint8_t>(32, 1));

  // 32 × 32: two-tap at levels 1 and 2, nine/seven at 3 and 4: 100 → 25.
  const std::array<std::uint32_t, 4> no_alpha = {8, 8, 8, 0};
  auto rgba = gr2::texture_to_rgba(20, 18, 3, 4, no_alpha, data);
  ASSERT_TRUE(rgba) << rgba.error().debug();
  ASSERT_EQ(rgba->size(), 20U * 18 * 4);
  for (std::size_t i = 0; i < rgba->size(); i += 4) {
    ASSERT_EQ((*rgba)[i], 25);
    ASSERT_EQ((*rgba)[i + 1], 25);
    ASSERT_EQ((*rgba)[i + 2], 25);
    ASSERT_EQ((*rgba)[i + 3], 255);
  }

  // With alpha, a fourth plane: DC -200 gives alpha 0 after clamping.
  const std::array<std::uint32_t, 4> alpha = {8, 8, 8, 8};
  auto with_alpha = gr2::texture_to_rgba(20, 18, 3, 4, alpha, constant_texture({100, 0, 0, -200}));
  ASSERT_TRUE(with_alpha);
  EXPECT_EQ((*with_alpha)[3], 0);
  // ... and without the fourth chunk the data ends early.
  EXPECT_EQ(gr2::texture_to_rgba(20, 18, 3, 4, alpha, data).error(), FormatError::unexpected_eof());
}

TEST(Gr2Texture, RowFlagSplitAtTheHeightClearsEveryFlag) {
  Bytes data = constant_texture({100, 0, 0});
  // Plane 0's arithmetic part all ones: the split decodes as ph.
  for (std::size_t i = 12; i < 20; ++i) data[i] = 0xFF;
  auto planes = bink::decode_planes(data, 32, 32, false);
  ASSERT_TRUE(planes);
  EXPECT_EQ(planes->row_flags[0], std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(planes->row_flags[1], std::vector<std::uint8_t>(32, 1));
}

TEST(Gr2Texture, ChunksMustLieInsideTheData) {
  Bytes data = constant_texture({100, 0, 0});
  // Plane 2 claims one byte more than remains, though its readers would not need it.
  Bytes longer_claim = data;
  const std::size_t chunk0 = 4 + 8 + 8 + (longer_claim[8] | longer_claim[9] << 8);
  const std::size_t chunk2_at = 4 + 2 * (chunk0 - 4);
  longer_claim[chunk2_at + 4] = static_cast<std::uint8_t>(longer_claim[chunk2_at + 4] + 1);
  EXPECT_EQ(bink::decode_planes(longer_claim, 32, 32, false).error(),
            FormatError::unexpected_eof());
  EXPECT_EQ(bink::decode_planes(Bytes(data.begin(), data.begin() + 10), 32, 32, false).error(),
            FormatError::unexpected_eof());
  EXPECT_EQ(bink::decode_planes(Bytes{1, 2, 3}, 32, 32, false).error(),
            FormatError::unexpected_eof());
}

TEST(Gr2Texture, RawAndUnsupportedEncodings) {
  const std::array<std::uint32_t, 4> bits = {8, 8, 8, 8};
  Bytes pixels(17 * 16 * 4 + 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);

  auto raw = gr2::texture_to_rgba(17, 16, 1, 4, bits, pixels);
  ASSERT_TRUE(raw);
  EXPECT_EQ(*raw, Bytes(pixels.begin(), pixels.begin() + 17 * 16 * 4));
  EXPECT_EQ(gr2::texture_to_rgba(18, 16, 1, 4, bits, pixels).error(),
            FormatError::unexpected_eof());

  // Up to 256 pixels the codec's data is raw RGBA too, from its first byte.
  auto small = gr2::texture_to_rgba(16, 16, 3, 4, bits, pixels);
  ASSERT_TRUE(small);
  EXPECT_EQ(*small, Bytes(pixels.begin(), pixels.begin() + 1024));
  EXPECT_EQ(gr2::texture_to_rgba(16, 16, 3, 4, bits, Bytes(1023)).error(),
            FormatError::unexpected_eof());

  struct Case {
    std::int32_t width, height, encoding, bytes_per_pixel;
    FormatError expected;
  };
  const Case cases[] = {
      {4, 4, 1, 3, FormatError::decompression_failed("gr2: unsupported texture encoding 1")},
      {4, 4, 2, 4, FormatError::decompression_failed("gr2: unsupported texture encoding 2")},
      {4, 4, -1, 4, FormatError::decompression_failed("gr2: unsupported texture encoding -1")},
      {-4, 4, 1, 4, FormatError::decompression_failed("gr2: negative texture size")},
      {-4, -4, 3, 4, FormatError::decompression_failed("bink: negative texture size")},
      {4, -400, 3, 4, FormatError::decompression_failed("bink: negative texture size")},
      {8193, 16, 3, 4, FormatError::decompression_failed("bink: texture too large")},
      {16, 0x7FFFFFFF, 3, 4, FormatError::decompression_failed("bink: texture too large")},
  };
  for (const auto& c : cases) {
    auto r = gr2::texture_to_rgba(c.width, c.height, c.encoding, c.bytes_per_pixel, bits, pixels);
    ASSERT_FALSE(r) << c.width << "x" << c.height << " encoding " << c.encoding;
    EXPECT_EQ(r.error(), c.expected) << r.error().debug();
  }
}

}  // namespace
}  // namespace gr2_texture_codec_test
