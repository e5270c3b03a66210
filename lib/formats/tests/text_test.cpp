#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/text.hpp>

#include <gtest/gtest.h>

namespace text_test {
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
      {{0xFE, 0xFF, 0xAC, 0x01}, "\xEA\xB0\x81"},
      {{0xFF, 0xFE, 0x01, 0xD8}, std::nullopt},  // a lone surrogate
      {{0xEF, 0xBB, 0xBF, 0xC0, 0x80}, std::nullopt},
      {{0xB0, 0x41}, "\xEC\xBA\x9A"},
      {{0xC9, 0x41}, std::nullopt},  // a lead byte and no valid trail byte
      {{0x80}, std::nullopt},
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

namespace {

using kelvanor::formats::decode_euc_kr_lossy;
using kelvanor::formats::decode_euc_kr_strict;
using kelvanor::formats::encode_euc_kr;
using kelvanor::formats::encode_euc_kr_strict;
using Bytes = std::vector<std::uint8_t>;

// Values checked against a second, independent code page 949 table.
TEST(EucKr, DecodesByTheWhatwgIndex) {
  struct Case {
    Bytes bytes;
    std::optional<std::string> strict;  // nullopt: fails
    std::string lossy;
  };
  const Case cases[] = {
      {{'a', 'Z', 0x00, 0x7F}, std::string("aZ\0\x7F", 4), std::string("aZ\0\x7F", 4)},
      {{0xB0, 0xA1}, "가", "가"},
      {{0xC8, 0xFE}, "힝", "힝"},
      {{0x81, 0x41}, "갂", "갂"},  // extended Hangul area
      {{0xB0, 0x41}, "캚", "캚"},
      {{0xA1, 0xA1}, "\u3000", "\u3000"},
      {{0xEC, 0xE9}, "一", "一"},
      {{0xA2, 0xE6}, "€", "€"},
      {{0x80}, std::nullopt, "\uFFFD"},
      {{0xFF, 'a'}, std::nullopt, "\uFFFDa"},
      {{0xFE, 0xFE}, std::nullopt, "\uFFFD"},   // user-defined area: unmapped
      {{0xC9, 0x41}, std::nullopt, "\uFFFDA"},  // an ASCII trail is not swallowed
      {{0xB0, 0x30, 'x'}, std::nullopt, "\uFFFD0x"},
      {{0xB0, 0xFF, 'x'}, std::nullopt, "\uFFFDx"},  // a non-ASCII trail goes with the lead
      {{'x', 0xB0}, std::nullopt, "x\uFFFD"},        // a lead at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_euc_kr_strict(c.bytes), c.strict);
    EXPECT_EQ(decode_euc_kr_lossy(c.bytes), c.lossy);
  }
}

TEST(EucKr, EncodesWithCharacterReferencesForTheUnmappable) {
  EXPECT_EQ(encode_euc_kr("a가\\€"), "a\xB0\xA1\\\xA2\xE6");
  EXPECT_EQ(encode_euc_kr("x😀y\u00C0"), "x&#128512;y&#192;");
  EXPECT_EQ(encode_euc_kr("\xFF"), "&#65533;");
  EXPECT_EQ(encode_euc_kr_strict("힝"), std::optional<std::string>("\xC8\xFE"));
  EXPECT_EQ(encode_euc_kr_strict("a😀"), std::nullopt);
}

TEST(EucKr, EveryMappedPairRoundTrips) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      const Bytes pair{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
      const auto text = decode_euc_kr_strict(pair);
      if (!text) continue;
      ++mapped;
      ASSERT_EQ(encode_euc_kr_strict(*text), std::string(pair.begin(), pair.end()))
          << lead << " " << trail;
    }
  }
  EXPECT_EQ(mapped, 17048);
}

}  // namespace
}  // namespace text_test
