#include <kelvanor/ui_core/draw.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace draw_text_test {
namespace {

namespace draw = kelvanor::ui_core::draw;
using kelvanor::test_support::FakeFontAtlas;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiVertex;

const Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
const Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};

// One glyph quad read back: its corners and texture range.
struct Quad {
  float left, top, right, bottom;
  float ul, vt, ur, vb;
  Color color;
};

std::vector<Quad> quads(const draw::Mesh& mesh) {
  std::vector<Quad> out;
  EXPECT_EQ(mesh.vertices.size() % 4, 0U);
  EXPECT_EQ(mesh.indices.size(), mesh.vertices.size() / 4 * 6);
  // Read no quad past what the mesh holds (the test has already failed).
  if (mesh.vertices.size() % 4 != 0 || mesh.indices.size() != mesh.vertices.size() / 4 * 6) {
    return out;
  }
  for (std::size_t q = 0; q * 4 < mesh.vertices.size(); ++q) {
    const UiVertex* v = &mesh.vertices[q * 4];
    const auto base = static_cast<std::uint32_t>(q * 4);
    const std::vector<std::uint32_t> want = {base,     base + 1, base + 2,
                                             base + 2, base + 1, base + 3};
    EXPECT_EQ(
        std::vector<std::uint32_t>(mesh.indices.begin() + q * 6, mesh.indices.begin() + q * 6 + 6),
        want);
    // Quad order: top-left, top-right, bottom-left, bottom-right.
    EXPECT_EQ(v[0].position[1], v[1].position[1]);
    EXPECT_EQ(v[0].position[0], v[2].position[0]);
    EXPECT_EQ(v[3].position[0], v[1].position[0]);
    EXPECT_EQ(v[3].position[1], v[2].position[1]);
    out.push_back({v[0].position[0],
                   v[0].position[1],
                   v[3].position[0],
                   v[3].position[1],
                   v[0].tex_coord[0],
                   v[0].tex_coord[1],
                   v[3].tex_coord[0],
                   v[3].tex_coord[1],
                   {v[0].color[0], v[0].color[1], v[0].color[2], v[0].color[3]}});
  }
  return out;
}

float u_of(char32_t c) { return FakeFontAtlas::u_of(c); }
constexpr float kCell = 1.0F / 32.0F;  // the fake's glyph width in texture space

TEST(TextVertices, PlacesGlyphsFromTheBaselinePen) {
  FakeFontAtlas atlas;  // advance 8, ink 6 x 10 at offset (1, -9)
  const auto q = quads(draw::text_vertices("a b", 10.3F, 20.0F, kRed, atlas));
  ASSERT_EQ(q.size(), 2U);  // the space advances without a quad
  EXPECT_EQ(q[0].left, 11.0F);
  EXPECT_EQ(q[0].top, 11.0F);
  EXPECT_EQ(q[0].right, 17.0F);
  EXPECT_EQ(q[0].bottom, 21.0F);
  EXPECT_EQ(q[0].ul, u_of(U'a'));
  EXPECT_EQ(q[0].ur, u_of(U'a') + kCell);
  EXPECT_EQ(q[0].vt, FakeFontAtlas::v_of(U'a'));
  EXPECT_EQ(q[0].color, kRed);
  EXPECT_EQ(q[1].left, 27.0F);  // round(1 + 10.3 + 16)
  EXPECT_EQ(q[1].ul, u_of(U'b'));
  EXPECT_TRUE(draw::text_vertices("", 0, 0, kRed, atlas).vertices.empty());
}

TEST(TextVertices, SnapsToThePhysicalGridHalvesAwayFromZero) {
  FakeFontAtlas atlas;
  atlas.scale_value = 2.0F;
  atlas.offset_x = 0.0F;
  struct Case {
    float pen_x;
    float left;
  };
  const Case cases[] = {{10.3F, 10.5F}, {0.25F, 0.5F}, {-0.25F, -0.5F}, {0.2F, 0.0F}};
  for (const auto& c : cases) {
    const auto q = quads(draw::text_vertices("a", c.pen_x, 20.0F, kRed, atlas));
    ASSERT_EQ(q.size(), 1U);
    EXPECT_EQ(q[0].left, c.left) << c.pen_x;
    EXPECT_EQ(q[0].right, c.left + 6.0F) << c.pen_x;  // the width is not rounded
  }
}

