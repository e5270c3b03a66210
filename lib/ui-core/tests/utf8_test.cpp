#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utf8_test {
namespace {

using kelvanor::ui_core::utf8::for_each_char;

std::vector<char32_t> chars_of(std::string_view text) {
  std::vector<char32_t> out;
  for_each_char(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

TEST(Utf8Walk, DecodesAndReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string text;
    std::vector<char32_t> chars;
  };
  const Case cases[] = {
      {"", {}},
      {"a\x7F", {U'a', 0x7F}},
      {"\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80", {0xE9, 0xAC00, 0x1F600}},
      {"\xFF"
       "a",
       {0xFFFD, U'a'}},
      // A truncated sequence is one subpart, whatever its length.
      {"\xE2\x82"
       "a",
       {0xFFFD, U'a'}},
      {"\xF0\x9F\x98", {0xFFFD}},
      // Overlong forms and surrogates: every byte is its own subpart.
      {"\xC0\x80", {0xFFFD, 0xFFFD}},
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"\x80\xBF", {0xFFFD, 0xFFFD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(chars_of(c.text), c.chars);
  }
}

TEST(Utf8Edit, AppendsCountsAndFindsCharacterOffsets) {
  namespace utf8 = kelvanor::ui_core::utf8;
  std::string out;
  for (const char32_t c : {U'a', char32_t{0xE9}, char32_t{0xAC00}, char32_t{0x1F600},
                           char32_t{0xD800}, char32_t{0x110000}}) {
    utf8::append(out, c);
  }
  EXPECT_EQ(out, "a\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8::char_count(out), 6U);
  EXPECT_EQ(utf8::char_count("\xFF\xFF"), 2U);  // one per invalid subpart
  const std::size_t offsets[] = {0, 1, 3, 6, 10, 13, 16, 16};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(utf8::byte_offset(out, i), offsets[i]) << i;
}

TEST(FontAtlasMeasure, SumsAdvancesWithMissingCharactersAsQuestionMark) {
  kelvanor::test_support::FakeFontAtlas atlas;
  atlas.advance = 7.5F;
  EXPECT_EQ(atlas.measure_text(""), 0.0F);
  EXPECT_EQ(atlas.measure_text("a b"), 22.5F);
  EXPECT_EQ(atlas.measure_text("\xE2\x82\xAC"), 7.5F);  // U+20AC: not in the atlas
  EXPECT_EQ(atlas.measure_text("\xFF\xFF"), 15.0F);
  const auto euro = atlas.glyph(0x20AC);
  const auto question = atlas.glyph(U'?');
  EXPECT_EQ(euro.uv_min[0], question.uv_min[0]);
  EXPECT_EQ(euro.uv_min[1], question.uv_min[1]);
}

TEST(FontAtlasBold, MapsPrintableAsciiToPrivateUse) {
  using kelvanor::ui_core::font_atlas::bold_char;
  EXPECT_EQ(bold_char(U'A'), char32_t{0xF041});
  EXPECT_EQ(bold_char(U' '), char32_t{0xF020});
  EXPECT_EQ(bold_char(U'~'), char32_t{0xF07E});
  EXPECT_EQ(bold_char(0x7F), char32_t{0x7F});
  EXPECT_EQ(bold_char(0xAC00), char32_t{0xAC00});
}

}  // namespace
}  // namespace utf8_test
