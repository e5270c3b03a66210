// Archive fonts are outside bytes: an atlas built from arbitrary data at a
// small size, ASCII only, then measured.
#include <kelvanor/renderer/font_atlas.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto atlas =
      kelvanor::renderer::FontAtlas::build_with_extra_chars(std::span(data, size), 8.0F, 1.0F, {});
  if (atlas) (void)atlas->measure_text("Kelvanor ?");
  return 0;
}
