#include <kelvanor/network/sender/text.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::network::sender::sender_text_test {
namespace {

template <std::size_t N>
std::u32string chars(const std::array<char32_t, N>& array) {
  return std::u32string(array.begin(), array.end());
}

std::u32string padded(std::u32string text, std::size_t size) {
  text.resize(size, U'\0');
  return text;
}

TEST(ToCharArray, KeepsAtMostNMinusOneCharactersAtEveryWidth) {
  const std::string long_text(200, 'x');
  EXPECT_EQ(chars(to_char_array<16>(long_text)), padded(std::u32string(15, U'x'), 16));
  EXPECT_EQ(chars(to_char_array<24>(long_text)), padded(std::u32string(23, U'x'), 24));
  EXPECT_EQ(chars(to_char_array<40>(long_text)), padded(std::u32string(39, U'x'), 40));
  EXPECT_EQ(chars(to_char_array<60>(long_text)), padded(std::u32string(59, U'x'), 60));
  EXPECT_EQ(chars(to_char_array<80>(long_text)), padded(std::u32string(79, U'x'), 80));
  EXPECT_EQ(chars(to_char_array<120>(long_text)), padded(std::u32string(119, U'x'), 120));
  EXPECT_EQ(chars(to_char_array<24>("")), padded(U"", 24));
}

// Characters are counted, not bytes; a character above U+00FF, and each
// invalid part of the text, has no byte of its own and becomes '?'.
TEST(ToCharArray, WritesLatinOneAsItselfAndAnythingElseAsAQuestionMark) {
  struct Case {
    std::string text;
    std::u32string chars;
  };
  const Case cases[] = {
      {"Ana", U"Ana"},
      {"Jos\xC3\xA9", U"Jos\u00e9"},     // U+00E9 is one place
      {"\xC3\xBF\xC4\x80", U"\u00ff?"},  // U+00FF stays, U+0100 does not
      {"\xEA\xB0\x80x", U"?x"},          // U+AC00
      {"\xF0\x9F\x98\x80!", U"?!"},      // four bytes, one place
      {"a\xFF"
       "b",
       U"a?b"},                    // a byte that begins nothing
      {"a\xE0\xA4", U"a?"},        // a sequence cut by the end
      {"\xE0\x80\x80z", U"???z"},  // overlong: three invalid parts
      {"\xED\xA0\x80", U"???"},    // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(chars(to_char_array<16>(c.text)), padded(c.chars, 16));
}

TEST(FullWidth, FillsEveryPlace) {
  EXPECT_EQ(chars(passwd_chars("abcdefghij")), U"abcdefgh");
  EXPECT_EQ(chars(passwd_chars("")), padded(U"", 8));
  EXPECT_EQ(chars(passwd_chars("\xEA\xB0\x80"
                               "1")),
            padded(U"?1", 8));
  EXPECT_EQ(chars(to_char_array_full<24>(std::string(30, 'n'))), std::u32string(24, U'n'));
}

TEST(ByteCopy, CopiesBytesEvenWithinACharacter) {
  EXPECT_EQ(chars(bytes_to_char_array<4>("\xEA\xB0\x80"
                                         "a")),
            padded(U"\u00ea\u00b0\u0080", 4));
  EXPECT_EQ(chars(bytes_to_char_array<8>("map")), padded(U"map", 8));
}

TEST(BirthDate, KeepsTheLastSixDigits) {
  const std::pair<const char*, std::u32string> cases[] = {
      {"1990-05-17", U"900517"},
      {"19900517", U"900517"},
      {"no digits", padded(U"", 6)},
      {"x1y2z3", padded(U"123", 6)},
      {"", padded(U"", 6)},
      {"\xEF\xBC\x91"
       "2",
       padded(U"2", 6)},  // a full-width digit is not ASCII
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(chars(birthdate_to_char6(text)), expected);
}

}  // namespace
}  // namespace kelvanor::network::sender::sender_text_test
