#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::ui_component::cart_select_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::CartSelectWindow;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::Screen;

// The window at its default place (200, 160): row k spans
// (206, 183 + 44k), 158 x 42.
struct CartChoice {
  Screen s;
  GameRecords records;
  CartSelectWindow window;

  explicit CartChoice(std::uint16_t level) {
    records.character.base_level = level;
    window.open = true;
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  static float row_y(int k) { return 204.0F + 44.0F * static_cast<float>(k); }
};

TEST(CartSelectWindow, CartsUnlockByBaseLevel) {
  struct Case {
    std::uint16_t level;
    std::vector<std::string> texts;
    std::size_t available;
  };
  const Case cases[] = {
      {39, {"Cart1", "Cart2(Lv40)", "Cart3(Lv65)", "Cart4(Lv80)", "Cart5(Lv90)"}, 1},
      {40, {"Cart1", "Cart2", "Cart3(Lv65)", "Cart4(Lv80)", "Cart5(Lv90)"}, 2},
      {90, {"Cart1", "Cart2", "Cart3", "Cart4", "Cart5"}, 5},
  };
  const ui_core::Color grey{0.5F, 0.5F, 0.5F, 1.0F};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    CartChoice choice(c.level);
    const auto f = choice.frame();
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      const auto text = test_support::find_text(f.calls(), c.texts[k]);
      ASSERT_TRUE(text) << c.texts[k];
      EXPECT_EQ(text->x, 254);
      EXPECT_EQ(text->y, 206 + 44 * static_cast<float>(k));
      if (k >= c.available) test_support::expect_color(text->color, grey);
    }
    ASSERT_EQ(choice.window.previews.size(), c.available);
    for (std::size_t k = 0; k < c.available; ++k) {
      EXPECT_EQ(choice.window.previews[k].first, k + 1);
      EXPECT_EQ(choice.window.previews[k].second,
                (std::array<float, 2>{228, 219 + 44 * static_cast<float>(k)}));
    }
    EXPECT_EQ(choice.window.preview_index, f.calls().size());
  }
}

TEST(CartSelectWindow, AClickOnAnAvailableCartChoosesItAndCloses) {
  CartChoice choice(65);
  choice.frame();
  // Locked: nothing.
  choice.s.pointer(280, CartChoice::row_y(3));
  choice.s.press();
  auto f = choice.frame();
  choice.s.release();
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(choice.window.open);

  choice.s.pointer(280, CartChoice::row_y(2));
  choice.s.press();
  f = choice.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ChangeCart});
  EXPECT_EQ(f.events[0].get_if<events::ChangeCart>()->cart_type, 3);
  EXPECT_FALSE(choice.window.open);
  // The rows after the chosen one are still drawn in that frame.
  EXPECT_TRUE(f.shows("Cart5(Lv90)"));
}

TEST(CartSelectWindow, ClosedItPublishesNoPreviews) {
  CartChoice choice(90);
  choice.frame();
  ASSERT_FALSE(choice.window.previews.empty());
  // The close box at (356, 163).
  choice.s.pointer(361, 168);
  choice.s.press();
  EXPECT_TRUE(choice.frame().events.empty());
  EXPECT_FALSE(choice.window.open);
  EXPECT_TRUE(choice.window.previews.empty());
  EXPECT_FALSE(choice.window.preview_index);

  choice.window.open = true;
  const auto data = choice.records.data();
  EXPECT_TRUE(choice.window.wants_escape(data));
  (void)choice.window.on_escape(data);
  EXPECT_FALSE(choice.window.open);
  EXPECT_TRUE(choice.frame().calls().empty());
  EXPECT_TRUE(choice.window.previews.empty());
}

}  // namespace
}  // namespace kelvanor::ui_component::cart_select_window_test
