#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/text.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::formats::trim_unicode_white_space;
using kelvanor::formats::unicode_lower;

TEST(UnicodeText, LowerCasesByUnicodeTables) {
  EXPECT_EQ(unicode_lower("Data\\Sprite\\ABC.SPR"), "data\\sprite\\abc.spr");
  EXPECT_EQ(unicode_lower("ÀÉÎ ΣΑΣ"), "àéî σας");
  // Full mapping: İ lowers to i followed by a combining dot.
  EXPECT_EQ(unicode_lower("İ"), "i\xCC\x87");
  EXPECT_EQ(unicode_lower("\xFF"
                          "A"),
            "\xEF\xBF\xBD"
            "a");
}

TEST(UnicodeText, TrimsWhiteSpaceProperty) {
  EXPECT_EQ(trim_unicode_white_space(" \t\u00A0abc d\u3000\n"), "abc d");
  EXPECT_EQ(trim_unicode_white_space("\u200Bx"), "\u200Bx");  // zero-width space is not White_Space
  EXPECT_EQ(trim_unicode_white_space("   "), "");
}

}  // namespace

namespace {

using kelvanor::formats::ByteCursor;
using kelvanor::formats::FormatError;
using kelvanor::formats::read_string;
using Bytes = std::vector<std::uint8_t>;

TEST(ReadString, CutsAtZeroAndDecodesByMark) {
  struct Case {
    Bytes field;
    std::optional<std::string> text;  // nullopt: InvalidString
  };
  const Case cases[] = {
      {{}, ""},
      {{0, 0, 0}, ""},
      {{'A', 'B', 0, 0}, "AB"},
      {{'A', 0, 0xFF, 0xFF}, "A"},
      {{0xEF, 0xBB, 0xBF, 'h', 'i'}, "hi"},
      {{0xFF, 0xFE}, ""},
      {{0xFF, 0xFE, 0x41, 0x00}, std::nullopt},  // cut at the zero: an odd UTF-16 text
      {{0xB0, 0xA1}, "\xEA\xB0\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.field));
    ByteCursor cursor(c.field);
    const auto r = read_string(cursor, c.field.size());
    EXPECT_EQ(cursor.position(), c.field.size());
    if (c.text) {
      ASSERT_TRUE(r) << r.error().debug();
      EXPECT_EQ(*r, *c.text);
    } else {
      ASSERT_FALSE(r) << testing::PrintToString(c.field);
      EXPECT_EQ(r.error(), FormatError::invalid_string());
    }
  }
}

TEST(ReadString, LengthStringAndVec3ShortReads) {
  const Bytes three{1, 0, 0};
  ByteCursor c1(three);
  EXPECT_EQ(kelvanor::formats::read_length_string(c1).error(), FormatError::unexpected_eof());
  EXPECT_EQ(c1.position(), 3u);
  const Bytes eleven(11, 0);
  ByteCursor c2(eleven);
  EXPECT_FALSE(kelvanor::formats::read_vec3(c2));
  EXPECT_EQ(c2.position(), 11u);
}

}  // namespace
