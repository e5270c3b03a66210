// Coded textures made by the test-side band encoder, decoded back into the
// planes and row flags they were made from; and whole textures checked
// against a second, plain implementation of the wavelet synthesis and
// colour conversion.
#include <kelvanor/formats/gr2/texture_codec.hpp>
#include <kelvanor/test_support/gr2_texture_encoder.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace gr2 = kelvanor::formats::gr2;
namespace bink = kelvanor::formats::gr2::bink;
namespace enc = kelvanor::test_support::gr2;
using kelvanor::formats::FormatError;
using Plane = std::vector<std::int16_t>;

std::uint32_t padded(std::int32_t n) { return (static_cast<std::uint32_t>(n) + 15) & ~15U; }

std::int16_t low16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Where a plane's bands lie: DC in rows y·16; at level L the HL band right of
// the low band in rows y·2^L, LH and HH in the rows half-way between.
Plane expected_plane(const enc::PlaneContent& p, std::uint32_t pw, std::uint32_t ph) {
  Plane plane(std::size_t{pw} * ph, 0);
  const std::uint32_t bw = pw / 16;
  const std::uint32_t bh = ph / 16;
  for (std::uint32_t y = 0; y < bh; ++y) {
    for (std::uint32_t x = 0; x < bw; ++x) {
      plane[std::size_t{y} * 16 * pw + x] = p.dc.constant
                                                ? static_cast<std::int16_t>(p.dc.constant_value)
                                                : p.dc.values[std::size_t{y} * bw + x];
    }
  }
  for (std::size_t b = 0; b < 12; ++b) {
    const unsigned level = 4 - static_cast<unsigned>(b / 3);
    const std::uint32_t width = pw >> level;
    const std::uint32_t height = ph >> level;
    const std::size_t stride = std::size_t{pw} << level;
    std::size_t first = 0;
    switch (b % 3) {
      case 0:
        first = width;
        break;  // HL
      case 1:
        first = std::size_t{pw} << (level - 1);
        break;  // LH
      case 2:
        first = (std::size_t{pw} << (level - 1)) + width;
        break;  // HH
    }
    const auto& band = p.bands[b];
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::int64_t level_value =
            band.constant ? std::int64_t{band.constant_value}
                          : std::int64_t{band.levels[std::size_t{y} * width + x]};
        plane[first + y * stride + x] = low16(level_value * band.quantiser);
      }
    }
  }
  return plane;
}

std::vector<enc::PlaneContent> random_planes(std::uint32_t pw, std::uint32_t ph, bool alpha,
                                             std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<enc::PlaneContent> planes;
  for (int i = 0; i < (alpha ? 4 : 3); ++i) {
    planes.push_back(enc::random_plane_content(pw, ph, rng, 0.15 + 0.1 * i, 4 + 4 * i));
  }
  return planes;
}

testing::AssertionResult planes_match(const bink::DecodedPlanes& got,
                                      const std::vector<enc::PlaneContent>& planned,
                                      std::uint32_t pw, std::uint32_t ph) {
  if (got.pw != pw || got.ph != ph) {
    return testing::AssertionFailure() << "size " << got.pw << "x" << got.ph;
  }
  if (got.planes.size() != planned.size() || got.row_flags.size() != planned.size()) {
    return testing::AssertionFailure() << got.planes.size() << " planes";
  }
  for (std::size_t p = 0; p < planned.size(); ++p) {
    const auto want = expected_plane(planned[p], pw, ph);
    if (got.planes[p].size() != want.size()) {
      return testing::AssertionFailure() << "plane " << p << " size " << got.planes[p].size();
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (got.planes[p][i] != want[i]) {
        return testing::AssertionFailure()
               << "plane " << p << " sample (" << i % pw << ", " << i / pw
               << "): " << got.planes[p][i] << ", want " << want[i];
      }
    }
    std::vector<std::uint8_t> flags(planned[p].row_flags.begin(), planned[p].row_flags.end());
    if (got.row_flags[p] != flags) {
      return testing::AssertionFailure() << "plane " << p << " row flags differ";
    }
  }
  return testing::AssertionSuccess();
}

// --- A plain synthesis: one output sample at a time, no edge tables ---

std::int32_t half(std::int32_t x) { return x >= 0 ? (x + 1) >> 1 : (x - 1) >> 1; }

