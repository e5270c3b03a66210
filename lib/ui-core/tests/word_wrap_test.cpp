#include <kelvanor/ui_core/draw.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace word_wrap_test {
namespace {

namespace draw = kelvanor::ui_core::draw;
using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  std::string text;
  float max_width;
  bool break_anywhere;
  Lines lines;
};

// Every character measures 8 with the fake atlas.
const kelvanor::test_support::FakeFontAtlas kAtlas;
const draw::MeasureFn kMeasure = [](std::string_view s) { return kAtlas.measure_text(s); };

TEST(WordWrap, BreaksParagraphsWordsAndCharacters) {
  const WrapCase cases[] = {
      {"empty", "", 100, false, {""}},
      {"one line feed", "\n", 100, false, {"", ""}},
      {"line feeds make empty lines", "a\n\nb", 100, false, {"a", "", "b"}},
      {"spaces only", "   ", 100, false, {""}},
      {"spaces then a word", "   \nword", 100, false, {"word"}},
      {"leading spaces vanish", "  ab", 100, false, {"ab"}},
      {"inner and trailing spaces stay", "a  b ", 100, false, {"a  b "}},
      {"exactly the width fits", "ab cd", 40, false, {"ab cd"}},
      {"over by under a pixel", "ab cd", 39.5F, false, {"ab", "cd"}},
      {"greedy", "aa bb cc dd e", 40, false, {"aa bb", "cc dd", "e"}},
      {"carriage return and tab are text", "a\rb\tc", 100, false, {"a\rb\tc"}},
      {"long word stays whole", "abcdefgh", 32, false, {"abcdefgh"}},
      {"long word between short ones", "a abcdefgh b", 32, false, {"a", "abcdefgh", "b"}},
      {"long word by characters", "abcdefgh", 32, true, {"abcd", "efgh"}},
      {"character wider than the limit", "ab", 5, true, {"a", "b"}},
      {"spaces are characters", "ab cd", 24, true, {"ab ", "cd"}},
      {"characters per paragraph", "abc\nde", 16, true, {"ab", "c", "de"}},
      {"multibyte characters",
       "\xC3\xA7\xC3\xA3\xEA\xB0\x80",
       16,
       true,
       {"\xC3\xA7\xC3\xA3", "\xEA\xB0\x80"}},
      // An invalid byte moves as one character and keeps its byte.
      {"invalid bytes",
       "a\xFF"
       "b",
       8,
       true,
       {"a", "\xFF", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw::word_wrap(c.text, c.max_width, kMeasure, c.break_anywhere), c.lines);
  }
}

TEST(WordWrap, MeasuresEachCandidateLineWhole) {
  std::vector<std::string> measured;
  const draw::MeasureFn spy = [&](std::string_view s) {
    measured.emplace_back(s);
    return kAtlas.measure_text(s);
  };
  (void)draw::word_wrap("aa bb cc", 40, spy, false);
  EXPECT_EQ(measured, (Lines{"aa bb", "aa bb cc"}));
}

TEST(ColoredWordWrap, CarriesTheColourCodeInForce) {
  const WrapCase cases[] = {
      {"red across three lines",
       "^FF0000aaa bbb ccc",
       24,
       false,
       {"^FF0000aaa", "^FF0000bbb", "^FF0000ccc"}},
      {"codes take no width", "^FF0000aa ^00FF00bb", 40, false, {"^FF0000aa ^00FF00bb"}},
      // The last caret of line two starts no code: the code carried into it
      // goes on, not the green one set inside it.
      {"broken last caret",
       "^FF0000aaa ^00FF00b^12 ccc",
       32,
       false,
       {"^FF0000aaa", "^FF0000^00FF00b^12", "^FF0000ccc"}},
      {"the last code of a line wins",
       "^FF0000a^00FF00b cc",
       16,
       false,
       {"^FF0000a^00FF00b", "^00FF00cc"}},
      {"across paragraphs", "^FF0000a\n\nb", 100, false, {"^FF0000a", "^FF0000", "^FF0000b"}},
      {"no codes", "aa bb", 16, false, {"aa", "bb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw::colored_word_wrap(c.text, c.max_width, kMeasure, c.break_anywhere), c.lines);
  }
}

}  // namespace
}  // namespace word_wrap_test
