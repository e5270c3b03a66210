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
  std::int16_t stack_buffer[256 + 2 * kPad];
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
    const auto& w = (i % 2 == 0) ? kEvenWeights : kOddWeights;
    const std::int16_t* c = z + i;
    // The sum wraps at 32 bits like the stored data's encoder's did.
    std::uint32_t sum = static_cast<std::uint32_t>(w[0] * c[0]);
    for (std::size_t d = 1; d <= kPad; ++d) {
      sum += static_cast<std::uint32_t>(w[d] * c[d]);
      sum += static_cast<std::uint32_t>(w[d] * c[-static_cast<std::ptrdiff_t>(d)]);
    }
    // Round: floor((x + 32767) / 65536), exact halves going down.
    const auto rounded = static_cast<std::int32_t>(sum + 32767U) >> 16;
    out[i] = static_cast<std::int16_t>(rounded);
  }
}

void synthesize_plane(std::span<std::int16_t> plane, std::span<const std::uint8_t> row_flags,
                      std::uint32_t pw, std::uint32_t ph) {
  std::vector<std::int16_t> grid;
  std::vector<std::int16_t> zeros;
  std::vector<std::int16_t> lo, hi, column;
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

    // Columns: even grid rows are the low band, odd rows the high band.
    lo.resize(half_m);
    hi.resize(half_m);
    column.resize(m);
    for (std::size_t c = 0; c < n; ++c) {
      for (std::size_t k = 0; k < half_m; ++k) {
        lo[k] = grid[(2 * k) * n + c];
        hi[k] = grid[(2 * k + 1) * n + c];
      }
      if (m <= 9) {
        synthesize_two_tap(lo, hi, column);
      } else {
        synthesize_nine_seven(lo, hi, column);
      }
      for (std::size_t j = 0; j < m; ++j) plane[j * step * pw + c] = column[j];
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
