#include <kelvanor/renderer/font_atlas.hpp>

namespace kelvanor::renderer {

FontAtlas FontAtlas::from_embedded(float font_size, float scale) {
  FontAtlas atlas;
  atlas.image_ = RgbaImage{1, 1, {0, 0, 0, 0}};
  atlas.font_size_ = font_size;
  atlas.scale_ = scale;
  atlas.line_height_ = font_size;
  atlas.ascent_ = font_size;
  return atlas;
}

ui_core::GlyphInfo FontAtlas::glyph(char32_t /*c*/) const { return {}; }

float FontAtlas::measure_text(std::string_view text) const {
  return ui_core::font_atlas::measure_by_glyphs(*this, text);
}

}  // namespace kelvanor::renderer
