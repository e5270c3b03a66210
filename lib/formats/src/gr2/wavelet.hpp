// Inverse wavelet transform and colour conversion of the texture codec:
// the steps `bink::synthesize` is made of, exposed for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvanor::formats::gr2::bink::wavelet {

// Two-tap synthesis: lo and hi of equal length N give 2N outputs.
void synthesize_two_tap(std::span<const std::int16_t> lo, std::span<const std::int16_t> hi,
                        std::span<std::int16_t> out);

// Nine/seven-tap synthesis (fixed point, 1/65536 units, symmetric edges):
// lo and hi of equal length N ≥ 3 give 2N outputs.
void synthesize_nine_seven(std::span<const std::int16_t> lo, std::span<const std::int16_t> hi,
                           std::span<std::int16_t> out);

// Four levels of synthesis of one pw × ph plane, in place. `row_flags` (ph
// entries) says which rows keep their finest horizontal detail.
void synthesize_plane(std::span<std::int16_t> plane, std::span<const std::uint8_t> row_flags,
                      std::uint32_t pw, std::uint32_t ph);

// One pixel from luma, red and blue differences (and alpha, if any).
struct Rgba {
  std::uint8_t r, g, b, a;
};
[[nodiscard]] Rgba to_rgba(std::int16_t y, std::int16_t u, std::int16_t v, int alpha);

}  // namespace kelvanor::formats::gr2::bink::wavelet