std::vector<std::int16_t> synth_two_tap(const std::vector<std::int16_t>& lo,
                                        const std::vector<std::int16_t>& hi) {
  std::vector<std::int16_t> out(lo.size() * 2);
  for (std::size_t i = 0; i < lo.size(); ++i) {
    out[2 * i] = low16(half(2 * lo[i] + hi[i]));
    out[2 * i + 1] = low16(half(2 * lo[i] - hi[i]));
  }
  return out;
}

std::vector<std::int16_t> synth_nine_seven(const std::vector<std::int16_t>& lo,
                                           const std::vector<std::int16_t>& hi) {
  static constexpr std::int32_t kEven[5] = {51674, 24733, -2667, -1563, 0};
  static constexpr std::int32_t kOdd[5] = {-55882, 27400, 7250, -4230, -2479};
  const auto n = static_cast<std::int64_t>(lo.size() * 2);
  std::vector<std::int16_t> z(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < lo.size(); ++k) {
    z[2 * k] = lo[k];
    z[2 * k + 1] = hi[k];
  }
  auto at = [&](std::int64_t i) {
    if (i < 0) i = -i;
    if (i > n - 1) i = 2 * (n - 1) - i;
    return std::int32_t{z[static_cast<std::size_t>(i)]};
  };
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const auto* w = (i % 2 == 0) ? kEven : kOdd;
    std::uint32_t sum = 0;  // two's complement, wrapping
    for (int d = -4; d <= 4; ++d) {
      sum += static_cast<std::uint32_t>(w[d < 0 ? -d : d] * at(i + d));
    }
    const auto rounded = static_cast<std::int32_t>(sum + 32767U) >> 16;
    out[static_cast<std::size_t>(i)] = low16(rounded);
  }
  return out;
}

void plain_synthesize_plane(Plane& plane, const std::vector<std::uint8_t>& flags, std::uint32_t pw,
                            std::uint32_t ph) {
  for (unsigned level = 1; level <= 4; ++level) {
    const std::uint32_t s = 1U << (4 - level);
    const std::uint32_t n = pw / s;
    const std::uint32_t m = ph / s;
    std::vector<std::vector<std::int16_t>> t(m);
    for (std::uint32_t r = 0; r < m; ++r) {
      const std::size_t row = std::size_t{r} * s * pw;
      std::vector<std::int16_t> lo(plane.begin() + row, plane.begin() + row + n / 2);
      std::vector<std::int16_t> hi(plane.begin() + row + n / 2, plane.begin() + row + n);
      if (level == 4 && flags[r] == 0) std::fill(hi.begin(), hi.end(), 0);
      t[r] = n <= 11 ? synth_two_tap(lo, hi) : synth_nine_seven(lo, hi);
    }
    for (std::uint32_t c = 0; c < n; ++c) {
      std::vector<std::int16_t> lo;
      std::vector<std::int16_t> hi;
      for (std::uint32_t r = 0; r < m; ++r) (r % 2 == 0 ? lo : hi).push_back(t[r][c]);
      const auto out = m <= 9 ? synth_two_tap(lo, hi) : synth_nine_seven(lo, hi);
      for (std::uint32_t j = 0; j < m; ++j) plane[std::size_t{j} * s * pw + c] = out[j];
    }
  }
}

std::vector<std::uint8_t> plain_rgba(std::vector<Plane> planes,
                                     const std::vector<std::vector<std::uint8_t>>& flags,
                                     std::uint32_t pw, std::uint32_t ph, std::uint32_t w,
                                     std::uint32_t h) {
  for (std::size_t p = 0; p < planes.size(); ++p) {
    plain_synthesize_plane(planes[p], flags[p], pw, ph);
  }
  auto clamp = [](std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  std::vector<std::uint8_t> out;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::size_t i = std::size_t{y} * pw + x;
      const std::int32_t yy = planes[0][i];
      const std::int32_t u = planes[1][i];
      const std::int32_t v = planes[2][i];
      const std::int32_t g = yy - (u + v) / 4;
      out.push_back(clamp(u + g));
      out.push_back(clamp(g));
      out.push_back(clamp(v + g));
      out.push_back(planes.size() == 4 ? clamp(planes[3][i]) : 255);
    }
  }
  return out;
}

