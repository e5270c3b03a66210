#include <kelvanor/ui_component/game/level_up_notification_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::ui_component::level_up_notification_window_test {
namespace {

using game::LevelUpNotificationWindow;
using test_support::Screen;
using ui_core::Rect;

const std::string kOff = "data/texture/유저인터페이스/basic_interface/lv_up_off.bmp";
const std::string kOn = "data/texture/유저인터페이스/basic_interface/lv_up_on.bmp";

// A 1024 x 768 screen with the notice built as the in-game assembly does,
// after the windows.
struct Notice {
  Screen s;
  LevelUpNotificationWindow window;
  std::uint8_t result = 0;

  Notice() { s.ctx.handle_event(ui_core::event::Resized{1024, 768}); }
  std::vector<ui_core::UiDrawCall> frame() {
    return s.frame([&](ui_core::UiFrame& f) { result = window.build(f); }).draw_calls;
  }
};

// The icons drawn: image and rectangle.
std::vector<std::pair<std::string, Rect>> icons(const std::vector<ui_core::UiDrawCall>& calls) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const auto& call : calls)
    out.emplace_back(test_support::image_of(call), test_support::bounds(call));
  return out;
}

TEST(LevelUpNotificationWindow, NothingPendingDrawsNothing) {
  Notice n;
  EXPECT_TRUE(n.frame().empty());
  EXPECT_EQ(n.result, 0);
}

TEST(LevelUpNotificationWindow, IconsSitInTheBottomCornersJobLeftBaseRight) {
  Notice n;
  n.window.base_pending = true;
  n.window.job_pending = true;
  using Icons = std::vector<std::pair<std::string, Rect>>;
  EXPECT_EQ(icons(n.frame()), (Icons{{kOff, {0, 740, 52, 20}}, {kOff, {972, 740, 52, 20}}}));
  n.s.pointer(1000, 750);
  EXPECT_EQ(icons(n.frame()), (Icons{{kOff, {0, 740, 52, 20}}, {kOn, {972, 740, 52, 20}}}));

  // A click on the base icon answers 1 and hides only that one.
  n.s.press();
  n.s.release();
  (void)n.frame();
  EXPECT_EQ(n.result, LevelUpNotificationWindow::kBaseClicked);
  EXPECT_FALSE(n.window.base_pending);
  EXPECT_TRUE(n.window.job_pending);
  EXPECT_EQ(icons(n.frame()), (Icons{{kOff, {0, 740, 52, 20}}}));
  EXPECT_EQ(n.result, 0);

  n.s.pointer(10, 745);
  n.s.press();
  n.s.release();
  (void)n.frame();
  EXPECT_EQ(n.result, LevelUpNotificationWindow::kJobClicked);
  EXPECT_FALSE(n.window.job_pending);
}

TEST(LevelUpNotificationWindow, AWindowUnderAnIconGetsNoPointerThere) {
  Notice n;
  n.window.job_pending = true;
  n.s.pointer(20, 750);
  bool window_hovered = true;
  const auto frame = [&] {
    n.s.frame([&](ui_core::UiFrame& f) {
      const Rect under = f.window_fixed(700, 200, 100, 0, 668);
      window_hovered = f.interact(700, under).hovered;
      n.result = n.window.build(f);
    });
  };
  frame();
  frame();
  EXPECT_FALSE(window_hovered);
  // Beside the icon the window has the pointer.
  n.s.pointer(120, 750);
  frame();
  frame();
  EXPECT_TRUE(window_hovered);
}

TEST(LevelUpNotificationWindow, TheIconTakesItsSizeFromTheOffBitmap) {
  LevelUpNotificationWindow w;
  w.set_texture_sizes(test_support::size_lookup({{kOff, {60, 24}}}));
  EXPECT_EQ(w.icon_size, (ui_core::Vec2{60, 24}));
  Notice n;
  n.window.icon_size = w.icon_size;
  n.window.base_pending = true;
  EXPECT_EQ(test_support::bounds(n.frame().at(0)), (Rect{964, 736, 60, 24}));
}

}  // namespace
}  // namespace kelvanor::ui_component::level_up_notification_window_test
