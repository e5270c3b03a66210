// Feeds the guild emblem decoder with arbitrary server bytes: zlib data or
// not, BMP or not. No GL is touched.

#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/fuzz/image_seeds.hpp>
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

namespace decode_emblem_seeds {
// The emblem as it is and deflated, as servers send it.
void fill(kelvanor::fuzz::Seeds& seeds) {
  const auto bmp = kelvanor::fuzz::emblem_bmp();
  seeds.input("bmp", bmp);
  seeds.input("deflated", kelvanor::formats::zlib_compress(bmp));
  seeds.input("stb-bmp", kelvanor::fuzz::stb_image(kelvanor::fuzz::ImageKind::Bmp, 24, 24, 3));
  seeds.token("BM");
  seeds.token(kelvanor::fuzz::Bytes{0x78, 0x9C});
  seeds.le32(40);
}
}  // namespace decode_emblem_seeds
KELVANOR_FUZZ_SEEDS(decode_emblem_seeds::fill)
