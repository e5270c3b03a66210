// Interface text is rebuilt every frame: the glyph quads of a long coloured
// text should take well under 0.1 ms, its coloured word wrap under 0.3 ms.
#include <kelvanor/ui_core/draw.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace draw = kelvanor::ui_core::draw;

// About 2,000 characters of words, with a colour code every few words.
std::string coloured_text() {
  const char* words[] = {"espada",
                         "de",
                         "ferro",
                         "^FF0000+10",
                         "ataque",
                         "^00FF00verde",
                         "a\xC3\xA7\xC3\xA3o",
                         "item",
                         "^0000FFraro",
                         "comum"};
  std::string text;
  std::size_t i = 0;
  while (text.size() < 2000) {
    text += words[i++ % std::size(words)];
    text += ' ';
  }
  return text;
}

void ColouredGlyphQuads(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas atlas;
  const auto text = coloured_text();
  for (auto _ : state) {
    auto mesh = draw::colored_text_vertices(text, 0, 20, {1, 1, 1, 1}, atlas);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}
BENCHMARK(ColouredGlyphQuads)->Unit(benchmark::kMicrosecond);

void ColouredWordWrap(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas atlas;
  const draw::MeasureFn measure = [&](std::string_view s) { return atlas.measure_text(s); };
  const auto text = coloured_text();
  for (auto _ : state) {
    auto lines = draw::colored_word_wrap(text, 300, measure, false);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(ColouredWordWrap)->Unit(benchmark::kMicrosecond);

}  // namespace
