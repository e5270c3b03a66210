#include <kelvanor/ui_component/helper/dropdown.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dropdown_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::helper::Dropdown;
using kelvanor::ui_component::helper::DropdownResponse;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;

const std::vector<std::string> kOptions = {"a", "b", "c", "d", "e"};

// An owner window's build: clear `just_opened`, the box, then the list.
struct Owner {
  Screen s;
  Dropdown dropdown;
  Rect box{10, 400, 100, 20};
  Rect bounds_rect{0, 300, 300, 150};
  bool disabled = false;
  DropdownResponse response;
  std::optional<std::size_t> chosen;

  UiFrameOutput frame() {
    return s.frame([&](UiFrame& f) {
      dropdown.just_opened = false;
      response = dropdown.show(f, 50, box, "b", kOptions.size(), bounds_rect, disabled);
      chosen.reset();
      if (response.list) chosen = dropdown.show_overlay(f, *response.list, 60, kOptions);
    });
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    frame();
    s.release();
  }
};

TEST(Dropdown, ListOpensBelowOrAboveWithinTheWindow) {
  struct Case {
    const char* name;
    Rect bounds;
    float top;
  };
  // Five rows of 16 under a box at y 400, 20 high: 420 + 80.
  const Case cases[] = {
      {"room below", {0, 300, 300, 300}, 420},
      {"window bottom at 450: above", {0, 300, 300, 150}, 320},
      {"above, not past the window top", {0, 350, 300, 100}, 350},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owner o;
    o.bounds_rect = c.bounds;
    o.click(50, 410);
    EXPECT_TRUE(o.response.clicked);
    EXPECT_TRUE(o.dropdown.open);
    EXPECT_EQ(o.response.list, (Rect{10, c.top, 100, 80}));
  }
}

TEST(Dropdown, OpeningClickNeverChoosesAnOptionThenARowDoes) {
  Owner o;
  o.bounds_rect = {0, 380, 300, 60};  // the list (380 to 460) opens over the box
  o.click(50, 410);
  ASSERT_EQ(o.response.list, (Rect{10, 380, 100, 80}));
  EXPECT_EQ(o.chosen, std::nullopt);
  EXPECT_TRUE(o.dropdown.open);
  o.click(50, 430);  // the fourth row, over nothing else
  EXPECT_EQ(o.chosen, std::size_t{3});
  EXPECT_FALSE(o.dropdown.open);
}

TEST(Dropdown, OnlyTheBoxClosesTheListAndDisabledIgnoresClicks) {
  Owner o;
  o.bounds_rect = {0, 0, 600, 600};
  o.click(50, 410);
  o.click(250, 250);  // outside: stays open
  EXPECT_TRUE(o.dropdown.open);
  o.disabled = true;
  o.click(50, 410);
  EXPECT_FALSE(o.response.clicked);
  EXPECT_TRUE(o.dropdown.open);
  EXPECT_EQ(o.response.list, (Rect{10, 420, 100, 80}));
  o.disabled = false;
  o.click(50, 410);
  EXPECT_FALSE(o.dropdown.open);
  EXPECT_EQ(o.response.list, std::nullopt);
}

TEST(Dropdown, BoxAndArrowInBothLooks) {
  Owner o;
  auto out = o.frame();
  ASSERT_EQ(out.draw_calls.size(), 5U + 1U + 4U);  // box and edges, label, arrow
  EXPECT_EQ(bounds(out.draw_calls[0]), o.box);
  expect_color(top_color(out.draw_calls[1]), kelvanor::ui_core::rgb_bytes(194, 194, 194));
  // The arrow square is (90, 400, 20, 20): a triangle from x 96.5, y 406.
  EXPECT_EQ(bounds(out.draw_calls[6]), (Rect{96.5F, 406, 7, 1}));
  EXPECT_EQ(bounds(out.draw_calls[9]), (Rect{99.5F, 409, 1, 1}));
  expect_color(top_color(out.draw_calls[9]), {0, 0, 0, 1});

  o.s.textures_loaded = true;
  const std::string folder = "data/texture/유저인터페이스/basic_interface/";
  out = o.frame();
  EXPECT_EQ(image_of(out.draw_calls[6]), folder + "txtbox_btn_a.bmp");
  EXPECT_EQ(bounds(out.draw_calls[6]), (Rect{90, 400, 20, 20}));
  o.s.pointer(100, 410);
  out = o.frame();
  EXPECT_EQ(image_of(out.draw_calls[6]), folder + "txtbox_btn_b.bmp");
  o.s.press();
  out = o.frame();
  EXPECT_EQ(image_of(out.draw_calls[6]), folder + "txtbox_btn_c.bmp");
}

TEST(Dropdown, HoveredOptionMarkedOverTheList) {
  Owner o;
  o.bounds_rect = {0, 0, 600, 600};
  o.click(50, 410);
  o.s.pointer(50, 440);  // the second row
  const auto out = o.frame();
  EXPECT_TRUE(out.pointer_on_control);
  // After the box (10 calls): the list and its edges, then per row its mark
  // (when hovered) and its text.
  EXPECT_EQ(bounds(out.draw_calls[10]), (Rect{10, 420, 100, 80}));
  EXPECT_EQ(bounds(out.draw_calls[16]), (Rect{10, 436, 100, 16}));
  expect_color(top_color(out.draw_calls[16]), kelvanor::ui_core::rgb_bytes(115, 158, 239));
}

}  // namespace
}  // namespace dropdown_test
