#include <kelvanor/ui_core/theme.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace theme_test {
namespace {

namespace theme = kelvanor::ui_core::theme;
using kelvanor::test_support::bounds;
using kelvanor::test_support::drawn;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::rgb_bytes;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;

TEST(ThemeButton, FaceSplitsAtAThirdAndCaptionCentresUnclipped) {
  const Rect r{10, 20, 100, 24};
  const auto calls = drawn([&](UiFrame& f) { theme::fallback_button(f, r, false, false, "OK"); });
  ASSERT_EQ(calls.size(), 4U);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_white(calls[i]));
  EXPECT_EQ(bounds(calls[0]), r);
  // round(22 × 0.35) = 8: an upper face of 8 and a lower face of 14.
  EXPECT_EQ(bounds(calls[1]), (Rect{11, 21, 98, 8}));
  EXPECT_EQ(bounds(calls[2]), (Rect{11, 29, 98, 14}));
  ASSERT_TRUE(is_text(calls[3]));
  EXPECT_EQ(glyph_text(calls[3]), "OK");
  // Pen x = 10 + (100 − 16) / 2 = 52, baseline 44 − 16 / 2 = 36; the fake
  // glyph sits 1 right of the pen and 9 above the baseline.
  EXPECT_EQ(bounds(calls[3]).x, 53.0F);
  EXPECT_EQ(bounds(calls[3]).y, 27.0F);
  expect_color(top_color(calls[3]), rgb_bytes(32, 32, 32));

  const auto wide = drawn([](UiFrame& f) {
    theme::fallback_button(f, Rect{100, 0, 20, 24}, false, false, "ABCDEFGH");
  });
  ASSERT_EQ(wide.size(), 4U);
  EXPECT_EQ(bounds(wide[3]).x, 100.0F + (20 - 64) * 0.5F + 1);  // overhangs the left edge
  EXPECT_GT(bounds(wide[3]).x + bounds(wide[3]).width, 120.0F);
}

TEST(ThemeButton, ColourSetByStatePressedFirst) {
  struct Case {
    bool hovered, pressed;
    Color face_top, border_top;
  };
  const Case cases[] = {
      {false, false, rgb_bytes(237, 232, 234), rgb_bytes(169, 162, 165)},
      {true, false, rgb_bytes(208, 215, 234), rgb_bytes(158, 166, 190)},
      {true, true, rgb_bytes(191, 201, 230), rgb_bytes(158, 166, 190)},
      {false, true, rgb_bytes(191, 201, 230), rgb_bytes(158, 166, 190)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hovered << c.pressed);
    const auto calls = drawn([&](UiFrame& f) {
      theme::fallback_button(f, Rect{0, 0, 60, 24}, c.hovered, c.pressed, "");
    });
    ASSERT_EQ(calls.size(), 3U);  // no caption, no text call
    expect_color(top_color(calls[0]), c.border_top);
    expect_color(top_color(calls[1]), c.face_top);
  }
}

TEST(ThemePanel, FillIsInsetWithTheRadiusLessOne) {
  struct Case {
    float radius;
    std::size_t fill_vertices;  // centre + outline points
  };
  // Radius 0 or 1 gives a square fill: 4 outline points.
  for (const Case c : {Case{0, 5}, Case{1, 5}, Case{3, 17}}) {
    SCOPED_TRACE(c.radius);
    const Color top = {1, 0, 0, 1};
    const Color bottom = {0, 0, 1, 1};
    const Color border = {0, 1, 0, 1};
    const auto calls = drawn([&](UiFrame& f) {
      theme::fallback_panel(f, Rect{10, 10, 40, 30}, c.radius, top, bottom, border);
    });
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(bounds(calls[1]), (Rect{11, 11, 38, 28}));
    EXPECT_EQ(calls[1].vertices.size(), c.fill_vertices);
    expect_color(top_color(calls[0]), border);
    expect_color(top_color(calls[1]), top);
  }
}

TEST(ThemeTextInput, BorderShowsTheFocus) {
  for (const bool focused : {true, false}) {
    const auto calls = drawn([&](UiFrame& f) {
      theme::fallback_text_input(f, Rect{0, 0, 80, 20}, focused);
    });
    ASSERT_EQ(calls.size(), 2U);
    expect_color(top_color(calls[0]),
                 focused ? rgb_bytes(130, 148, 200) : rgb_bytes(194, 194, 194));
    expect_color(top_color(calls[1]), rgb_bytes(255, 255, 255));
  }
}

TEST(ThemeGlossyPanel, TwoGradientsMeetHalfwayDown) {
  const Color top = {1, 0, 0, 1};
  const Color middle = {0, 1, 0, 1};
  const Color bottom = {0, 0, 1, 1};
  const auto calls = drawn([&](UiFrame& f) {
    theme::fallback_glossy_panel(f, Rect{0, 0, 50, 21}, 4, top, middle, bottom, {0, 0, 0, 1});
  });
  ASSERT_EQ(calls.size(), 3U);
  // Inner height 19: the upper half is round(9.5) = 10.
  EXPECT_EQ(bounds(calls[1]), (Rect{1, 1, 48, 10}));
  EXPECT_EQ(bounds(calls[2]), (Rect{1, 11, 48, 9}));
  expect_color(top_color(calls[1]), top);
  expect_color(top_color(calls[2]), middle);
  EXPECT_EQ(calls[2].vertices.size(), 11U);  // square top, corners of radius 3 below
}

TEST(ThemeBevel, EdgesWithoutPositiveLengthAreSkipped) {
  const Color light = {1, 1, 1, 1};
  const Color dark = {0, 0, 0, 1};
  auto calls = drawn([&](UiFrame& f) { theme::bevel(f, Rect{10, 20, 100, 50}, 3, light, dark); });
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(bounds(calls[0]), (Rect{13, 20, 94, 1}));
  EXPECT_EQ(bounds(calls[1]), (Rect{10, 23, 1, 44}));
  EXPECT_EQ(bounds(calls[2]), (Rect{13, 69, 94, 1}));
  EXPECT_EQ(bounds(calls[3]), (Rect{109, 23, 1, 44}));
  expect_color(top_color(calls[1]), light);
  expect_color(top_color(calls[2]), dark);

  // An inset beyond half the width drops the top and bottom edges.
  calls = drawn([&](UiFrame& f) { theme::bevel(f, Rect{0, 0, 100, 200}, 60, light, dark); });
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(bounds(calls[0]), (Rect{0, 60, 1, 80}));
  expect_color(top_color(calls[1]), dark);
}

}  // namespace
}  // namespace theme_test
