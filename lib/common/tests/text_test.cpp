#include <kelvanor/common/text.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvanor::common::text::text_test {
namespace {

std::string lossy(std::string_view s) {
  return utf8_lossy({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubpartOnce) {
  struct Case {
    std::string_view input;
    std::string expected;
  };
  const std::string r(kFffd);
  const std::vector<Case> cases = {
      {"hey", "hey"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"a\xFF"
       "b",
       "a" + r + "b"},
      // A truncated three-byte sequence is one subpart.
      {"\xE2\x82", r},
      {"\xE2\x82"
       "x",
       r + "x"},
      // Overlong and surrogate lead-ins: every byte on its own.
      {"\xC0\xAF", r + r},
      {"\xED\xA0\x80", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xF0\x9F\x98", r},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {std::string_view("a\0b", 3), std::string("a\0b", 3)},
      // Long enough for the eight-byte ASCII scan: a non-ASCII byte in the
      // first word, in a later word and in the tail after the last word.
      {"0123456789abcdefghij", "0123456789abcdefghij"},
      {"0123456\xFF"
       "89abcdef",
       "0123456" + r + "89abcdef"},
      {"01234567\xC3\xA9"
       "abcdefgh\xE2\x82",
       "01234567\xC3\xA9"
       "abcdefgh" +
           r},
      {"0123456789abcdef\xC0\xAF", "0123456789abcdef" + r + r},
  };
  for (const Case& c : cases) EXPECT_EQ(lossy(c.input), c.expected) << c.input;
}

TEST(JsonText, EscapesQuotesBackslashesAndControlCharacters) {
  std::string out;
  append_json_text(out, std::string_view("a\"b\\c\n\x01\0", 8));
  EXPECT_EQ(out, "a\\\"b\\\\c\\u000a\\u0001\\u0000");
  out.clear();
  append_json_text(out, "\xFF\xC3\xA9");
  EXPECT_EQ(out, std::string(kFffd) + "\xC3\xA9");
  out.clear();
  append_json_char(out, 0);
  append_json_char(out, U'"');
  append_json_char(out, 0xE9);
  EXPECT_EQ(out, "\\u0000\\\"\xC3\xA9");
}

// Cases: text as a server may send it, and as it reaches a log line.
TEST(EscapeControls, WritesOutEveryControlAndKeepsTheRest) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain name", "plain name"},
      {"line\nforged\r\ttab", "line\\nforged\\r\\ttab"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {std::string_view("nul\0bell\x07"
                        "del\x7f",
                        13),
       "nul\\x00bell\\x07del\\x7f"},
      // C1 controls in UTF-8 (CSI, NEL); other multi-byte text is kept.
      {"\xC2\x9B"
       "31m \xC2\x85 caf\xC3\xA9 \xC2\xA0",
       "\\u{9b}31m \\u{85} caf\xC3\xA9 \xC2\xA0"},
      // Backslashes and invalid bytes stay as they are.
      {"data\\sprite \xFF\xC2", "data\\sprite \xFF\xC2"},
  };
  for (const auto& [raw, shown] : cases) {
    EXPECT_EQ(escape_controls(raw), shown) << raw;
    EXPECT_EQ(has_controls(raw), raw != shown) << raw;
  }
}

}  // namespace
}  // namespace kelvanor::common::text::text_test
