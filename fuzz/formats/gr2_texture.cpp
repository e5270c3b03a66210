// Skinned-model texture decoding. The first three bytes choose the size
// (kept small so each run stays fast), the encoding and whether the texture
// has alpha; the rest is the texture's pixel data.
#include <kelvanor/formats/gr2/texture_codec.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::int32_t width = 1 + data[0] + ((data[2] & 0x01) << 8);
  const std::int32_t height = 1 + data[1] + ((data[2] & 0x02) << 7);
  const std::int32_t encoding = (data[2] & 0x04) ? 1 : (data[2] & 0x08) ? 3 + (data[2] >> 6) : 3;
  const std::array<std::uint32_t, 4> bits = {8, 8, 8, (data[2] & 0x10) ? 8U : 0U};
  const std::int32_t bytes_per_pixel = (data[2] & 0x20) ? 3 : 4;
  const std::span<const std::uint8_t> pixels(data + 3, size - 3);
  auto rgba = kelvanor::formats::gr2::texture_to_rgba(width, height, encoding, bytes_per_pixel,
                                                      bits, pixels);
  if (rgba && rgba->size() != static_cast<std::size_t>(width) * height * 4) __builtin_trap();
  return 0;
}

namespace gr2_texture_seeds {
// Width and height less one, the encoding flags, then pixels enough for them.
kelvanor::fuzz::Bytes texture(std::uint8_t w, std::uint8_t h, std::uint8_t flags, std::size_t bpp) {
  kelvanor::fuzz::Bytes out = {w, h, flags};
  for (std::size_t i = 0; i < (w + 1U) * (h + 1U) * bpp; ++i)
    out.push_back(static_cast<std::uint8_t>(i * 37));
  return out;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("raw-rgba", texture(7, 3, 0x14, 4));
  seeds.input("raw-rgb", texture(3, 3, 0x24, 3));
  seeds.input("coded", texture(15, 15, 0x00, 4));
  seeds.input("coded-alpha", texture(31, 15, 0x10, 4));
  seeds.input("other-encoding", texture(3, 3, 0x48, 4));
}
}  // namespace gr2_texture_seeds
KELVANOR_FUZZ_SEEDS(gr2_texture_seeds::fill)
