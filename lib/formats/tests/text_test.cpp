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
