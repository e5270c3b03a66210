// Decoding of skinned-model textures into RGBA: raw 32-bit pixels, or the
// container's wavelet codec. The codec decodes, per colour plane, a DC band
// and twelve detail bands with the adaptive range decoder plus a raw bit
// reader, and per-row flags (`decode_planes`); then four levels of inverse
// wavelet transform rebuild each plane and the planes are converted from luma
// and colour differences to RGBA and cropped (`synthesize`).
//
// Every rounding and width here is part of the stored format: the output is
// bit-exact. Pure: any thread; each call owns its models and planes. Failures
// are `FormatError` values (`UnexpectedEof` for pixel data or a chunk outside
// the data, `DecompressionFailed` with "bink: ..." or "gr2: ..." texts); no
// partial image is returned.
#pragma once

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/gr2/range_coder.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::formats::gr2 {

// RGBA bytes (red, green, blue, alpha; rows top to bottom, width·height
// pixels) of a texture given by its record's fields: `encoding` 1 is raw
// pixels (only with 4 bytes a pixel), 3 the wavelet codec (with alpha when
// `bits_for_component[3]` is not 0); anything else is unsupported.
[[nodiscard]] FormatResult<std::vector<std::uint8_t>> texture_to_rgba(
    std::int32_t width, std::int32_t height, std::int32_t encoding, std::int32_t bytes_per_pixel,
    std::span<const std::uint32_t, 4> bits_for_component, std::span<const std::uint8_t> pixels);

namespace bink {

// Largest padded width or height the codec accepts; planes are allocated
// only once the size is known to be within it.
inline constexpr std::uint32_t kMaxDimension = 8192;

// The coefficient planes of a coded texture, ready for synthesis.
struct DecodedPlanes {
  // 3 planes (luma, red difference, blue difference) or 4 (alpha), each
  // pw·ph signed 16-bit samples in row-major order.
  std::vector<std::vector<std::int16_t>> planes;
  // Per plane, ph flags (0 or 1): whether the row keeps its finest
  // horizontal detail.
  std::vector<std::vector<std::uint8_t>> row_flags;
  std::uint32_t pw = 0;  // padded width, a multiple of 16
  std::uint32_t ph = 0;  // padded height, a multiple of 16
};

// One band of a plane: its sample (x, y) is at first + y·stride + x.
struct Band {
  std::span<std::int16_t> plane;
  std::size_t first = 0;
  std::size_t stride = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The models of one detail band.
struct BandModels {
  std::vector<range_coder::Window> magnitudes;  // indexed by context
  range_coder::Window run{64};
  range_coder::Window zero_run{256};
};

// Whole codec: raw RGBA when width·height ≤ 256, else the coded planes.
[[nodiscard]] FormatResult<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> data,
                                                             std::int32_t width,
                                                             std::int32_t height, bool has_alpha);

// The first half of the codec: every plane's coefficients and row flags of a
// coded texture of at least 257 pixels.
[[nodiscard]] FormatResult<DecodedPlanes> decode_planes(std::span<const std::uint8_t> data,
                                                        std::int32_t width, std::int32_t height,
                                                        bool has_alpha);

// The DC band (the top-left 1/16 × 1/16 samples, predicted from neighbours).
FormatResult<void> dc_band(range_coder::Decoder& decoder, range_coder::Reservoir& raw,
                           const Band& band);

// One detail band: context-modelled magnitudes, raw signs, runs of zeros.
FormatResult<void> ac_band(range_coder::Decoder& decoder, range_coder::Reservoir& raw,
                           const Band& band);

// `count` magnitude models, each of limit (largest + 1) mod 65536.
[[nodiscard]] std::vector<range_coder::Window> setup_models(std::uint32_t largest,
                                                            std::uint32_t count);

// The second half: inverse wavelet transform of every plane (in place), then
// colour conversion and cropping to width × height (at most pw × ph). Fails
// only when the planes do not match their stated size.
[[nodiscard]] FormatResult<std::vector<std::uint8_t>> synthesize(DecodedPlanes& planes,
                                                                 std::uint32_t width,
                                                                 std::uint32_t height);

}  // namespace bink
}  // namespace kelvanor::formats::gr2