TEST(TextVertices, InvalidBytesDrawAsQuestionMark) {
  FakeFontAtlas atlas;
  const auto q = quads(draw::text_vertices("\xFF\xE2\x82\xAC", 0, 0, kRed, atlas));
  ASSERT_EQ(q.size(), 2U);  // U+FFFD and U+20AC, both missing
  EXPECT_EQ(q[0].ul, u_of(U'?'));
  EXPECT_EQ(q[1].ul, u_of(U'?'));
  EXPECT_EQ(q[1].left, 9.0F);
}

TEST(TextVerticesClipped, CutsGlyphsToTheRange) {
  FakeFontAtlas atlas;  // "a" at pen 10 spans 11 .. 17
  const float ul = u_of(U'a');
  struct Case {
    const char* name;
    float clip_min, clip_max;
    bool drawn;
    float left, right, want_ul, want_ur;
  };
  const Case cases[] = {
      {"inside", 0, 100, true, 11, 17, ul, ul + kCell},
      {"left half cut", 14, 100, true, 14, 17, ul + 0.5F * kCell, ul + kCell},
      {"right third cut", 0, 15, true, 11, 15, ul, ul + kCell - kCell * (2.0F / 6.0F)},
      {"both sides cut", 12, 15, true, 12, 15, ul + (1.0F / 6.0F) * kCell,
       ul + kCell - kCell * (2.0F / 6.0F)},
      {"right of the range", 0, 11, false, 0, 0, 0, 0},
      {"left of the range", 17, 100, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto q =
        quads(draw::text_vertices_clipped("a", 10, 20, kRed, atlas, c.clip_min, c.clip_max));
    ASSERT_EQ(q.size(), c.drawn ? 1U : 0U);
    if (!c.drawn) continue;
    EXPECT_EQ(q[0].left, c.left);
    EXPECT_EQ(q[0].right, c.right);
    EXPECT_FLOAT_EQ(q[0].ul, c.want_ul);
    EXPECT_FLOAT_EQ(q[0].ur, c.want_ur);
    EXPECT_EQ(q[0].top, 11.0F);  // the vertical range is never cut
    EXPECT_EQ(q[0].bottom, 21.0F);
    EXPECT_EQ(q[0].vt, FakeFontAtlas::v_of(U'a'));
  }
  // A glyph left out still advances the pen.
  const auto q = quads(draw::text_vertices_clipped("ab", 10, 20, kRed, atlas, 19, 25));
  ASSERT_EQ(q.size(), 1U);
  EXPECT_EQ(q[0].left, 19.0F);
  EXPECT_EQ(q[0].ul, u_of(U'b'));
}

TEST(TextVerticesScaled, ScalesSizeOffsetAndAdvance) {
  FakeFontAtlas atlas;
  const auto q = quads(draw::text_vertices_scaled("ab", 10, 20, kRed, atlas, 2.0F));
  ASSERT_EQ(q.size(), 2U);
  EXPECT_EQ(q[0].left, 12.0F);
  EXPECT_EQ(q[0].top, 2.0F);
  EXPECT_EQ(q[0].right, 24.0F);
  EXPECT_EQ(q[0].bottom, 22.0F);
  EXPECT_EQ(q[1].left, 28.0F);
}

TEST(ColoredTextVertices, RunsTakeTheirColoursAndThePenCarriesOn) {
  FakeFontAtlas atlas;
  const Color half = {1.0F, 1.0F, 1.0F, 0.5F};
  const auto q = quads(draw::colored_text_vertices("a^FF0000b c", 0, 20, half, atlas));
  ASSERT_EQ(q.size(), 3U);
  EXPECT_EQ(q[0].color, half);
  EXPECT_EQ(q[1].color, (Color{1.0F, 0.0F, 0.0F, 0.5F}));
  EXPECT_EQ(q[1].left, 9.0F);
  EXPECT_EQ(q[1].ul, u_of(U'b'));
  EXPECT_EQ(q[2].left, 25.0F);
}

TEST(OutlinedText, OutlineCallBeneathTheTextCall) {
  FakeFontAtlas atlas;
  atlas.scale_value = 2.0F;
  draw::TextOutline outline;
  outline.offsets = {{-1, 0}, {1, 0}};
  outline.color = {0, 0, 0, 1};
  outline.passes = 2;
  outline.thickness = 2.0F;  // two physical pixels: one logical pixel an offset unit
  std::vector<UiDrawCall> calls;
  draw::push_outlined_text("ab", 10, 20, kRed, outline, atlas, calls);
  ASSERT_EQ(calls.size(), 2U);
  for (const auto& call : calls) {
    EXPECT_TRUE(std::holds_alternative<kelvanor::ui_core::texture_ref::FontAtlas>(call.texture));
  }
  draw::Mesh under{calls[0].vertices, calls[0].indices};
  const auto q = quads(under);  // also checks the indices are shifted per quad
  ASSERT_EQ(q.size(), 8U);      // 2 passes x 2 offsets x 2 glyphs
  const float lefts[] = {10, 18, 12, 20, 10, 18, 12, 20};
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].left, lefts[i]) << i;
    EXPECT_EQ(q[i].color, outline.color) << i;
  }
  const auto text = quads(draw::Mesh{calls[1].vertices, calls[1].indices});
  ASSERT_EQ(text.size(), 2U);
  EXPECT_EQ(text[0].left, 11.0F);
  EXPECT_EQ(text[0].color, kRed);
}

