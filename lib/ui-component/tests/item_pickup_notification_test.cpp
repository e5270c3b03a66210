#include <kelvanor/ui_component/game/item_pickup_notification.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::item_pickup_notification_test {
namespace {

using game::ItemPickupNotification;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::Rect;

const std::string kIcon = "data/texture/유저인터페이스/item/apple.bmp";

struct Notice {
  Screen s;
  GameRecords records;
  ItemPickupNotification window;
  ui_core::UiFrameOutput out;

  // One frame at `time` seconds.
  void frame(float time) {
    s.time = time;
    out =
        s.frame([&](ui_core::UiFrame& f) { EXPECT_TRUE(window.build(f, records.data()).empty()); });
  }
  [[nodiscard]] float text_alpha() const {
    const auto runs = test_support::placed_texts(out.draw_calls);
    EXPECT_EQ(runs.size(), 1U);
    return runs.empty() ? -1.0F : runs[0].color[3];
  }
};

TEST(ItemPickupNotification, ShowsFourSecondsFadingInTheLast) {
  Notice n;
  n.window.show("Apple", 3, kIcon);
  struct Step {
    float time;
    bool drawn;
    float alpha;
  };
  // The time starts at the first frame after `show`.
  for (const Step& step : std::vector<Step>{
           {10.0F, true, 1.0F}, {13.0F, true, 1.0F}, {13.5F, true, 0.5F}, {14.0F, true, 0.0F}}) {
    SCOPED_TRACE(step.time);
    n.frame(step.time);
    EXPECT_EQ(test_support::text_runs(n.out.draw_calls),
              (std::vector<std::string>{"Apple-3obtained."}));
    EXPECT_NEAR(n.text_alpha(), step.alpha, 1e-5);
  }
  n.frame(14.01F);
  EXPECT_TRUE(n.out.draw_calls.empty());
  EXPECT_FALSE(n.window.item_name);
  EXPECT_FALSE(n.window.icon_path);
  n.frame(20.0F);
  EXPECT_TRUE(n.out.draw_calls.empty());
}

TEST(ItemPickupNotification, ANewPickupReplacesTheNoticeForAFullFourSeconds) {
  Notice n;
  n.window.show("Apple", 1, kIcon);
  n.frame(10.0F);
  n.window.show("Red Potion", 5, std::nullopt);
  n.frame(12.0F);
  EXPECT_EQ(test_support::text_runs(n.out.draw_calls),
            (std::vector<std::string>{"RedPotion-5obtained."}));
  n.frame(15.5F);
  EXPECT_NEAR(n.text_alpha(), 0.5F, 1e-5);
  n.frame(16.0F);
  EXPECT_FALSE(n.out.draw_calls.empty());
  n.frame(16.5F);
  EXPECT_TRUE(n.out.draw_calls.empty());
}

TEST(ItemPickupNotification, CentredWithTheIconBeforeTheTextAndNoPointerUse) {
  struct Case {
    const char* name;
    std::optional<std::string> icon;
  };
  for (const auto& c : std::vector<Case>{
           {"A", kIcon}, {"A much longer item name", kIcon}, {"No icon", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    Notice n;
    n.window.show(c.name, 12, c.icon);
    // The pointer on the notice with the button down changes nothing.
    n.s.pointer(400, 60);
    n.s.press();
    n.frame(1.0F);
    EXPECT_FALSE(n.out.pointer_used);
    EXPECT_FALSE(n.out.pointer_on_control);
    const std::string text = std::string(c.name) + " - 12 obtained.";
    const float icon_width = c.icon ? 28.0F : 0.0F;
    const float width = n.s.font.measure_text(text) + icon_width + 8.0F;
    const float x = std::floor((800.0F - width) / 2.0F);
    // Without the frame bitmaps: the dark box, then the icon, then white text.
    const auto& calls = n.out.draw_calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(test_support::bounds(calls[0]), (Rect{x, 50, width, 32}));
    const auto icon = std::find_if(calls.begin(), calls.end(), [](const ui_core::UiDrawCall& call) {
      return test_support::image_of(call) == kIcon;
    });
    ASSERT_EQ(icon != calls.end(), c.icon.has_value());
    if (c.icon) {
      EXPECT_EQ(test_support::bounds(*icon), (Rect{x + 4, 54, 24, 24}));
    }
    const auto run = test_support::placed_texts(calls);
    ASSERT_EQ(run.size(), 1U);
    const float line = n.s.font.line_height();
    EXPECT_FLOAT_EQ(run[0].x, x + 4 + icon_width);
    EXPECT_FLOAT_EQ(run[0].y, 54 + (24 - line) / 2 + line);
    test_support::expect_color(run[0].color, {1, 1, 1, 1});
  }
}

TEST(ItemPickupNotification, SkinnedFrameTakesBlackText) {
  Notice n;
  n.window.set_texture_sizes(test_support::size_lookup({
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {4, 4}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {4, 4}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {4, 4}},
  }));
  n.window.show("Apple", 1, std::nullopt);
  n.frame(1.0F);
  EXPECT_EQ(test_support::image_of(n.out.draw_calls.at(0)),
            "data/texture/유저인터페이스/sysbox_lu.bmp");
  test_support::expect_color(test_support::placed_texts(n.out.draw_calls).at(0).color,
                             {0, 0, 0, 1});
}

}  // namespace
}  // namespace kelvanor::ui_component::item_pickup_notification_test
