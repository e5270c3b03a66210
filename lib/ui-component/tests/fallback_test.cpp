#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fallback_test {
namespace {

namespace fallback = kelvanor::ui_component::helper::fallback;
namespace palette = fallback::palette;
using kelvanor::test_support::bounds;
using kelvanor::test_support::drawn;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;

TEST(FallbackParts, CallsAndShapesByPart) {
  struct Case {
    const char* name;
    std::function<void(UiFrame&)> build;
    std::vector<Rect> want;  // the bounds of each shape, in order
  };
  const Case cases[] = {
      {"fill", [](UiFrame& f) { fallback::fill(f, 1, 2, 3, 4, palette::kBody); }, {{1, 2, 3, 4}}},
      {"empty fill", [](UiFrame& f) { fallback::fill(f, 1, 2, 0, 4, palette::kBody); }, {}},
      {"window body",
       [](UiFrame& f) { fallback::window_body(f, 10, 20, 50, 30); },
       {{10, 20, 50, 30}, {10, 20, 1, 30}, {59, 20, 1, 30}, {13, 49, 44, 1}}},
      {"the drawn footer is the body",
       [](UiFrame& f) {
         kelvanor::ui_component::helper::window_chrome::draw_footer(f, 10, 20, 50, 30, false);
       },
       {{10, 20, 50, 30}, {10, 20, 1, 30}, {59, 20, 1, 30}, {13, 49, 44, 1}}},
      {"body narrower than 6 keeps its sides",
       [](UiFrame& f) { fallback::window_body(f, 10, 20, 5, 30); },
       {{10, 20, 5, 30}, {10, 20, 1, 30}, {14, 20, 1, 30}}},
      {"container",
       [](UiFrame& f) { fallback::container(f, 10, 20, 50, 30); },
       {{10, 20, 50, 30}, {10, 20, 1, 30}, {59, 20, 1, 30}}},
      {"panel",
       [](UiFrame& f) { fallback::panel(f, 10, 20, 50, 30); },
       {{10, 20, 50, 30}, {11, 21, 48, 28}}},
      {"cell",
       [](UiFrame& f) { fallback::cell(f, 10, 20, 50, 30, true); },
       {{10, 20, 50, 30}, {10, 20, 50, 1}, {10, 49, 50, 1}, {10, 20, 1, 30}, {59, 20, 1, 30}}},
      {"cell of zero width keeps its sides",
       [](UiFrame& f) { fallback::cell(f, 10, 20, 0, 30, false); },
       {{10, 20, 0, 30}, {10, 20, 1, 30}, {9, 20, 1, 30}}},
      {"slot cell",
       [](UiFrame& f) { fallback::slot_cell(f, 10, 20, 24, 24); },
       {{10, 20, 24, 24}, {10, 20, 24, 1}, {10, 43, 24, 1}, {10, 20, 1, 24}, {33, 20, 1, 24}}},
      {"gauge at 0",
       [](UiFrame& f) { fallback::gauge(f, 0, 0, 100, 10, 0, false); },
       {{0, 0, 100, 10}}},
      {"gauge below 0",
       [](UiFrame& f) { fallback::gauge(f, 0, 0, 100, 10, -1, false); },
       {{0, 0, 100, 10}}},
      {"gauge at a quarter",
       [](UiFrame& f) { fallback::gauge(f, 0, 0, 100, 10, 0.25F, false); },
       {{0, 0, 100, 10}, {0, 0, 25, 10}}},
      {"gauge over 1 spans the width",
       [](UiFrame& f) { fallback::gauge(f, 0, 0, 100, 10, 1.5F, true); },
       {{0, 0, 100, 10}, {0, 0, 100, 10}}},
      {"title bar",
       [](UiFrame& f) { fallback::titlebar(f, 10, 20, 200, 17); },
       {{10, 20, 200, 17}, {10, 36, 200, 1}, {14, 23, 11, 11}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto calls = drawn(c.build);
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_TRUE(is_white(calls[i])) << i;
    const auto got = shapes(calls);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].bounds, c.want[i]) << i;
  }
}

TEST(FallbackParts, ColoursOfTheStates) {
  const auto cell = shapes(drawn([](UiFrame& f) { fallback::cell(f, 0, 0, 20, 20, false); }));
  expect_color(cell.at(0).top, palette::kInactiveCell);
  expect_color(cell.at(1).top, palette::kFrameGrey);
  expect_color(shapes(drawn([](UiFrame& f) { fallback::slot_cell(f, 0, 0, 20, 20); })).at(0).top,
               palette::kSlotTop);
  auto calls = drawn([](UiFrame& f) {
    fallback::gauge(f, 0, 0, 100, 10, 0.5F, true);
    fallback::gauge(f, 0, 0, 100, 10, 0.5F, false);
  });
  expect_color(top_color(calls[1]), {0.82F, 0.44F, 0.55F, 1});
  expect_color(top_color(calls[3]), {0.44F, 0.55F, 0.82F, 1});
  // A quarter of 100 px is 25 px with rounded corners of 2: 16 outline points.
  calls = drawn([](UiFrame& f) { fallback::gauge(f, 0, 0, 100, 10, 0.25F, false); });
  EXPECT_EQ(calls[1].vertices.size(), 17U);
}

TEST(FallbackTitleBar, IconLightsUnderTheRawPointerEdgesIncluded) {
  struct Case {
    float px, py;
    bool hovered;
  };
  // Title bar at (10, 20): the icon spans x 14 to 25, y 23 to 34.
  for (const Case c :
       {Case{25, 34, true}, Case{14, 23, true}, Case{25.5F, 30, false}, Case{20, 34.5F, false}}) {
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
    const auto calls =
        drawn([](UiFrame& f) { fallback::titlebar(f, 10, 20, 200, 17); }, c.px, c.py);
    ASSERT_EQ(calls.size(), 3U);
    expect_color(top_color(calls[2]), c.hovered ? palette::kSysButtonHovered : palette::kSysButton);
  }
  const auto calls = drawn([](UiFrame& f) { fallback::titlebar(f, 10, 20, 200, 17); });
  expect_color(top_color(calls[0]), palette::kTitleTop);
  expect_color(top_color(calls[1]), palette::kTitleLine);
}

TEST(FallbackSysButton, GlyphCentredInItsColour) {
  auto calls = drawn([](UiFrame& f) { fallback::sys_button(f, 10, 20, 12, true, std::nullopt); });
  ASSERT_EQ(calls.size(), 1U);
  expect_color(top_color(calls[0]), palette::kSysButtonHovered);
  calls = drawn([](UiFrame& f) { fallback::sys_button(f, 10, 20, 12, false, U'x'); });
  ASSERT_EQ(calls.size(), 2U);
  expect_color(top_color(calls[0]), palette::kSysButton);
  ASSERT_TRUE(is_text(calls[1]));
  EXPECT_EQ(glyph_text(calls[1]), "x");
  expect_color(top_color(calls[1]), palette::kSysButtonGlyph);
  // Pen (10 + (12 − 8) / 2, 32 − 8 + 1) = (12, 25); the fake glyph lies 1
  // right of the pen and 9 above it.
  EXPECT_EQ(bounds(calls[1]).x, 13.0F);
  EXPECT_EQ(bounds(calls[1]).y, 16.0F);
}

}  // namespace
}  // namespace fallback_test
