#include <kelvanor/game/show_digit.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace show_digit_test {
namespace {

using kelvanor::game::show_digit::DigitQuad;
using kelvanor::game::show_digit::ShowDigitClock;

constexpr std::uint64_t kSep = DigitQuad::kSeparator;

std::vector<std::uint64_t> glyphs(const ShowDigitClock& clock) {
  std::vector<std::uint64_t> out;
  for (const DigitQuad& quad : clock.quads(800)) out.push_back(quad.glyph);
  return out;
}

ShowDigitClock clock(std::uint8_t kind, std::int32_t value, float elapsed) {
  ShowDigitClock c(kind, value);
  c.elapsed = elapsed;
  return c;
}

TEST(ShowDigitClock, ShownValueByKind) {
  struct Case {
    const char* what;
    ShowDigitClock clock;
    std::vector<std::uint64_t> glyphs;
  };
  const Case cases[] = {
      {"counting up past the hour", clock(1, 3599, 1.5f), {0, 1, kSep, 0, 0, kSep, 0, 0}},
      {"seconds alone", clock(1, 59, 0), {5, 9}},
      {"a day and more", clock(0, 100000, 0), {0, 1, kSep, 0, 3, kSep, 4, 6, kSep, 4, 0}},
      {"a hundred seconds", clock(0, 100, 3), {0, 1, kSep, 4, 0}},
      {"a countdown", clock(2, 125, 5.5f), {0, 2, kSep, 0, 0}},
      {"a countdown past its end", clock(2, 10, 12), {0, 0}},
      {"a negative value", clock(0, -5, 0), {0, 0}},
      {"double speed", clock(3, 10, 4.9f), {0, 1}},
      {"never above 99", clock(7, 500, 0), {9, 9}},
      {"double speed past its end", clock(3, 10, 30), {0, 0}},
      {"elapsed time not a number", clock(2, 61, std::nanf("")), {0, 1, kSep, 0, 1}},
      {"elapsed time beyond any range",
       clock(1, 5, std::numeric_limits<float>::infinity()),
       {0, 0, kSep, 1, 5, kSep, 3, 0, kSep, 0, 7}},  // saturated at 2^63 − 1 seconds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(glyphs(c.clock), c.glyphs);
  }
}

TEST(ShowDigitClock, Finishing) {
  EXPECT_EQ(ShowDigitClock(0, -5).total, 0);
  struct Case {
    ShowDigitClock clock;
    bool finished;
  };
  const Case cases[] = {
      {clock(0, 100, 4.99f), false}, {clock(0, 100, 5.0f), true}, {clock(1, 0, 1e9f), false},
      {clock(2, 10, 1e9f), false},   {clock(3, 10, 4.9f), false}, {clock(3, 10, 5.0f), true},
      {clock(3, 0, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.clock.kind} << " " << c.clock.elapsed);
    EXPECT_EQ(c.clock.is_finished(), c.finished);
  }
}

TEST(ShowDigitClock, CentredCells) {
  const auto two = clock(1, 59, 0).quads(800);
  EXPECT_EQ(two, (std::vector<DigitQuad>{{5, 360, 40}, {9, 400, 40}}));
  const auto five = clock(0, 100, 0).quads(1000);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_FLOAT_EQ(five[0].x, 400);
  EXPECT_FLOAT_EQ(five[4].x, 560);
}

}  // namespace
}  // namespace show_digit_test
