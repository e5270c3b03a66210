// Skinned-model texture decoding. The first three bytes choose the size
// (kept small so each run stays fast), the encoding and whether the texture
// has alpha; the rest is the texture's pixel data.
#include <kelvanor/formats/gr2/texture_codec.hpp>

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
