#include <kelvanor/renderer/font_atlas.hpp>

#include "embedded_fonts.hpp"
#include "font_atlas_layout.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace kelvanor::renderer::font_atlas_test {
namespace {

using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::GlyphPicture;
using kelvanor::ui_core::GlyphInfo;
namespace embedded_fonts = kelvanor::renderer::embedded_fonts;
namespace layout = kelvanor::renderer::font_atlas_layout;
namespace font_atlas = kelvanor::renderer::font_atlas;

// The metrics FreeType reports for a face, read here without the atlas code.
struct FaceMetrics {
  double ascender = 0;
  double descender = 0;
  double height = 0;
  std::string family;
  // Unscaled horizontal advance of a character, font units.
  std::vector<double> advances;  // indexed by ASCII code
};

FaceMetrics read_face(std::span<const std::uint8_t> data, long index) {
  FaceMetrics m;
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  EXPECT_EQ(
      FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), index, &face), 0);
  if (face != nullptr) {
    m.ascender = face->ascender;
    m.descender = face->descender;
    m.height = face->height;
    m.family = face->family_name != nullptr ? face->family_name : "";
    m.advances.resize(128);
    for (int c = 32; c < 127; ++c) {
      FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE);
      m.advances[static_cast<std::size_t>(c)] =
          static_cast<double>(face->glyph->metrics.horiAdvance);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return m;
}

// Every glyph rectangle inside the picture, no two sharing a texel, and no
// coverage outside them (so no raster was left without its entry).
void expect_sound_picture(const FontAtlas& atlas) {
  const auto& picture = atlas.picture();
  const std::uint32_t s = picture.side;
  ASSERT_EQ(picture.texels.size(), std::size_t{s} * s);
  ASSERT_GE(s, 64U);
  ASSERT_EQ(s & (s - 1), 0U) << "side is a power of two";
  std::vector<bool> owned(static_cast<std::size_t>(s) * s, false);
  for (const auto& [c, g] : atlas.glyphs()) {
    if (g.size[0] <= 0.0F || g.size[1] <= 0.0F) continue;
    const auto x0 = static_cast<std::uint32_t>(std::lround(g.uv_min[0] * static_cast<float>(s)));
    const auto y0 = static_cast<std::uint32_t>(std::lround(g.uv_min[1] * static_cast<float>(s)));
    const auto x1 = static_cast<std::uint32_t>(std::lround(g.uv_max[0] * static_cast<float>(s)));
    const auto y1 = static_cast<std::uint32_t>(std::lround(g.uv_max[1] * static_cast<float>(s)));
    ASSERT_LE(x1, s) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    ASSERT_LE(y1, s) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    for (std::uint32_t y = y0; y < y1; ++y) {
      for (std::uint32_t x = x0; x < x1; ++x) {
        ASSERT_FALSE(owned[y * s + x])
            << "overlap at U+" << std::hex << static_cast<std::uint32_t>(c);
        owned[y * s + x] = true;
      }
    }
  }
  std::size_t stray = 0;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (!owned[i] && picture.texels[i] != 0) ++stray;
  }
  EXPECT_EQ(stray, 0U) << "texels drawn outside every glyph rectangle";
  // The used rows end with an empty row below the lowest glyph; nothing
  // lies below them.
  const std::size_t used = picture.used_rows;
  ASSERT_LE(used, s);
  ASSERT_GE(used, 2U);
  const auto row_is_empty = [&](std::size_t y) {
    return std::all_of(picture.texels.begin() + static_cast<std::ptrdiff_t>(y * s),
                       picture.texels.begin() + static_cast<std::ptrdiff_t>((y + 1) * s),
                       [](std::uint8_t t) { return t == 0; });
  };
  EXPECT_FALSE(row_is_empty(used - 2));
  if (used < s) {
    EXPECT_TRUE(row_is_empty(used - 1));
  }
  EXPECT_TRUE(std::all_of(picture.texels.begin() + static_cast<std::ptrdiff_t>(used * s),
                          picture.texels.end(), [](std::uint8_t t) { return t == 0; }));
}

