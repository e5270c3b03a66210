#include <kelvanor/ui_component/helper/colors.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/head_board.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace head_board_test {
namespace {

namespace head_board = kelvanor::ui_component::helper::head_board;
namespace colors = kelvanor::ui_component::helper::colors;
using kelvanor::test_support::bounds;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::FakeFontAtlas;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::helper::DialogContainer;
using kelvanor::ui_component::helper::format::format_thousands;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;

TEST(HeadBoard, BoardAboveTheAnchorWithIconOnlyWhenSkinned) {
  const FakeFontAtlas font;
  for (const bool skinned : {true, false}) {
    SCOPED_TRACE(skinned);
    DialogContainer container;
    container.has_textures = true;
    container.left = container.right = container.top = container.bottom = 11;
    container.skinned = skinned;
    std::vector<UiDrawCall> list;
    head_board::draw_board(list, container, font, 400, 300, 50, "icon.bmp", "Shop");
    // Board (330, 213, 140 x 32): its bottom 5 above 300 − 50.
    const std::size_t box_calls = skinned ? 9 : 5;
    ASSERT_EQ(list.size(), box_calls + (skinned ? 2 : 1));
    EXPECT_EQ(bounds(list[0]).x, 330.0F);
    EXPECT_EQ(bounds(list[0]).y, 213.0F);
    if (skinned) {
      EXPECT_EQ(image_of(list[box_calls]), "icon.bmp");
      EXPECT_EQ(bounds(list[box_calls]), (Rect{334, 217, 24, 24}));
    }
    const auto& title = list.back();
    ASSERT_TRUE(is_text(title));
    EXPECT_EQ(glyph_text(title), "Shop");
    // Pen (330 + 32, 213 + (32 + 16) / 2); the fake glyph lies 1 right of it.
    EXPECT_EQ(bounds(title).x, 363.0F);
    EXPECT_EQ(bounds(title).y, 237.0F - 9);
    expect_color(top_color(title), skinned ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
  }
  DialogContainer container;
  std::vector<UiDrawCall> list;
  head_board::draw_board(list, container, font, 400, 300, 0, "icon.bmp", "");
  EXPECT_EQ(list.size(), 5U);  // no title call
}

TEST(HeadBoard, TruncatesWithAnEllipsisWithinTheLimit) {
  FakeFontAtlas font;  // 8 px a character; "…" is missing, so it measures 8 too
  struct Case {
    const char* text;
    float max;
    const char* want;
  };
  const Case cases[] = {
      {"abcdefghijklm", 104, "abcdefghijklm"},  // exactly as wide
      {"abcdefghijklm", 103, "abcdefghijk\xE2\x80\xA6"},
      {"ab", 10, "\xE2\x80\xA6"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string got = head_board::truncate_to_width(c.text, c.max, font);
    EXPECT_EQ(got, c.want);
    EXPECT_LE(font.measure_text(got), c.max);
  }
}

TEST(HeadBoard, PathsAreTheContainersThenTheExtras) {
  const std::string_view extra[] = {"data/texture/유저인터페이스/shop.bmp"};
  const auto paths = head_board::grf_texture_paths(extra);
  ASSERT_EQ(paths.size(), 10U);
  EXPECT_EQ(paths[0], DialogContainer::grf_texture_paths()[0]);
  EXPECT_EQ(paths[9], extra[0]);
}

TEST(PriceColours, BandsByDigitCount) {
  const Color black = {0, 0, 0, 1};
  const Color blue = {0, 0, 1, 1};
  const Color red = {1, 0, 0, 1};
  const Color cyan = {0, 1, 1, 1};
  const Color purple = {206.0F / 255, 0, 206.0F / 255, 1};
  const Color pink = {1, 0, 123.0F / 255, 1};
  struct Case {
    std::int64_t price;
    Color colour;
    std::optional<Color> shadow;
  };
  const Case cases[] = {
      {0, black, cyan},
      {-5, black, cyan},
      {9, black, cyan},
      {10, blue, purple},
      {999, blue, cyan},
      {1000, red, Color{1, 1, 0, 1}},
      {10000, purple, {}},
      {100000, blue, {}},
      {1000000, black, Color{0, 1, 0, 1}},
      {99999999, red, {}},
      {100000000, black, pink},
      {1000000000, red, pink},
      {std::numeric_limits<std::int64_t>::max(), red, pink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    const auto style = colors::price_style(c.price);
    expect_color(style.colour, c.colour);
    ASSERT_EQ(style.shadow.has_value(), c.shadow.has_value());
    if (c.shadow) expect_color(*style.shadow, *c.shadow);
  }
}

TEST(PriceColours, DrawnRightAlignedOverTheShadow) {
  Screen s;
  auto out = s.frame(
      [](kelvanor::ui_core::UiFrame& f) { colors::draw_price_right(f, 200, 50, "1,000", 1000); });
  ASSERT_EQ(out.draw_calls.size(), 2U);
  // 5 characters of 8 px end at 200: pen 160, shadow at 161.
  EXPECT_EQ(bounds(out.draw_calls[0]).x, 162.0F);
  EXPECT_EQ(bounds(out.draw_calls[1]).x, 161.0F);
  expect_color(top_color(out.draw_calls[0]), {1, 1, 0, 1});
  expect_color(top_color(out.draw_calls[1]), {1, 0, 0, 1});
  out = s.frame(
      [](kelvanor::ui_core::UiFrame& f) { colors::draw_price_right(f, 200, 50, "10,000", 10000); });
  EXPECT_EQ(out.draw_calls.size(), 1U);
}

TEST(NumberFormat, ThousandsSeparators) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_thousands(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace head_board_test
