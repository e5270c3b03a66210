// The font interface the toolkit lays text out with: glyph placement,
// measurement and the vertical metrics. The renderer's atlas implements it;
// tests use a fixed-advance fake.
//
// Threads: main thread only.
// Failure: a character the atlas lacks is placed and measured as "?".
#pragma once

#include <kelvanor/ui_core/utf8.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::ui_core {

// Where one glyph lies in the atlas picture and how to place it.
struct GlyphInfo {
  float uv_min[2] = {0.0F, 0.0F};  // left, top, as fractions of the picture side
  float uv_max[2] = {0.0F, 0.0F};  // right, bottom
  float offset[2] = {0.0F, 0.0F};  // top-left from the pen on the baseline; y down
  float size[2] = {0.0F, 0.0F};    // logical pixels; 0 for a glyph without ink
  float advance = 0.0F;            // pen advance, logical pixels
};
static_assert(sizeof(GlyphInfo) == 9 * sizeof(float));

class FontAtlas {
 public:
  virtual ~FontAtlas() = default;
  // The glyph of `c`, else the glyph of "?".
  [[nodiscard]] virtual GlyphInfo glyph(char32_t c) const = 0;
  // Sum of the advances of the UTF-8 text's characters; 0 when empty.
  [[nodiscard]] virtual float measure_text(std::string_view text) const = 0;
  [[nodiscard]] virtual float line_height() const = 0;
  // Height of a text field's caret and selection boxes: the font size in
  // logical pixels (ascender minus descender of the rasterised face).
  [[nodiscard]] virtual float text_height() const = 0;
  [[nodiscard]] virtual float ascent() const = 0;
  // Physical pixels per logical pixel the atlas was rasterised at.
  [[nodiscard]] virtual float scale() const = 0;
};

namespace font_atlas {
// Printable ASCII maps to the private-use code point where the atlas keeps
// its bold glyph; every other character maps to itself.
[[nodiscard]] constexpr char32_t bold_char(char32_t c) {
  return (c >= 32 && c <= 126) ? c + 0xF000 : c;
}

// The sum of the glyph advances of a UTF-8 text, each character looked up
// with `glyph` (so a missing one counts as "?"); the measure every atlas
// gives as `measure_text`.
[[nodiscard]] inline float measure_by_glyphs(const FontAtlas& atlas, std::string_view text) {
  float width = 0.0F;
  utf8::for_each_char(text, [&](char32_t c) { width += atlas.glyph(c).advance; });
  return width;
}
}  // namespace font_atlas

// Size in pixels of a texture loaded into the renderer's texture cache.
struct TextureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
using TextureSizeLookup = std::function<std::optional<TextureSize>(const std::string& path)>;

}  // namespace kelvanor::ui_core
