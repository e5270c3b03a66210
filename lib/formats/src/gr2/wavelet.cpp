#include "gr2/wavelet.hpp"

#include <kelvanor/formats/gr2/texture_codec.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace kelvanor::formats::gr2::bink::wavelet {
namespace {

// half(x) is floor((x + 1) / 2) for x ≥ 0 but floor((x - 1) / 2) for x < 0,
// so a negative even value lands one below its half (half(-10) = -6); the
// stored data depends on it.
std::int16_t half(std::int32_t x) {
  return static_cast<std::int16_t>(x >= 0 ? (x + 1) >> 1 : (x - 1) >> 1);
}

// Weights (1/65536 units) for taps d = 0, ±1, ±2, ±3, ±4.
constexpr std::array<std::int32_t, 5> kEvenWeights = {51674, 24733, -2667, -1563, 0};
constexpr std::array<std::int32_t, 5> kOddWeights = {-55882, 27400, 7250, -4230, -2479};
constexpr std::size_t kPad = 4;

// Index i of a signal of length n mirrored about its first and last
// samples without repeating them (|i| and 2(n - 1) - i), for i in [-4, n + 3].
std::size_t mirror(std::ptrdiff_t i, std::size_t n) {
  const auto last = static_cast<std::ptrdiff_t>(n) - 1;
  if (i < 0) return static_cast<std::size_t>(-i);
  if (i > last) return static_cast<std::size_t>(2 * last - i);
  return static_cast<std::size_t>(i);
}

// The filter sum for a centre sample and its neighbours at ±1 … ±4, in
// 32-bit wrapping arithmetic (w·a + w·b = w·(a + b) modulo 2^32, and a + b of
// two 16-bit samples cannot overflow).
std::uint32_t taps(const std::array<std::int32_t, 5>& w, std::int32_t c0, std::int32_t m1,
                   std::int32_t p1, std::int32_t m2, std::int32_t p2, std::int32_t m3,
                   std::int32_t p3, std::int32_t m4, std::int32_t p4) {
  return static_cast<std::uint32_t>(w[0] * c0) + static_cast<std::uint32_t>(w[1] * (m1 + p1)) +
         static_cast<std::uint32_t>(w[2] * (m2 + p2)) +
         static_cast<std::uint32_t>(w[3] * (m3 + p3)) +
         static_cast<std::uint32_t>(w[4] * (m4 + p4));
}

// A wrapped 32-bit filter sum back to a sample: floor((x + 32767) / 65536),
// exact halves going down, kept as 16 bits.
std::int16_t round_sum(std::uint32_t sum) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(sum + 32767U) >> 16);
}

