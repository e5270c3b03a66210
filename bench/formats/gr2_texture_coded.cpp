// Decoding a 512 × 512 coded skinned-model texture made by the test-side
// encoder: coefficient planes shaped like a wavelet coder's output (sparse
// fine levels, denser coarse ones), so the band decoder spends its time on
// runs, zero runs and magnitudes the way real textures make it.
#include <kelvanor/formats/gr2/texture_codec.hpp>
#include <kelvanor/test_support/gr2_texture_encoder.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace gr2 = kelvanor::formats::gr2;
namespace enc = kelvanor::test_support::gr2;

constexpr std::int32_t kSize = 512;

std::vector<std::uint8_t> coded_texture(bool alpha, double density) {
  std::mt19937 rng(2024);
  std::vector<enc::PlaneContent> planes;
  for (int p = 0; p < (alpha ? 4 : 3); ++p) {
    // Luma carries more detail than the colour differences and alpha.
    planes.push_back(enc::random_plane_content(kSize, kSize, rng, p == 0 ? density : density / 3,
                                               p == 0 ? 8 : 4));
  }
  return enc::encode_texture(planes, kSize, kSize);
}

void BM_CodedTexture512Encoded(benchmark::State& state) {
  const bool alpha = state.range(0) != 0;
  const double density = static_cast<double>(state.range(1)) / 100.0;
  const auto data = coded_texture(alpha, density);
  const std::array<std::uint32_t, 4> bits = {8, 8, 8, alpha ? 8U : 0U};
  for (auto _ : state) {
    auto rgba = gr2::texture_to_rgba(kSize, kSize, 3, 4, bits, data);
    if (!rgba) {
      state.SkipWithError(rgba.error().debug().c_str());
      return;
    }
    benchmark::DoNotOptimize(rgba->data());
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
  state.counters["coded_bytes"] = static_cast<double>(data.size());
}
// {alpha, percentage of non-zero fine coefficients}
BENCHMARK(BM_CodedTexture512Encoded)
    ->Args({0, 10})
    ->Args({0, 30})
    ->Args({1, 30})
    ->Unit(benchmark::kMillisecond);

// The first half alone: bands and row flags of every plane.
void BM_TextureBands512(benchmark::State& state) {
  const auto data = coded_texture(false, 0.3);
  for (auto _ : state) {
    auto planes = gr2::bink::decode_planes(data, kSize, kSize, false);
    if (!planes) {
      state.SkipWithError(planes.error().debug().c_str());
      return;
    }
    benchmark::DoNotOptimize(planes->planes.data());
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_TextureBands512)->Unit(benchmark::kMillisecond);

}  // namespace