TEST(FontAtlas, EmbeddedFontsParseAndTheCollectionFaceIsKorean) {
  EXPECT_EQ(read_face(embedded_fonts::regular(), 0).family, "Noto Sans");
  EXPECT_EQ(read_face(embedded_fonts::bold(), 0).family, "Noto Sans");
  EXPECT_EQ(read_face(embedded_fonts::cjk_collection(), embedded_fonts::kCjkKoreanFace).family,
            "Noto Sans CJK KR");
  EXPECT_TRUE(
      FontAtlas::build_with_extra_chars(embedded_fonts::regular(), 15.0F, 1.0F, {}).has_value());
  const char32_t ga = U'가';
  const auto cjk = FontAtlas::from_embedded_cjk(15.0F, 1.0F, std::span(&ga, 1));
  EXPECT_TRUE(cjk.contains(U'가'));
  EXPECT_GT(cjk.glyph(U'가').size[0], 0.0F);
}

TEST(FontAtlas, MetricsFollowTheFontAtItsSizeAndScale) {
  const auto m = read_face(embedded_fonts::regular(), 0);
  const auto bold = read_face(embedded_fonts::bold(), 0);
  for (const float scale : {1.0F, 1.5F, 2.0F}) {
    SCOPED_TRACE(scale);
    const auto atlas = FontAtlas::from_embedded(15.0F, scale);
    const double px = 15.0 * scale;
    const double k = px / (m.ascender - m.descender);
    const double gap = m.height - (m.ascender - m.descender);
    EXPECT_NEAR(atlas.line_height(), (px + gap * k) / scale, 1e-4);
    EXPECT_NEAR(atlas.ascent(), m.ascender * k / scale, 1e-4);
    EXPECT_FLOAT_EQ(atlas.text_height(), 15.0F);
    EXPECT_FLOAT_EQ(atlas.scale(), scale);
    EXPECT_NEAR(atlas.glyph(U'W').advance, m.advances['W'] * k / scale, 1e-4);
    const double kb = px / (bold.ascender - bold.descender);
    EXPECT_NEAR(atlas.glyph(font_atlas::bold_char(U'W')).advance, bold.advances['W'] * kb / scale,
                1e-4);
  }
}

TEST(FontAtlas, PictureHoldsEveryGlyphApartWithCoverageOnlyInside) {
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  expect_sound_picture(atlas);
  // Printable ASCII, regular and bold, is always there.
  for (char32_t c = 32; c <= 126; ++c) {
    EXPECT_TRUE(atlas.contains(c));
    EXPECT_TRUE(atlas.contains(font_atlas::bold_char(c)));
  }
  // Glyph texels are white; a glyph has some coverage.
  const auto g = atlas.glyph(U'M');
  const auto s = atlas.picture().side;
  const auto x = static_cast<std::uint32_t>(std::lround(g.uv_min[0] * static_cast<float>(s)));
  const auto y = static_cast<std::uint32_t>(std::lround(g.uv_min[1] * static_cast<float>(s)));
  const auto w = static_cast<std::uint32_t>(std::lround(g.size[0]));
  const auto h = static_cast<std::uint32_t>(std::lround(g.size[1]));
  int max_alpha = 0;
  for (std::uint32_t j = 0; j < h; ++j) {
    for (std::uint32_t i = 0; i < w; ++i) {
      const auto t = GlyphPicture::rgba(atlas.picture().texels[(y + j) * s + x + i]);
      EXPECT_EQ(t[0], 255);
      max_alpha = std::max<int>(max_alpha, t[3]);
    }
  }
  EXPECT_GT(max_alpha, 200);
  // The capital sits on the baseline: its box ends there.
  EXPECT_NEAR(g.offset[1] + g.size[1], 0.0F, 1.0F);
  EXPECT_LT(g.offset[1], 0.0F);
}

TEST(FontAtlas, MeasuresAndFallsBackToQuestionMark) {
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  EXPECT_EQ(atlas.measure_text(""), 0.0F);
  EXPECT_FALSE(atlas.contains(U'€'));
  EXPECT_EQ(atlas.measure_text("€"), atlas.glyph(U'?').advance);
  EXPECT_EQ(atlas.glyph(U'€').uv_min[0], atlas.glyph(U'?').uv_min[0]);
  EXPECT_FLOAT_EQ(atlas.measure_text("Ab c"),
                  atlas.glyph(U'A').advance + atlas.glyph(U'b').advance +
                      atlas.glyph(U' ').advance + atlas.glyph(U'c').advance);
  // Latin the font has is listed without asking.
  EXPECT_TRUE(atlas.contains(U'é'));
  EXPECT_TRUE(atlas.contains(U'ſ'));  // U+017F, the last of Latin Extended-A
}