TEST(OutlinedText, NoOutlineOrNoInk) {
  FakeFontAtlas atlas;
  draw::TextOutline no_passes{{{1, 0}}, {0, 0, 0, 1}, 0, 1.0F};
  draw::TextOutline no_offsets{{}, {0, 0, 0, 1}, 3, 1.0F};
  draw::TextOutline plain{{{1, 0}}, {0, 0, 0, 1}, 1, 1.0F};
  struct Case {
    const char* name;
    std::string text;
    const draw::TextOutline* outline;
    std::size_t calls;
  };
  const Case cases[] = {
      {"no passes", "ab", &no_passes, 1},
      {"no offsets", "ab", &no_offsets, 1},
      {"empty text", "", &plain, 0},
      {"only spaces", "  ", &plain, 0},
  };
  for (const auto& c : cases) {
    std::vector<UiDrawCall> calls;
    draw::push_outlined_text(c.text, 0, 20, kRed, *c.outline, atlas, calls);
    ASSERT_EQ(calls.size(), c.calls) << c.name;
    if (c.calls == 1) {
      EXPECT_EQ(calls[0].vertices.size(), 8U) << c.name;  // the text's own quads
    }
  }
}

TEST(ColorCodes, ParseIntoSpans) {
  const Color dflt = {1.0F, 1.0F, 1.0F, 0.5F};
  const Color red = {1.0F, 0.0F, 0.0F, 0.5F};
  const Color green = {0.0F, 1.0F, 0.0F, 0.5F};
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, Color>> spans;
  };
  const Case cases[] = {
      {"^FF0000Red^00ff00Green", {{"Red", red}, {"Green", green}}},
      {"abc^FF00", {{"abc^FF00", dflt}}},
      {"^^FF0000x", {{"^", dflt}, {"x", red}}},
      {"^GG0000x", {{"^GG0000x", dflt}}},
      {"^FF00F\xC3\xA9", {{"^FF00F\xC3\xA9", dflt}}},  // a non-ASCII byte among the six
      {"x^FF0000", {{"x", dflt}}},                     // a code as the last seven bytes
      {"^FF0000^00FF00", {}},
      {"", {}},
      {"^80FF33y", {{"y", {128.0F / 255.0F, 1.0F, 51.0F / 255.0F, 0.5F}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto spans = draw::parse_color_codes(c.text, dflt);
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.spans[i].first);
      EXPECT_EQ(spans[i].color, c.spans[i].second);
      // A view into the caller's text, never a copy.
      EXPECT_GE(spans[i].text.data(), c.text.data());
      EXPECT_LE(spans[i].text.data() + spans[i].text.size(), c.text.data() + c.text.size());
    }
  }
}

TEST(ColorCodes, StripKeepsEveryOtherCharacter) {
  EXPECT_EQ(draw::strip_color_codes("a\xC3\xA7^00FF00\xC3\xA3o"), "a\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(draw::strip_color_codes("^FF00F\xC3\xA9"), "^FF00F\xC3\xA9");
  EXPECT_EQ(draw::strip_color_codes("\xEA\xB0\x80^123456\xEA\xB0\x81^12"),
            "\xEA\xB0\x80\xEA\xB0\x81^12");
  EXPECT_EQ(draw::strip_color_codes(""), "");
}

}  // namespace
}  // namespace draw_text_test
