// The mip chain of a world texture with alpha, as built once per load.
#include <kelvanor/renderer/texture.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::renderer::RgbaImage;

void BM_MipChain512WithAlpha(benchmark::State& state) {
  RgbaImage image{512, 512, std::vector<std::uint8_t>(512 * 512 * 4)};
  for (std::uint32_t y = 0; y < 512; ++y) {
    for (std::uint32_t x = 0; x < 512; ++x) {
      auto* p = &image.pixels[(y * 512 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      // Leaves with cut-out holes: about half the texels pass the alpha cut.
      p[3] = ((x / 8 + y / 8) % 2 == 0) ? 255 : static_cast<std::uint8_t>((x * 7 + y * 3) % 200);
    }
  }
  for (auto _ : state) {
    auto levels = kelvanor::renderer::texture::build_mip_chain(image);
    benchmark::DoNotOptimize(levels);
  }
}
BENCHMARK(BM_MipChain512WithAlpha)->Unit(benchmark::kMillisecond);

}  // namespace