// --- Band decoding ---

struct Size {
  std::int32_t w;
  std::int32_t h;
};

class TextureBandsRoundTrip : public testing::TestWithParam<Size> {};

TEST_P(TextureBandsRoundTrip, DecodesTheEncodedPlanes) {
  const auto [w, h] = GetParam();
  const std::uint32_t pw = padded(w);
  const std::uint32_t ph = padded(h);
  for (const bool alpha : {false, true}) {
    for (std::uint32_t seed : {1U, 2U}) {
      SCOPED_TRACE(std::to_string(seed) + (alpha ? " alpha" : ""));
      const auto planned = random_planes(pw, ph, alpha, seed);
      enc::TextureEncodeOptions options;
      options.seed = seed;
      options.chunk_slack = seed - 1;  // the readers start where the lengths say
      const auto data = enc::encode_texture(planned, pw, ph, options);
      const auto got = bink::decode_planes(data, w, h, alpha);
      ASSERT_TRUE(got) << got.error().debug();
      EXPECT_TRUE(planes_match(*got, planned, pw, ph));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextureBandsRoundTrip,
                         testing::Values(Size{17, 16}, Size{16, 17}, Size{20, 18}, Size{32, 32},
                                         Size{80, 80}, Size{100, 36}, Size{48, 200},
                                         Size{256, 128}));

// Hand-picked band contents on one size, each reaching one rule.
struct BandCase {
  const char* name;
  void (*edit)(std::vector<enc::PlaneContent>&, std::uint32_t pw, std::uint32_t ph);
};

class TextureBandCases : public testing::TestWithParam<BandCase> {};

TEST_P(TextureBandCases, DecodesTheEncodedPlanes) {
  constexpr std::int32_t w = 100;
  constexpr std::int32_t h = 72;
  const std::uint32_t pw = padded(w);
  const std::uint32_t ph = padded(h);
  auto planned = random_planes(pw, ph, true, 11);
  GetParam().edit(planned, pw, ph);
  enc::TextureEncodeOptions options;
  options.seed = 3;
  const auto data = enc::encode_texture(planned, pw, ph, options);
  const auto got = bink::decode_planes(data, w, h, true);
  ASSERT_TRUE(got) << got.error().debug();
  EXPECT_TRUE(planes_match(*got, planned, pw, ph));
}

void fill_levels(enc::DetailBandContent& band, std::uint32_t seed, std::int32_t largest,
                 double density) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::int32_t> value(-largest, largest);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  for (auto& k : band.levels) k = chance(rng) < density ? value(rng) : 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureBandCases,
    testing::Values(BandCase{"constant_bands",
                             [](auto& planned, auto, auto) {
                               planned[0].dc.constant = true;
                               planned[0].dc.constant_value = 0xFFFF;  // -1
                               planned[1].bands[0].constant = true;    // 3 · 21847 = 65536 + 5
                               planned[1].bands[0].constant_value = 3;
                               planned[1].bands[0].quantiser = 21847;
                               planned[2].bands[11].constant = true;
                               planned[2].bands[11].constant_value = 40000;
                               planned[2].bands[11].quantiser = 1;
                             }},
                    // Every DC value anywhere in 16 bits: the running prediction leaves
                    // the 16-bit range and must be kept at full width.
                    BandCase{"dc_full_range",
                             [](auto& planned, auto, auto) {
                               std::mt19937 rng(4);
                               for (auto& p : planned) {
                                 for (auto& v : p.dc.values) v = static_cast<std::int16_t>(rng());
                               }
                             }},
                    // Quantised values beyond 16 bits: stored samples wrap while the
                    // neighbour context still sees the full products.
                    BandCase{"products_beyond_16_bits",
                             [](auto& planned, auto, auto) {
                               for (std::size_t b = 0; b < 12; ++b) {
                                 auto& band = planned[0].bands[b];
                                 band.quantiser = static_cast<std::uint16_t>(700 + 97 * b);
                                 fill_levels(band, static_cast<std::uint32_t>(b), 300, 0.5);
                               }
                             }},
                    BandCase{"all_zero_coded_bands",
                             [](auto& planned, auto, auto) {
                               for (auto& band : planned[1].bands) {
                                 std::fill(band.levels.begin(), band.levels.end(), 0);
                               }
                               planned[1].bands[3].largest = 9;  // a largest above what is used
                             }},
                    BandCase{"dense_bands",
                             [](auto& planned, auto, auto) {
                               for (std::size_t b = 0; b < 12; ++b) {
                                 fill_levels(planned[2].bands[b],
                                             static_cast<std::uint32_t>(b + 40), 60, 1.0);
                               }
                               planned[2].dc.largest = 40000;
                             }},
                    BandCase{"empty_run_headers",
                             [](auto& planned, auto, auto) {
                               for (auto& band : planned[3].bands) band.leading_empty_headers = 300;
                             }},
                    BandCase{"row_flags_all_one_split_zero",
                             [](auto& planned, auto, auto ph) {
                               planned[0].row_flags.assign(ph, 1);
                               planned[0].flag_split = 0;
                               planned[1].row_flags.assign(ph, 0);
                               planned[1].flag_split = ph;
                             }},
                    // A largest magnitude of 65535 builds models of limit 0: fine as long
                    // as no model learns a fourth value.
                    BandCase{"largest_65535",
                             [](auto& planned, auto, auto) {
                               auto& band = planned[0].bands[2];
                               band.quantiser = 1;
                               std::mt19937 rng(9);
                               const std::int32_t values[] = {0, 0, 0, 65535, -65535, 1};
                               for (auto& k : band.levels) k = values[rng() % 6];
                               band.levels[0] = -65535;
                               band.largest = 65535;
                               // DC deltas of two magnitudes only, under a largest of 65535.
                               auto& dc = planned[1].dc;
                               std::fill(dc.values.begin(), dc.values.end(), std::int16_t{7});
                               dc.values.back() = -5;
                               dc.largest = 65535;
                             }}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(TextureBandsRoundTrip, LongZeroRunsAcrossRows) {
  // Level-1 bands of 128 × 64 samples: runs of 514 to 3074 zeros, carried
  // over many rows.
  constexpr std::int32_t w = 256;
  constexpr std::int32_t h = 128;
  std::mt19937 rng(21);
  auto planned = random_planes(256, 128, false, 21);
  for (std::size_t b = 9; b < 12; ++b) {
    auto& levels = planned[0].bands[b].levels;
    std::fill(levels.begin(), levels.end(), 0);
    for (std::size_t i = 0; i < levels.size(); i += 600 + rng() % 3000) levels[i] = 5;
  }
  enc::TextureEncodeOptions options;
  options.individual_zero_chance = 0;
  const auto data = enc::encode_texture(planned, 256, 128, options);
  const auto got = bink::decode_planes(data, w, h, false);
  ASSERT_TRUE(got) << got.error().debug();
  EXPECT_TRUE(planes_match(*got, planned, 256, 128));
}

TEST(TextureBandsRoundTrip, DenseLargeBandsRescaleTheirModels) {
  // Level-1 bands of 256 × 128 samples, nearly all coded one by one: the
  // magnitude models pass their rescale total several times.
  std::mt19937 rng(31);
  std::vector<enc::PlaneContent> planned;
  for (int p = 0; p < 3; ++p) planned.push_back(enc::random_plane_content(512, 256, rng, 0.45, 2));
  std::size_t rescales = 0;
  enc::TextureEncodeOptions options;
  options.detail_rescales = &rescales;
  const auto data = enc::encode_texture(planned, 512, 256, options);
  EXPECT_GE(rescales, 4U);
  const auto got = bink::decode_planes(data, 512, 256, false);
  ASSERT_TRUE(got) << got.error().debug();
  EXPECT_TRUE(planes_match(*got, planned, 512, 256));
}

TEST(TextureBandsRoundTrip, RunHeadersAreBudgetedPerBand) {
  // The first band of a 32 × 32 texture is 2 × 2: its budget is
  // 2·2·4 + 4096 headers. Spending all of them completes it; one more fails.
  constexpr std::uint32_t budget = 2 * 2 * 4 + 4096;
  for (const std::uint32_t empties : {budget - 1, budget}) {
    SCOPED_TRACE(empties);
    auto planned = random_planes(32, 32, false, 5);
    auto& band = planned[0].bands[0];
    std::fill(band.levels.begin(), band.levels.end(), 0);
    band.leading_empty_headers = empties;
    enc::TextureEncodeOptions options;
    options.individual_zero_chance = 0;
    options.empty_header_chance = 0;
    options.allow_overrun = true;
    const auto data = enc::encode_texture(planned, 32, 32, options);
    const auto got = bink::decode_planes(data, 32, 32, false);
    if (empties < budget) {
      ASSERT_TRUE(got) << got.error().debug();
      EXPECT_TRUE(planes_match(*got, planned, 32, 32));
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), FormatError::decompression_failed("bink: band overrun"));
    }
  }
}

// --- Synthesis and colour conversion ---

TEST(TextureSynthesis, MatchesAPlainImplementation) {
  // Sizes on both sides of the filter thresholds (n ≤ 11 horizontally,
  // m ≤ 9 vertically at each level), with cropping.
  const std::array<Size, 7> sizes = {Size{17, 16},  Size{32, 32},  Size{20, 18}, Size{80, 80},
                                     Size{96, 160}, Size{176, 48}, Size{33, 190}};
  for (const auto [w, h] : sizes) {
    for (const std::int32_t range : {3000, 32767}) {
      for (const bool alpha : {false, true}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " range " +
                     std::to_string(range) + (alpha ? " alpha" : ""));
        const std::uint32_t pw = padded(w);
        const std::uint32_t ph = padded(h);
        std::mt19937 rng(static_cast<std::uint32_t>(w * 1000 + h + range));
        std::uniform_int_distribution<std::int32_t> value(-range, range);
        bink::DecodedPlanes planes;
        planes.pw = pw;
        planes.ph = ph;
        for (int p = 0; p < (alpha ? 4 : 3); ++p) {
          Plane plane(std::size_t{pw} * ph);
          for (auto& v : plane) v = static_cast<std::int16_t>(value(rng));
          std::vector<std::uint8_t> flags(ph);
          for (auto& f : flags) f = static_cast<std::uint8_t>(rng() % 3 != 0);
          planes.planes.push_back(plane);
          planes.row_flags.push_back(flags);
        }
        const auto want = plain_rgba(planes.planes, planes.row_flags, pw, ph,
                                     static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
        const auto got =
            bink::synthesize(planes, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
        ASSERT_TRUE(got) << got.error().debug();
        ASSERT_EQ(got->size(), want.size());
        std::size_t first_diff = want.size();
        for (std::size_t i = 0; i < want.size(); ++i) {
          if ((*got)[i] != want[i]) {
            first_diff = i;
            break;
          }
        }
        EXPECT_EQ(first_diff, want.size())
            << "pixel (" << first_diff / 4 % static_cast<std::size_t>(w) << ", "
            << first_diff / 4 / static_cast<std::size_t>(w) << ") channel " << first_diff % 4;
      }
    }
  }
}

TEST(TextureSynthesis, WholeTextureDecodesAsEncoded) {
  for (const auto [w, h] : {Size{20, 18}, Size{80, 80}, Size{130, 64}}) {
    for (const bool alpha : {false, true}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (alpha ? " alpha" : ""));
      const std::uint32_t pw = padded(w);
      const std::uint32_t ph = padded(h);
      const auto planned = random_planes(pw, ph, alpha, 77);
      const auto data = enc::encode_texture(planned, pw, ph);
      std::vector<Plane> planes;
      std::vector<std::vector<std::uint8_t>> flags;
      for (const auto& s : planned) {
        planes.push_back(expected_plane(s, pw, ph));
        flags.emplace_back(s.row_flags.begin(), s.row_flags.end());
      }
      const auto want = plain_rgba(planes, flags, pw, ph, static_cast<std::uint32_t>(w),
                                   static_cast<std::uint32_t>(h));
      const auto decoded = bink::decode(data, w, h, alpha);
      ASSERT_TRUE(decoded) << decoded.error().debug();
      EXPECT_EQ(*decoded, want);
      const std::array<std::uint32_t, 4> bits = {8, 8, 8, alpha ? 8U : 0U};
      const auto rgba = gr2::texture_to_rgba(w, h, 3, 4, bits, data);
      ASSERT_TRUE(rgba) << rgba.error().debug();
      EXPECT_EQ(*rgba, want);
    }
  }
}

}  // namespace
