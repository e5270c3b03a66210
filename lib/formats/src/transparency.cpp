#include <kelvanor/formats/transparency.hpp>

namespace kelvanor::formats {

void apply_magenta_transparency(std::span<std::uint8_t> pixels) {
  const std::size_t whole = pixels.size() / 4 * 4;
  for (std::size_t i = 0; i < whole; i += 4) {
    auto* p = pixels.data() + i;
    if (p[0] >= 248 && p[1] <= 7 && p[2] >= 248) {
      p[0] = p[1] = p[2] = p[3] = 0;
    }
  }
}

}  // namespace kelvanor::formats
