// A font atlas for the toolkit's tests: every glyph has the same advance,
// size and offset, the space (and its bold form) has no ink, and characters
// outside the known ranges fall back to "?". Each glyph's texture rectangle
// is derived from its character, so tests can tell which glyph a quad shows.
// Test-only; not thread-safe.
#pragma once

#include <kelvanor/ui_core/font_atlas.hpp>

#include <string_view>

namespace kelvanor::test_support {

class FakeFontAtlas : public ui_core::FontAtlas {
 public:
  float advance = 8.0F;
  float glyph_width = 6.0F;
  float glyph_height = 10.0F;
  float offset_x = 1.0F;
  float offset_y = -9.0F;
  float line_height_value = 16.0F;
  float text_height_value = 14.0F;
  float ascent_value = 12.0F;
  float scale_value = 1.0F;

  // Printable ASCII, Latin-1 and Latin Extended-A, Hangul syllables and the
  // bold ASCII forms; U+FFFD and everything else is missing.
  static bool has_glyph(char32_t c) {
    return (c >= 32 && c <= 126) || (c >= 160 && c <= 383) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF020 && c <= 0xF07E);
  }

  // The texture rectangle of character c's glyph: a 1/32 square in a 16 × 16
  // grid chosen by the low byte of c.
  static float u_of(char32_t c) { return static_cast<float>(c % 16) / 16.0F; }
  static float v_of(char32_t c) { return static_cast<float>((c / 16) % 16) / 16.0F; }

  [[nodiscard]] ui_core::GlyphInfo glyph(char32_t c) const override {
    if (!has_glyph(c)) c = U'?';
    ui_core::GlyphInfo g;
    g.advance = advance;
    if (c == U' ' || c == 0xF020) return g;
    g.uv_min[0] = u_of(c);
    g.uv_min[1] = v_of(c);
    g.uv_max[0] = u_of(c) + 1.0F / 32.0F;
    g.uv_max[1] = v_of(c) + 1.0F / 32.0F;
    g.offset[0] = offset_x;
    g.offset[1] = offset_y;
    g.size[0] = glyph_width;
    g.size[1] = glyph_height;
    return g;
  }
  [[nodiscard]] float measure_text(std::string_view text) const override {
    return ui_core::font_atlas::measure_by_glyphs(*this, text);
  }
  [[nodiscard]] float line_height() const override { return line_height_value; }
  [[nodiscard]] float text_height() const override { return text_height_value; }
  [[nodiscard]] float ascent() const override { return ascent_value; }
  [[nodiscard]] float scale() const override { return scale_value; }
};

}  // namespace kelvanor::test_support
