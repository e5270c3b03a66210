// The atlas build with the Korean character set, as every start-up with an
// archive runs it (about 17,000 glyphs from the built-in CJK face).
#include <kelvanor/renderer/font_atlas.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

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

// The same atlas read back from the cache file a previous start wrote, as
// every later start with an archive does (hashing the font for the key is
// part of the start-up benchmark).
void BM_FontAtlasKoreanSetFromCache(benchmark::State& state) {
  namespace cache = kelvanor::renderer::font_atlas_cache;
  const auto chars = kelvanor::renderer::font_atlas::euc_kr_charset();
  const auto path = std::filesystem::temp_directory_path() /
                    ("kelvanor-bench-font-" + std::to_string(::getpid()) + ".cache");
  const auto key = cache::Key{1, 2};
  const auto build = [&]() -> tl::expected<FontAtlas, std::string> {
    return FontAtlas::from_embedded_cjk(15.0F, 1.0F, chars);
  };
  (void)cache::load_or_build(path, key, build);
  for (auto _ : state) {
    auto atlas = cache::load_or_build(path, key, build);
    benchmark::DoNotOptimize(atlas);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_FontAtlasKoreanSetFromCache)->Unit(benchmark::kMillisecond);

void BM_FontAtlasDefault(benchmark::State& state) {
  for (auto _ : state) {
    auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
    benchmark::DoNotOptimize(atlas);
  }
}
BENCHMARK(BM_FontAtlasDefault)->Unit(benchmark::kMillisecond);

}  // namespace
