// Feeds arbitrary bytes, as a server-sent text (item descriptions, chat, NPC
// lines), through the colour-code parser, word wrap and glyph quads.
#include <kelvanor/ui_core/draw.hpp>

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace draw = kelvanor::ui_core::draw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const float max_width = static_cast<float>(data[0]);
  const bool break_anywhere = (data[1] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  kelvanor::test_support::FakeFontAtlas atlas;
  atlas.scale_value = 1.0F + static_cast<float>(data[1] >> 1) / 32.0F;
  const kelvanor::ui_core::Color white = {1, 1, 1, 1};

  const auto spans = draw::parse_color_codes(text, white);
  std::string joined;
  for (const auto& span : spans) {
    if (span.text.empty()) std::abort();
    joined.append(span.text);
  }
  if (joined != draw::strip_color_codes(text)) std::abort();

  const draw::MeasureFn measure = [&](std::string_view s) { return atlas.measure_text(s); };
  const auto lines = draw::colored_word_wrap(text, max_width, measure, break_anywhere);
  if (lines.empty()) std::abort();
  for (const auto& line : lines) {
    if (line.find('\n') != std::string::npos) std::abort();
    (void)draw::colored_text_vertices(line, 0, 0, white, atlas);
  }
  const auto clipped = draw::text_vertices_clipped(text, 3, 20, white, atlas, 10, max_width);
  if (clipped.vertices.size() % 4 != 0) std::abort();
  draw::TextOutline outline{{{-1, 0}, {1, 0}}, {0, 0, 0, 1}, 2, 1.0F};
  std::vector<kelvanor::ui_core::UiDrawCall> calls;
  draw::push_outlined_text(text, 0, 20, white, outline, atlas, calls);
  return 0;
}

namespace text_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("colours", "\x40\x03^ff0000Red^000000 and plain words that wrap around");
  seeds.text("lines", "\x10\x00first line\nsecond ^00ff00green^ffffff line");
  seeds.text("korean", "\x20\x01\xEA\xB0\x80\xEA\xB0\x82 ^0000ffblue");
  for (const char* token : {"^", "^ff0000", "^000000", "\n", " "})
    seeds.token(std::string_view(token));
}
}  // namespace text_seeds
KELVANOR_FUZZ_SEEDS(text_seeds::fill)
