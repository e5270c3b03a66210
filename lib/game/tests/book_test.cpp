#include <kelvanor/game/book.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace book_test {
namespace {

using kelvanor::game::book::BookContent;

BookContent parse(std::string_view text) {
  return BookContent::parse(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(BookContent, ColourHeaderAndLines) {
  struct Case {
    std::string_view text;
    std::array<float, 3> colour;
    std::vector<std::string> lines;
  };
  const auto dflt = BookContent::kDefaultColour;
  const Case cases[] = {
      {"%ff0000First\r\nSecond\r\n", {1.0f, 0.0f, 0.0f}, {"First", "Second", ""}},
      {"%ff0000First\r\nSecond", {1.0f, 0.0f, 0.0f}, {"First", "Second"}},
      {"%GG0000Title\nBody", dflt, {"%GG0000Title", "Body"}},
      {"%00Ff80", {0.0f, 1.0f, 128.0f / 255.0f}, {""}},
      {"%12345", dflt, {"%12345"}},  // too short for a header
      {"", dflt, {""}},
      {"one\r\r\ntwo\n", dflt, {"one\r", "two", ""}},  // one carriage return removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const BookContent book = parse(c.text);
    EXPECT_EQ(book.colour, c.colour);
    EXPECT_EQ(book.lines, c.lines);
  }
}

TEST(BookContent, DecodesKoreanText) {
  // "가책" in EUC-KR (not valid UTF-8); the same text as UTF-8 is kept.
  const std::vector<std::uint8_t> euc_kr{'%', '0', '0', '0', '0', 'f', 'f', 0xB0, 0xA1, 0xC3, 0xA5};
  const BookContent book = BookContent::parse(euc_kr);
  EXPECT_EQ(book.lines, std::vector<std::string>{"가책"});
  EXPECT_EQ(book.colour, (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(parse("책\n").lines, (std::vector<std::string>{"책", ""}));
}

}  // namespace
}  // namespace book_test