TEST(FontAtlas, InterfaceDashIsItsOwnGlyph) {
  // Window titles write "Merovance — Entrar": the dash must not fall back to "?".
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  EXPECT_TRUE(atlas.contains(U'\u2014'));
  const auto dash = atlas.glyph(U'\u2014');
  const auto question = atlas.glyph(U'?');
  EXPECT_FALSE(dash.uv_min[0] == question.uv_min[0] && dash.uv_min[1] == question.uv_min[1]);
  EXPECT_GT(dash.size[0], atlas.glyph(U'-').size[0]);
}

TEST(FontAtlas, BoldSlotsAndTheSpace) {
  EXPECT_EQ(font_atlas::bold_char(U'A'), U'\xF041');
  EXPECT_EQ(font_atlas::bold_char(U'가'), U'가');
  EXPECT_EQ(font_atlas::bold_char(U' '), U'\xF020');
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  const auto space = atlas.glyph(U'\xF020');
  EXPECT_TRUE(atlas.contains(U'\xF020'));
  EXPECT_EQ(space.size[0], 0.0F);
  EXPECT_EQ(space.size[1], 0.0F);
  EXPECT_EQ(space.uv_max[0], 0.0F);
  EXPECT_GT(space.advance, 0.0F);
  // Bold glyphs come from the bold face: wider strokes, other pixels.
  EXPECT_GT(atlas.glyph(U'\xF04D').advance, atlas.glyph(U'M').advance);
}

TEST(FontAtlas, ExtraCharactersSkipControlsAndRepeats) {
  const std::vector<char32_t> extra{10, 150, U'가', U'가', U'A', 0xD800, 0x110000, U'각'};
  const auto atlas = FontAtlas::from_embedded_cjk(15.0F, 1.0F, extra);
  EXPECT_FALSE(atlas.contains(10));
  EXPECT_FALSE(atlas.contains(150));
  EXPECT_FALSE(atlas.contains(0xD800));
  EXPECT_TRUE(atlas.contains(U'가'));
  EXPECT_TRUE(atlas.contains(U'각'));
  // A repeat rasterised twice would leave a raster outside every entry.
  expect_sound_picture(atlas);
}

TEST(FontAtlas, ScaleTwoHalvesEveryLength) {
  const auto atlas = FontAtlas::from_embedded(15.0F, 2.0F);
  const auto one = FontAtlas::from_embedded(15.0F, 1.0F);
  const auto s = static_cast<float>(atlas.picture().side);
  for (const auto& [c, g] : atlas.glyphs()) {
    EXPECT_FLOAT_EQ(g.size[0] * 2.0F, (g.uv_max[0] - g.uv_min[0]) * s);
    EXPECT_FLOAT_EQ(g.size[1] * 2.0F, (g.uv_max[1] - g.uv_min[1]) * s);
  }
  // Logical advances stay those of scale 1 (within rounding of the outline).
  EXPECT_NEAR(atlas.glyph(U'W').advance, one.glyph(U'W').advance, 1e-4);
  EXPECT_NEAR(atlas.glyph(U'W').size[1], one.glyph(U'W').size[1], 1.0F);
  EXPECT_NEAR(atlas.line_height(), one.line_height(), 1e-4);
  expect_sound_picture(atlas);
}

TEST(FontAtlas, RejectsDataThatIsNoFont) {
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  for (const auto& data : {garbage, std::vector<std::uint8_t>{}}) {
    const auto built = FontAtlas::build_with_extra_chars(data, 15.0F, 1.0F, {});
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error(), "invalid font data");
  }
  // Half a font is not a font either.
  const auto regular = embedded_fonts::regular();
  const auto cut =
      FontAtlas::build_with_extra_chars(regular.first(regular.size() / 50), 15.0F, 1.0F, {});
  EXPECT_FALSE(cut.has_value());
  EXPECT_FALSE(FontAtlas::build_with_extra_chars(regular, std::nanf(""), 1.0F, {}).has_value());
  EXPECT_FALSE(FontAtlas::build_with_extra_chars(regular, 15.0F, 0.0F, {}).has_value());
}

TEST(FontAtlasLayout, PictureSide) {
  using E = layout::Extent;
  struct Case {
    const char* name;
    std::vector<E> entries;
    std::uint64_t side;
  };
  const std::vector<Case> cases{
      {"nothing", {}, 64},
      {"only spaces", {{false, 0, 0}, {false, 0, 0}}, 64},
      // area 11 * 11 * 100 = 12100; sqrt(1.5 * 12100) = 134.7 -> 135 -> 256
      {"a hundred 10x10", std::vector<E>(100, {true, 10, 10}), 256},
      // area 9 * 9 = 81 -> side 12 -> 64
      {"one small", {{true, 8, 8}}, 64},
      // area 301 * 11 -> side 71 -> 128, but 128 < 301 + 1: the power above 301
      {"one very wide", {{true, 300, 10}}, 512},
      // w + 1 = 64 -> S must exceed 64
      {"exactly the side", {{true, 63, 1}}, 128},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout::picture_side(c.entries), c.side) << c.name;
  }
}

