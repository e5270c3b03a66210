// Feeds the guild emblem decoder with arbitrary server bytes: zlib data or
// not, BMP or not. No GL is touched.

#include <kelvanor/renderer/texture.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = kelvanor::renderer::texture::decode_emblem({data, size});
  if (image && image->pixels.size() != std::size_t{image->width} * image->height * 4) {
    __builtin_trap();
  }
  return 0;
}
