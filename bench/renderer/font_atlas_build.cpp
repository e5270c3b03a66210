// The atlas build with the Korean character set, as every start-up with an
// archive runs it (about 17,000 glyphs from the built-in CJK face).
#include <kelvanor/renderer/font_atlas.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::renderer::FontAtlas;

void BM_FontAtlasKoreanSet(benchmark::State& state) {
  const auto chars = kelvanor::renderer::font_atlas::euc_kr_charset();
  for (auto _ : state) {
    auto atlas = FontAtlas::from_embedded_cjk(15.0F, 1.0F, chars);
    benchmark::DoNotOptimize(atlas);
  }
}
BENCHMARK(BM_FontAtlasKoreanSet)->Unit(benchmark::kMillisecond);

void BM_FontAtlasDefault(benchmark::State& state) {
  for (auto _ : state) {
    auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
    benchmark::DoNotOptimize(atlas);
  }
}
BENCHMARK(BM_FontAtlasDefault)->Unit(benchmark::kMillisecond);

}  // namespace
