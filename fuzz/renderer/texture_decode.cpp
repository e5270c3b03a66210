// The image decoding step of texture loading: arbitrary bytes under a name
// whose extension the first input byte picks.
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
