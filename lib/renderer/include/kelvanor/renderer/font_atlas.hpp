// The interface font: one square picture holding a rasterised glyph for
// every character the interface can show, and where each glyph lies in it.
// The picture has one byte a texel (`GlyphPicture`): its texels are white
// with an alpha or transparent black, as an RGBA picture of them would be,
// in a quarter of the memory.
// The toolkit lays text out through the `ui_core::FontAtlas` interface; the
// interface pass draws glyph quads from the picture. Printable ASCII also
// has a bold glyph, kept under `font_atlas::bold_char` of the character.
//
// Threads: building is self-contained (any thread); a built atlas is
// immutable and read on the main thread.
// Failure: font data that does not parse is "invalid font data"; the fonts
// built into the program always parse. A character the atlas lacks, or one
// left out because the picture was full, is placed and measured as "?".
#pragma once

#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvanor::renderer {

class FontAtlas final : public ui_core::FontAtlas {
 public:
  // The largest picture side (64 MiB of texels); glyphs beyond it are left
  // out.
  static constexpr std::uint32_t kMaxSide = 8192;

  // Rasterises printable ASCII, the Latin-1 and Latin Extended-A characters
  // the font has, then `extra` in order (control characters and repeats
  // skipped), at `font_size` logical pixels for `scale` physical pixels per
  // logical pixel; then the bold ASCII of the built-in bold face.
  [[nodiscard]] static tl::expected<FontAtlas, std::string> build_with_extra_chars(
      std::span<const std::uint8_t> font_data, float font_size, float scale,
      std::span<const char32_t> extra);
  // From the built-in Noto Sans Regular.
  [[nodiscard]] static FontAtlas from_embedded(float font_size, float scale);
  // From the Korean face of the built-in Noto Sans CJK.
  [[nodiscard]] static FontAtlas from_embedded_cjk(float font_size, float scale,
                                                   std::span<const char32_t> extra);

  // An atlas put back together from the parts of one built before (a
  // cached atlas).
  [[nodiscard]] static FontAtlas from_parts(GlyphPicture picture,
                                            std::unordered_map<char32_t, ui_core::GlyphInfo> glyphs,
                                            float line_height, float ascent, float font_size,
                                            float scale);

  [[nodiscard]] ui_core::GlyphInfo glyph(char32_t c) const override;
  [[nodiscard]] float measure_text(std::string_view text) const override;
  [[nodiscard]] float line_height() const override { return line_height_; }
  [[nodiscard]] float text_height() const override { return font_size_; }
  [[nodiscard]] float ascent() const override { return ascent_; }
  [[nodiscard]] float scale() const override { return scale_; }

  // The picture: S × S texels, S a power of two of at least 64; empty once
  // taken.
  [[nodiscard]] const GlyphPicture& picture() const { return picture_; }
  // The picture, leaving the atlas its glyphs and metrics alone: once it is
  // on the GPU, text is laid out without it.
  [[nodiscard]] GlyphPicture take_picture();
  [[nodiscard]] const std::unordered_map<char32_t, ui_core::GlyphInfo>& glyphs() const {
    return glyphs_;
  }
  // Whether the atlas has a glyph of its own for `c` (not the "?" stand-in).
  [[nodiscard]] bool contains(char32_t c) const { return glyphs_.contains(c); }

 private:
  // Builds from face `face_index` of the data (a font collection holds
  // several faces).
  static tl::expected<FontAtlas, std::string> build_face(std::span<const std::uint8_t> font_data,
                                                         long face_index, float font_size,
                                                         float scale,
                                                         std::span<const char32_t> extra);
  // A built-in font that failed after all: logged, and an empty atlas.
  static FontAtlas or_empty(tl::expected<FontAtlas, std::string> built, float font_size,
                            float scale);

  GlyphPicture picture_;
  std::unordered_map<char32_t, ui_core::GlyphInfo> glyphs_;
  float line_height_ = 0.0F;
  float ascent_ = 0.0F;
  float scale_ = 1.0F;
  float font_size_ = 0.0F;
};

namespace font_atlas {

using ui_core::font_atlas::bold_char;

// Characters beyond Latin that the interface's own texts use (the em dash of
// window titles such as "Merovance — Entrar"): every built-in and archive
// atlas lists them, so they are never drawn as "?".
inline constexpr std::array<char32_t, 1> interface_chars{U'\u2014'};

// Every character the EUC-KR (code page 949) double-byte range decodes to:
// leads 0x81..0xFE, trails 0x41..0xFE, each valid single character above
// U+009F once, in order of first appearance (Hangul, Hanja and symbols).
[[nodiscard]] std::vector<char32_t> euc_kr_charset();

}  // namespace font_atlas
}  // namespace kelvanor::renderer
