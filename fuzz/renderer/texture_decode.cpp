// The image decoding step of texture loading: arbitrary bytes under a name
// whose extension the first input byte picks.
#include <kelvanor/fuzz/image_seeds.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr const char* kNames[] = {"a.tga", "a.bmp", "a.png", "a.jpg", "a"};
  const char* name = kNames[data[0] % 5];
  const auto decoded =
      kelvanor::renderer::texture::decode_image(std::span(data + 1, size - 1), name);
  if (decoded) {
    auto image = decoded->image;
    // The keying is the same for every pixel; a few bytes of run-length data
    // can claim millions of pixels, and walking them all only slows the run.
    if (std::size_t{image.width} * image.height <= 256U * 256U) {
      kelvanor::renderer::texture::key_effect_texture(image, decoded->opaque_source);
    }
    if (image.width <= 64 && image.height <= 64) {
      (void)kelvanor::renderer::texture::build_mip_chain(image);
    }
  }
  return 0;
}

namespace texture_decode_seeds {
// The first byte names the file's extension: 0 tga, 1 bmp, 2 png, 3 jpg.
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::fuzz::ImageKind;
  using kelvanor::fuzz::prefixed;
  using kelvanor::fuzz::stb_image;
  seeds.input("tga", prefixed({0}, stb_image(ImageKind::Tga, 8, 4, 4)));
  seeds.input("tga-rgb", prefixed({0}, stb_image(ImageKind::Tga, 5, 3, 3)));
  seeds.input("bmp", prefixed({1}, stb_image(ImageKind::Bmp, 6, 6, 3)));
  seeds.input("emblem", prefixed({1}, kelvanor::fuzz::emblem_bmp()));
  seeds.input("png", prefixed({2}, stb_image(ImageKind::Png, 8, 8, 4)));
  seeds.input("jpg", prefixed({3}, stb_image(ImageKind::Jpeg, 16, 8, 3)));
  for (const char* token : {"BM", "\x89PNG\r\n\x1A\n", "IHDR", "IDAT", "IEND", "\xFF\xD8\xFF"}) {
    seeds.token(std::string_view(token));
  }
}
}  // namespace texture_decode_seeds
KELVANOR_FUZZ_SEEDS(texture_decode_seeds::fill)