TEST(FontAtlasLayout, PacksRowsAndDropsEverythingAfterTheFirstMisfit) {
  using E = layout::Extent;
  using P = layout::Placement;
  // Side 16: rows of 7-wide glyphs (7 + 1 gap) two to a row.
  const std::vector<E> entries{{true, 7, 5}, {true, 7, 3}, {false, 0, 0}, {true, 7, 4},
                               {true, 7, 9}, {true, 2, 2}, {false, 0, 0}};
  const auto packed = layout::pack_rows(entries, 16);
  ASSERT_EQ(packed.size(), entries.size());
  EXPECT_EQ(packed[0].placement, P::Placed);
  EXPECT_EQ(packed[0].x, 0U);
  EXPECT_EQ(packed[1].placement, P::Placed);
  EXPECT_EQ(packed[1].x, 8U);
  EXPECT_EQ(packed[2].placement, P::NoOutline);
  // New row below the tallest of the first (5) plus the gap.
  EXPECT_EQ(packed[3].placement, P::Placed);
  EXPECT_EQ(packed[3].x, 0U);
  EXPECT_EQ(packed[3].y, 6U);
  // 6 + 9 + 1 = 16 fits; the next row would start at 6 + 9 + 1 = 16.
  EXPECT_EQ(packed[4].placement, P::Placed);
  EXPECT_EQ(packed[4].y, 6U);
  EXPECT_EQ(packed[5].placement, P::Dropped);
  EXPECT_EQ(packed[6].placement, P::Dropped);
}

TEST(FontAtlasLayout, CoverageEasing) {
  EXPECT_EQ(layout::coverage_to_alpha(0), 0);
  EXPECT_EQ(layout::coverage_to_alpha(255), 255);
  // c = 0.2: (0.4 - 0.04) * 255 = 91.8
  EXPECT_EQ(layout::coverage_to_alpha(51), 91);
  // c = 0.6: (1.2 - 0.36) * 255 = 214.2
  EXPECT_EQ(layout::coverage_to_alpha(153), 214);
  // The picture's byte for a clear texel inside a glyph is an alpha the
  // curve never gives (coverage 1 gives 1, coverage 2 gives 3).
  for (int c = 0; c < 256; ++c) {
    EXPECT_NE(layout::coverage_to_alpha(static_cast<std::uint8_t>(c)), GlyphPicture::kClearWhite)
        << c;
  }
}

// The mapping table's data file, read on its own: every mapped code point
// above U+009F, counted once.
std::size_t distinct_code_points_in_index() {
  std::ifstream in(KELVANOR_EUC_KR_INDEX);
  EXPECT_TRUE(in.good());
  std::set<std::uint32_t> seen;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string lead;
    words >> lead;
    std::string slot;
    while (words >> slot) {
      if (slot[0] == '-') continue;
      const auto plus = slot.find('+');
      const std::uint32_t first = std::stoul(slot.substr(0, plus), nullptr, 16);
      const std::uint32_t more = plus == std::string::npos ? 0 : std::stoul(slot.substr(plus + 1));
      for (std::uint32_t k = 0; k <= more; ++k) {
        if (first + k > 0x9F) seen.insert(first + k);
      }
    }
  }
  return seen.size();
}

TEST(FontAtlasCharset, KoreanSetIsEveryDecodedCharacterOnce) {
  const auto chars = font_atlas::euc_kr_charset();
  ASSERT_FALSE(chars.empty());
  EXPECT_EQ(chars.front(), U'\xAC02');  // bytes 81 41
  EXPECT_EQ(chars.size(), distinct_code_points_in_index());
  EXPECT_GT(chars.size(), 16000U);
  EXPECT_EQ(std::set<char32_t>(chars.begin(), chars.end()).size(), chars.size());
  EXPECT_NE(std::find(chars.begin(), chars.end(), U'가'), chars.end());
  for (const char32_t c : chars) EXPECT_GT(c, 0x9FU);
}

