// The interface font as one picture plus the placement of each character,
// read by the interface toolkit through `ui_core::FontAtlas` and sampled by
// the interface pass through the "font_atlas" bind group.
//
// Rasterising a font comes with the font atlas itself; until then an atlas
// has a one-texel transparent picture and places every character as a "?"
// without size or advance.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <string_view>

namespace kelvanor::renderer {

class FontAtlas : public ui_core::FontAtlas {
 public:
  // The atlas of the font compiled into the client at `font_size` logical
  // pixels, rasterised at `scale` physical pixels per logical pixel.
  [[nodiscard]] static FontAtlas from_embedded(float font_size, float scale);

  [[nodiscard]] ui_core::GlyphInfo glyph(char32_t c) const override;
  [[nodiscard]] float measure_text(std::string_view text) const override;
  [[nodiscard]] float line_height() const override { return line_height_; }
  [[nodiscard]] float text_height() const override { return font_size_; }
  [[nodiscard]] float ascent() const override { return ascent_; }
  [[nodiscard]] float scale() const override { return scale_; }

  // The atlas picture, uploaded by the renderer as "font_atlas".
  [[nodiscard]] const RgbaImage& image() const { return image_; }

 private:
  RgbaImage image_;
  float font_size_ = 0.0F;
  float scale_ = 1.0F;
  float line_height_ = 0.0F;
  float ascent_ = 0.0F;
};

}  // namespace kelvanor::renderer
