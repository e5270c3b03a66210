// Decoding a 512 × 512 coded skinned-model texture.
//
// Without an encoder at hand, each plane's chunk is random bytes: the codec
// reads them as a valid (if noisy) stream, so band decoding, synthesis and
// colour conversion all run in full. Seeds whose random parameters happen to
// build an unusable model are skipped when the input is made.
#include <kelvanor/formats/gr2/texture_codec.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace gr2 = kelvanor::formats::gr2;

constexpr std::int32_t kSize = 512;
constexpr std::array<std::uint32_t, 4> kBits = {8, 8, 8, 0};

std::vector<std::uint8_t> random_texture(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> data(4, 0);
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (int plane = 0; plane < 3; ++plane) {
    const std::uint32_t len_a = 96 << 10;
    const std::uint32_t len_b = 64 << 10;
    put32(len_a);
    put32(len_b);
    for (std::uint32_t i = 0; i < len_a + len_b; ++i)
      data.push_back(static_cast<std::uint8_t>(rng()));
  }
  return data;
}

std::vector<std::uint8_t> decodable_texture() {
  for (std::uint32_t seed = 1; seed < 200; ++seed) {
    auto data = random_texture(seed);
    if (gr2::texture_to_rgba(kSize, kSize, 3, 4, kBits, data)) return data;
  }
  return {};
}

void BM_CodedTexture512(benchmark::State& state) {
  const auto data = decodable_texture();
  if (data.empty()) {
    state.SkipWithError("no decodable input");
    return;
  }
  for (auto _ : state) {
    auto rgba = gr2::texture_to_rgba(kSize, kSize, 3, 4, kBits, data);
    benchmark::DoNotOptimize(rgba);
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_CodedTexture512)->Unit(benchmark::kMillisecond);

// The second half alone: four levels of synthesis of three planes, colour
// conversion.
void BM_Synthesis512(benchmark::State& state) {
  std::mt19937 rng(5);
  gr2::bink::DecodedPlanes source;
  source.pw = kSize;
  source.ph = kSize;
  for (int p = 0; p < 3; ++p) {
    std::vector<std::int16_t> plane(kSize * kSize);
    for (auto& s : plane) s = static_cast<std::int16_t>(static_cast<int>(rng() % 512) - 256);
    source.planes.push_back(std::move(plane));
    source.row_flags.emplace_back(kSize, 1);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto planes = source;
    state.ResumeTiming();
    auto rgba = gr2::bink::synthesize(planes, kSize, kSize);
    benchmark::DoNotOptimize(rgba);
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_Synthesis512)->Unit(benchmark::kMillisecond);

}  // namespace