std::uint8_t clamp_byte(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void synthesize_two_tap(std::span<const std::int16_t> lo, std::span<const std::int16_t> hi,
                        std::span<std::int16_t> out) {
  for (std::size_t i = 0; i < lo.size(); ++i) {
    const std::int32_t twice = 2 * static_cast<std::int32_t>(lo[i]);
    out[2 * i] = half(twice + hi[i]);
    out[2 * i + 1] = half(twice - hi[i]);
  }
}

void synthesize_nine_seven(std::span<const std::int16_t> lo, std::span<const std::int16_t> hi,
                           std::span<std::int16_t> out) {
  const std::size_t n = 2 * lo.size();
  // z interleaves lo and hi, mirrored about its first and last samples.
  // Room for the widest plane row without a heap allocation per row.
  std::int16_t stack_buffer[kMaxDimension + 2 * kPad];
  std::vector<std::int16_t> heap_buffer;
  std::int16_t* ext = stack_buffer;
  if (n + 2 * kPad > std::size(stack_buffer)) {
    heap_buffer.resize(n + 2 * kPad);
    ext = heap_buffer.data();
  }
  std::int16_t* z = ext + kPad;
  for (std::size_t k = 0; k < lo.size(); ++k) {
    z[2 * k] = lo[k];
    z[2 * k + 1] = hi[k];
  }
  for (std::size_t p = 1; p <= kPad; ++p) {
    z[-static_cast<std::ptrdiff_t>(p)] = z[p];
    z[n - 1 + p] = z[n - 1 - p];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t* c = z + i;
    out[i] = round_sum(
        i % 2 == 0 ? taps(kEvenWeights, c[0], c[-1], c[1], c[-2], c[2], c[-3], c[3], c[-4], c[4])
                   : taps(kOddWeights, c[0], c[-1], c[1], c[-2], c[2], c[-3], c[3], c[-4], c[4]));
  }
}

void synthesize_plane(std::span<std::int16_t> plane, std::span<const std::uint8_t> row_flags,
                      std::uint32_t pw, std::uint32_t ph) {
  std::vector<std::int16_t> grid;
  std::vector<std::int16_t> zeros;
  for (unsigned level = 1; level <= 4; ++level) {
    const std::size_t step = std::size_t{16} >> level;  // 8, 4, 2, 1
    const std::size_t n = pw / step;
    const std::size_t m = ph / step;
    const std::size_t half_n = n / 2;
    const std::size_t half_m = m / 2;
    grid.assign(m * n, 0);
    if (level == 4) zeros.assign(half_n, 0);

    // Rows: low half of the used samples, then the high half.
    for (std::size_t r = 0; r < m; ++r) {
      const std::int16_t* row = plane.data() + r * step * pw;
      std::span<const std::int16_t> row_lo(row, half_n);
      std::span<const std::int16_t> row_hi(row + half_n, half_n);
      if (level == 4 && row_flags[r] == 0) row_hi = zeros;
      std::span<std::int16_t> dst(grid.data() + r * n, n);
      if (n <= 11) {
        synthesize_two_tap(row_lo, row_hi, dst);
      } else {
        synthesize_nine_seven(row_lo, row_hi, dst);
      }
    }

    // Columns: even grid rows are the low band, odd rows the high band, so
    // a column in grid order is already the interleaved signal; filtering
    // whole rows of the grid at once gives the same sums column by column.
    if (m <= 9) {
      for (std::size_t k = 0; k < half_m; ++k) {
        const std::int16_t* lo_row = grid.data() + (2 * k) * n;
        const std::int16_t* hi_row = lo_row + n;
        std::int16_t* even = plane.data() + (2 * k) * step * pw;
        std::int16_t* odd = even + step * pw;
        for (std::size_t c = 0; c < n; ++c) {
          const std::int32_t twice = 2 * static_cast<std::int32_t>(lo_row[c]);
          even[c] = half(twice + hi_row[c]);
          odd[c] = half(twice - hi_row[c]);
        }
      }
    } else {
      for (std::size_t j = 0; j < m; ++j) {
        const auto& w = (j % 2 == 0) ? kEvenWeights : kOddWeights;
        const std::int16_t* r[9];
        for (std::ptrdiff_t d = -4; d <= 4; ++d) {
          r[d + 4] = grid.data() + mirror(static_cast<std::ptrdiff_t>(j) + d, m) * n;
        }
        std::int16_t* dst = plane.data() + j * step * pw;
        for (std::size_t c = 0; c < n; ++c) {
          dst[c] = round_sum(taps(w, r[4][c], r[3][c], r[5][c], r[2][c], r[6][c], r[1][c], r[7][c],
                                  r[0][c], r[8][c]));
        }
      }
    }
  }
}

Rgba to_rgba(std::int16_t y, std::int16_t u, std::int16_t v, int alpha) {
  // Truncating division, unlike the transform's rounding.
  const std::int32_t t = (static_cast<std::int32_t>(u) + v) / 4;
  const std::int32_t g = y - t;
  return Rgba{clamp_byte(u + g), clamp_byte(g), clamp_byte(v + g), clamp_byte(alpha)};
}

}  // namespace kelvanor::formats::gr2::bink::wavelet

namespace kelvanor::formats::gr2::bink {

FormatResult<std::vector<std::uint8_t>> synthesize(DecodedPlanes& decoded, std::uint32_t width,
                                                   std::uint32_t height) {
  const std::uint32_t pw = decoded.pw;
  const std::uint32_t ph = decoded.ph;
  const std::size_t samples = std::size_t{pw} * ph;
  bool consistent = pw >= 16 && ph >= 16 && pw % 16 == 0 && ph % 16 == 0 &&
                    (decoded.planes.size() == 3 || decoded.planes.size() == 4) &&
                    decoded.row_flags.size() == decoded.planes.size();
  for (std::size_t p = 0; consistent && p < decoded.planes.size(); ++p) {
    consistent = decoded.planes[p].size() == samples && decoded.row_flags[p].size() == ph;
  }
  if (!consistent) {
    return tl::make_unexpected(FormatError::decompression_failed("bink: inconsistent planes"));
  }
  for (std::size_t p = 0; p < decoded.planes.size(); ++p) {
    wavelet::synthesize_plane(decoded.planes[p], decoded.row_flags[p], pw, ph);
  }
  const bool has_alpha = decoded.planes.size() >= 4;
  width = std::min(width, pw);
  height = std::min(height, ph);
  std::vector<std::uint8_t> out(std::size_t{width} * height * 4);
  const auto& ys = decoded.planes[0];
  const auto& us = decoded.planes[1];
  const auto& vs = decoded.planes[2];
  std::uint8_t* dst = out.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t row = std::size_t{y} * pw;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t i = row + x;
      const int alpha = has_alpha ? decoded.planes[3][i] : 255;
      const auto px = wavelet::to_rgba(ys[i], us[i], vs[i], alpha);
      dst[0] = px.r;
      dst[1] = px.g;
      dst[2] = px.b;
      dst[3] = px.a;
      dst += 4;
    }
  }
  return out;
}

}  // namespace kelvanor::formats::gr2::bink