TEST(FontAtlasCharset, KoreanAtlasHoldsTheWholeSet) {
  const auto chars = font_atlas::euc_kr_charset();
  const auto atlas = FontAtlas::from_embedded_cjk(15.0F, 1.0F, chars);
  std::size_t missing = 0;
  for (const char32_t c : chars) missing += atlas.contains(c) ? 0 : 1;
  EXPECT_EQ(missing, 0U);
  EXPECT_FLOAT_EQ(atlas.measure_text("가나"),
                  atlas.glyph(U'가').advance + atlas.glyph(U'나').advance);
  expect_sound_picture(atlas);
}

// The texels of glyph `c`'s rectangle, row by row.
std::vector<std::uint8_t> glyph_texels(const FontAtlas& atlas, char32_t c) {
  const auto g = atlas.glyph(c);
  const auto s = atlas.picture().side;
  const auto x = static_cast<std::uint32_t>(std::lround(g.uv_min[0] * static_cast<float>(s)));
  const auto y = static_cast<std::uint32_t>(std::lround(g.uv_min[1] * static_cast<float>(s)));
  const auto w = static_cast<std::uint32_t>(std::lround(g.size[0]));
  const auto h = static_cast<std::uint32_t>(std::lround(g.size[1]));
  std::vector<std::uint8_t> texels;
  for (std::uint32_t j = 0; j < h; ++j) {
    const auto* row = &atlas.picture().texels[(y + j) * s + x];
    texels.insert(texels.end(), row, row + w);
  }
  return texels;
}

// The whole set is loaded and drawn by several workers; each glyph must come
// out exactly as it does in an atlas of its own, whichever worker had it.
TEST(FontAtlasCharset, GlyphsOfTheWholeSetDrawAsTheyDoAlone) {
  const auto chars = font_atlas::euc_kr_charset();
  const auto whole = FontAtlas::from_embedded_cjk(15.0F, 1.0F, chars);
  for (const char32_t c :
       {chars.front(), chars[chars.size() / 3], chars[chars.size() / 2], chars.back()}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c));
    const auto alone = FontAtlas::from_embedded_cjk(15.0F, 1.0F, std::span(&c, 1));
    EXPECT_FLOAT_EQ(whole.glyph(c).advance, alone.glyph(c).advance);
    EXPECT_FLOAT_EQ(whole.glyph(c).offset[1], alone.glyph(c).offset[1]);
    EXPECT_EQ(glyph_texels(whole, c), glyph_texels(alone, c));
  }
  const char32_t bold_w = font_atlas::bold_char(U'W');
  const auto plain = FontAtlas::from_embedded_cjk(15.0F, 1.0F, {});
  EXPECT_EQ(glyph_texels(whole, bold_w), glyph_texels(plain, bold_w));
}

// At this size the coverage of the glyphs drawn while they are loaded
// outgrows what a build keeps: the last glyphs are loaded again to be drawn
// in place, and must be drawn all the same.
TEST(FontAtlas, GlyphsBeyondTheKeptCoverageAreDrawnToo) {
  const auto atlas = FontAtlas::from_embedded(800.0F, 1.0F);
  double drawn = 0.0;
  const GlyphInfo* last = nullptr;
  for (const auto& [c, g] : atlas.glyphs()) {
    if (g.size[0] <= 0.0F || g.size[1] <= 0.0F) continue;
    drawn += static_cast<double>(g.size[0]) * static_cast<double>(g.size[1]);
    // Rows fill top down and left to right: the last glyph placed.
    if (last == nullptr ||
        std::pair(g.uv_min[1], g.uv_min[0]) > std::pair(last->uv_min[1], last->uv_min[0])) {
      last = &g;
    }
  }
  ASSERT_GT(drawn, static_cast<double>(layout::kKeptCoverageBytes));
  ASSERT_NE(last, nullptr);
  for (const GlyphInfo* g : {&atlas.glyphs().at(U'W'), last}) {
    const auto s = static_cast<float>(atlas.picture().side);
    const auto x = static_cast<std::size_t>(std::lround(g->uv_min[0] * s));
    const auto y = static_cast<std::size_t>(std::lround(g->uv_min[1] * s));
    std::uint8_t most = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(g->size[1]); ++j) {
      const auto* row = &atlas.picture().texels[(y + j) * atlas.picture().side + x];
      most = std::max(most, *std::max_element(row, row + static_cast<std::size_t>(g->size[0])));
    }
    EXPECT_GT(most, 200);
  }
}

}  // namespace
}  // namespace kelvanor::renderer::font_atlas_test
