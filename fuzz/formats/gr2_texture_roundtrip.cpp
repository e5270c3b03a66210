// Texture band round trip: the input chooses a texture size, band
// quantisers and coding choices, and supplies the coefficient levels. The
// test-side encoder codes the planes and the band decoder must give back
// exactly the planes and row flags they describe; anything else aborts.
#include <kelvanor/formats/gr2/texture_codec.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/gr2_texture_encoder.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

std::int16_t low16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace enc = kelvanor::test_support::gr2;
  namespace bink = kelvanor::formats::gr2::bink;
  constexpr std::size_t kHead = 8;
  if (size < kHead) return 0;
  const std::int32_t w = 1 + data[0] % 80;
  const std::int32_t h = 1 + data[1] % 80;
  if (w * h <= 256) return 0;  // stored raw, not coded
  const bool alpha = (data[2] & 1) != 0;
  const auto pw = static_cast<std::uint32_t>((w + 15) & ~15);
  const auto ph = static_cast<std::uint32_t>((h + 15) & ~15);

  std::mt19937 rng(data[3] | (data[4] << 8));
  std::vector<enc::PlaneContent> planes;
  for (int p = 0; p < (alpha ? 4 : 3); ++p)
    planes.push_back(enc::random_plane_content(pw, ph, rng));
  // Levels from the input, cycling over it: the fuzzer steers them.
  std::size_t at = kHead;
  auto next = [&]() {
    const std::uint8_t b = data[at];
    at = at + 1 < size ? at + 1 : kHead;
    return b;
  };
  if (size > kHead) {
    for (auto& p : planes) {
      for (auto& band : p.bands) {
        band.quantiser = static_cast<std::uint16_t>(1 + next() * (data[5] % 8 + 1) * 13);
        band.constant = next() < 8;
        band.constant_value = static_cast<std::uint16_t>(next() * 257);
        for (auto& k : band.levels) {
          const auto b = static_cast<std::int8_t>(next());
          k = (b > -100 && b < 100) ? 0 : b * (1 + data[6] % 40);
        }
      }
      for (auto& v : p.dc.values) v = static_cast<std::int16_t>(next() << 8 | next());
      p.dc.constant = next() < 8;
    }
  }
  enc::TextureEncodeOptions options;
  options.individual_zero_chance = (data[7] & 0x0F) / 15.0;
  options.empty_header_chance = (data[7] >> 4) / 60.0;
  options.chunk_slack = data[2] >> 5;
  options.seed = data[4];

  std::vector<std::uint8_t> coded;
  try {
    coded = enc::encode_texture(planes, pw, ph, options);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  const auto got = bink::decode_planes(coded, w, h, alpha);
  if (!got || got->planes.size() != planes.size()) std::abort();
  for (std::size_t p = 0; p < planes.size(); ++p) {
    const auto& wanted = planes[p];
    const auto& plane = got->planes[p];
    const std::uint32_t bw = pw / 16;
    for (std::uint32_t y = 0; y < ph / 16; ++y) {
      for (std::uint32_t x = 0; x < bw; ++x) {
        const std::int16_t want = wanted.dc.constant
                                      ? static_cast<std::int16_t>(wanted.dc.constant_value)
                                      : wanted.dc.values[y * bw + x];
        if (plane[std::size_t{y} * 16 * pw + x] != want) std::abort();
      }
    }
    for (std::size_t b = 0; b < 12; ++b) {
      const unsigned level = 4 - static_cast<unsigned>(b / 3);
      const std::uint32_t bwid = pw >> level;
      const std::uint32_t bhei = ph >> level;
      const std::size_t first = b % 3 == 0   ? bwid
                                : b % 3 == 1 ? (std::size_t{pw} << (level - 1))
                                             : (std::size_t{pw} << (level - 1)) + bwid;
      const auto& band = wanted.bands[b];
      for (std::uint32_t y = 0; y < bhei; ++y) {
        for (std::uint32_t x = 0; x < bwid; ++x) {
          const std::int64_t k = band.constant ? band.constant_value : band.levels[y * bwid + x];
          if (plane[first + y * (std::size_t{pw} << level) + x] != low16(k * band.quantiser)) {
            std::abort();
          }
        }
      }
    }
    if (got->row_flags[p] !=
        std::vector<std::uint8_t>(wanted.row_flags.begin(), wanted.row_flags.end())) {
      std::abort();
    }
  }
  return 0;
}

namespace gr2_texture_roundtrip_seeds {
// Size, alpha and coding settings (8 bytes), then levels the coder cycles over.
void fill(kelvanor::fuzz::Seeds& seeds) {
  const kelvanor::fuzz::Bytes heads[] = {{20, 20, 0, 1, 0, 3, 5, 0x21},
                                         {47, 31, 1, 9, 2, 7, 39, 0xF3},
                                         {79, 16, 0x41, 4, 4, 0, 0, 0x0F}};
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    auto input = heads[i];
    for (std::size_t k = 0; k < 96; ++k) input.push_back(static_cast<std::uint8_t>(k * 29 + i));
    seeds.input(std::to_string(i), std::move(input));
  }
}
}  // namespace gr2_texture_roundtrip_seeds
KELVANOR_FUZZ_SEEDS(gr2_texture_roundtrip_seeds::fill)
