// Draws arbitrary text bytes as graffiti over a fixed letter sheet (every
// cell opaque, plus a cell row past the sheet's end for the digits).

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/graffiti.hpp>

#include <cstddef>
#include <cstdint>

namespace {

kelvanor::renderer::RgbaImage sheet() {
  // 8 cells wide, 7 rows high: the digits' last cells lie past the bottom.
  kelvanor::renderer::RgbaImage s{256, 224, std::vector<std::uint8_t>(256 * 224 * 4)};
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    s.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? (i / 4) % 2 * 255 : i * 7);
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto letters = sheet();
  const auto picture = kelvanor::renderer::graffiti::compose(letters, {data, size});
  if (picture.pixels.size() != std::size_t{384} * 384 * 4) __builtin_trap();
  return 0;
}

namespace graffiti_compose_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("words", "HELLO 123");
  seeds.text("lines", "AB\nCD 0");
}
}  // namespace graffiti_compose_seeds
KELVANOR_FUZZ_SEEDS(graffiti_compose_seeds::fill)
