#include <kelvanor/ui_component/helper/scrollbar.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace scrollbar_test {
namespace {

namespace scrollbar = kelvanor::ui_component::helper::scrollbar;
using kelvanor::test_support::bounds;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::helper::ScrollbarIds;
using kelvanor::ui_component::helper::ScrollThumbState;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
namespace event = kelvanor::ui_core::event;

const ScrollbarIds kIds{20, 21, 22};
const Rect kList{100, 100, 200, 200};

// A list window at (100, 100) with its bar at x 300, from y 100.
struct List {
  Screen s;
  std::size_t first = 0;
  std::size_t visible = 10;
  std::size_t max_first = 90;
  float height = 200;
  UiFrameOutput last;

  void frame() {
    last = s.frame([&](UiFrame& f) {
      first = scrollbar::scrollbar(f, kIds, first, visible, max_first, kList, 300, 100, height);
    });
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    frame();
    s.release();
    frame();
  }
  void wheel(float lines) { s.ctx.handle_event(event::Wheel{event::WheelUnit::Line, 0, lines}); }
};

TEST(Scrollbar, NothingWhenTheListFits) {
  List l;
  l.first = 5;
  l.max_first = 0;
  l.frame();
  EXPECT_EQ(l.first, 0U);
  EXPECT_TRUE(l.last.draw_calls.empty());
}

TEST(Scrollbar, ThumbSizedByTheVisibleShare) {
  struct Case {
    std::size_t first, visible, max_first;
    float thumb_top, thumb_height;
  };
  // Track 174 from y 113: 100 rows with 10 visible give a thumb of 17.4
  // and 156.6 free; 1000 rows with 5 visible stay at 8.
  const Case cases[] = {
      {45, 10, 90, 113 + 78.3F, 17.4F},
      {0, 10, 90, 113, 17.4F},
      {90, 10, 90, 113 + 156.6F, 17.4F},
      {0, 5, 995, 113, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    List l;
    l.first = c.first;
    l.visible = c.visible;
    l.max_first = c.max_first;
    l.frame();
    // Up arrow, track, down arrow, thumb.
    ASSERT_EQ(l.last.draw_calls.size(), 4U);
    EXPECT_EQ(bounds(l.last.draw_calls[0]), (Rect{300, 100, 13, 13}));
    EXPECT_EQ(bounds(l.last.draw_calls[1]), (Rect{300, 113, 13, 174}));
    EXPECT_EQ(bounds(l.last.draw_calls[2]), (Rect{300, 287, 13, 13}));
    const Rect thumb = bounds(l.last.draw_calls[3]);
    EXPECT_EQ(thumb.x, 302.0F);
    EXPECT_EQ(thumb.width, 9.0F);
    EXPECT_NEAR(thumb.y, c.thumb_top, 1e-3);
    EXPECT_NEAR(thumb.height, c.thumb_height, 1e-3);
  }
}

TEST(Scrollbar, WheelArrowsAndPagesMoveAndAddUp) {
  List l;
  l.s.pointer(150, 150);  // over the list
  l.wheel(3);             // up at 0 stays
  l.frame();
  EXPECT_EQ(l.first, 0U);
  l.wheel(-5);  // any size: one row
  l.frame();
  EXPECT_EQ(l.first, 1U);
  l.click(305, 290);  // down arrow
  EXPECT_EQ(l.first, 2U);
  l.click(305, 105);  // up arrow
  EXPECT_EQ(l.first, 1U);
  // An arrow click and the wheel in one frame move two rows.
  l.wheel(-1);
  l.click(305, 290);
  EXPECT_EQ(l.first, 3U);
  // Pages of visible − 1 rows below and above the thumb.
  l.click(305, 250);
  EXPECT_EQ(l.first, 12U);
  l.click(305, 114);
  EXPECT_EQ(l.first, 3U);

  l.first = 90;
  l.wheel(-1);
  l.frame();
  EXPECT_EQ(l.first, 90U);

  List one;
  one.visible = 1;
  one.max_first = 99;
  one.click(305, 250);
  EXPECT_EQ(one.first, 1U);
}

TEST(Scrollbar, ThumbDragFollowsThePointerAndClamps) {
  List l;
  l.s.pointer(305, 120);  // on the thumb (113 to 130.4)
  l.s.press();
  l.frame();
  l.s.pointer(305, 120 + 156.6F);  // down by the free length
  l.frame();
  EXPECT_EQ(l.first, 90U);
  l.s.pointer(305, 150);
  l.frame();
  EXPECT_EQ(l.first, 17U);  // round(90 / 156.6 × 30) = round(17.24)
  l.s.pointer(700, 900);    // far past the track, off the bar
  l.frame();
  EXPECT_EQ(l.first, 90U);
  l.s.pointer(305, -500);
  l.frame();
  EXPECT_EQ(l.first, 0U);
  l.s.release();
  l.frame();
  EXPECT_FALSE(l.s.cache.get_or_default<ScrollThumbState>(kIds.thumb).dragging);
  l.s.pointer(305, 250);
  l.frame();
  EXPECT_EQ(l.first, 0U);  // no drag after the release
}

TEST(Scrollbar, DragOfAHugeListSaturates) {
  // Track 0: the thumb is 8 high, so nothing is free; a drag of 10 pixels
  // over 10^12 rows asks for a row beyond 32 bits.
  List l;
  l.height = 26;
  l.visible = 1;
  l.max_first = 1000000000000;
  l.s.pointer(305, 115);
  l.s.press();
  l.frame();
  l.s.pointer(305, 125);
  l.frame();
  EXPECT_EQ(l.first, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
}

TEST(Scrollbar, PressOnTheBarKeepsTheWindowInPlace) {
  Screen s;
  auto build = [&](UiFrame& f) {
    f.window_at(1, 220, 200, 20, 100, 100);
    std::size_t first = 0;
    first = scrollbar::scrollbar(f, kIds, first, 10, 90, kList, 300, 100, 200);
  };
  s.frame(build);
  s.pointer(305, 110);  // in the title bar and on the up arrow
  s.press();
  s.frame(build);
  EXPECT_FALSE(s.cache.get_or_default<kelvanor::ui_core::WindowState>(1).dragging);
}

TEST(Scrollbar, TexturedTrackTilesAndThumbPieces) {
  List l;
  l.s.textures_loaded = true;
  l.height = 60;  // track 34, from 113 to 147
  l.frame();
  const std::string folder = "data/texture/유저인터페이스/";
  std::vector<std::pair<std::string, Rect>> got;
  // Each tile as drawn, whether tiles of one picture share a call or not.
  for (const auto& call : l.last.draw_calls) {
    for (const auto& shape : shapes({call})) got.emplace_back(image_of(call), shape.bounds);
  }
  ASSERT_GE(got.size(), 5U);
  EXPECT_EQ(got[0], std::pair(folder + "scroll0up.bmp", Rect{300, 101, 13, 13}));
  EXPECT_EQ(got[1], std::pair(folder + "scroll0mid.bmp", Rect{300, 113, 13, 13}));
  EXPECT_EQ(got[2], std::pair(folder + "scroll0mid.bmp", Rect{300, 126, 13, 13}));
  EXPECT_EQ(got[3], std::pair(folder + "scroll0mid.bmp", Rect{300, 134, 13, 13}));
  EXPECT_EQ(got[4], std::pair(folder + "scroll0down.bmp", Rect{300, 146, 13, 13}));
  // Thumb max(10 × 34 / 100, 8) = 8 high at 113: top and bottom pieces
  // only (no middle tile starts below 113 + 4).
  ASSERT_EQ(got.size(), 7U);
  EXPECT_EQ(got[5], std::pair(folder + "scroll0bar_up.bmp", Rect{300, 113, 13, 4}));
  EXPECT_EQ(got[6], std::pair(folder + "scroll0bar_down.bmp", Rect{300, 117, 13, 4}));

  const auto paths = scrollbar::grf_texture_paths();
  ASSERT_EQ(paths.size(), 6U);
  EXPECT_EQ(paths[2], folder + "scroll0mid.bmp");
  EXPECT_EQ(paths[5], folder + "scroll0bar_down.bmp");
}

}  // namespace
}  // namespace scrollbar_test
