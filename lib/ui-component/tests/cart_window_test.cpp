#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::cart_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::CartWindow;
using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::image_of;
using test_support::moved_stack;
using test_support::MovedStack;
using test_support::Screen;
using ui_core::event::NamedKey;

Item carried(std::int16_t index, std::int16_t amount = 1) {
  return test_support::make_item(index, ItemType::Etc, amount);
}

// The cart shown at its default place (80, 120) without textures: the grid
// starts at (92, 141), cells 32 apart; the collapse box is at (249, 123).
struct CartScreen {
  Screen s;
  GameRecords records;
  CartWindow window;

  CartScreen() { window.open = true; }
  auto frame() { return s.windows_frame(records.data(), window); }
  static std::pair<float, float> cell(int column, int row) {
    return {108.0F + 32.0F * static_cast<float>(column), 157.0F + 32.0F * static_cast<float>(row)};
  }
  void fill(int count) {
    for (int i = 0; i < count; ++i) {
      records.character.cart.items.append(carried(static_cast<std::int16_t>(i), 2));
    }
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    frame();
    s.release();
  }
};

// Where the icon of cart item `index` was drawn; none when it was not.
std::optional<ui_core::Rect> icon_at(const std::vector<ui_core::UiDrawCall>& calls, int index) {
  const std::string path = "data/texture/유저인터페이스/item/icon" + std::to_string(index) + ".bmp";
  for (const auto& call : calls) {
    if (image_of(call) == path) return test_support::bounds(call);
  }
  return std::nullopt;
}

bool draws_scrollbar(const std::vector<ui_core::UiDrawCall>& calls) {
  return test_support::image_quads(calls, "data/texture/유저인터페이스/scroll0up.bmp") > 0;
}

TEST(CartWindow, MoreThanTwentyItemsScrollByRowsOfFive) {
  CartScreen twenty;
  twenty.window.set_has_grf_textures(true);
  twenty.fill(20);
  twenty.window.scroll_row = 3;
  auto f = twenty.frame();
  EXPECT_FALSE(draws_scrollbar(f.calls()));
  EXPECT_EQ(twenty.window.scroll_row, 0U);
  EXPECT_TRUE(icon_at(f.calls(), 19));

  CartScreen more;
  more.window.set_has_grf_textures(true);
  more.fill(21);
  f = more.frame();
  EXPECT_TRUE(draws_scrollbar(f.calls()));
  EXPECT_FALSE(icon_at(f.calls(), 20));
  // One row down, at most: the last row holds the 21st item alone.
  more.window.scroll_row = 4;
  f = more.frame();
  EXPECT_EQ(more.window.scroll_row, 1U);
  EXPECT_FALSE(icon_at(f.calls(), 4));
  EXPECT_TRUE(icon_at(f.calls(), 5));
  const auto last = icon_at(f.calls(), 20);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, (ui_core::Rect{96, 141 + 96 + 4, 24, 24}));
}

TEST(CartWindow, WeightInWholeUnits) {
  CartScreen cart;
  cart.records.character.cart.weight = 1234;
  cart.records.character.cart.max_weight = 8009;
  const auto f = cart.frame();
  const auto weight = test_support::find_text(f.calls(), "123/800");
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->x, 84);
  EXPECT_EQ(weight->y, 287);
}

TEST(CartWindow, DoubleClickTakesTheWholeStackEvenWithThePromptOpen) {
  CartScreen cart;
  cart.records.character.cart.items = {carried(3, 1), carried(4, 30)};
  cart.window.open_qty_dialog(CartWindow::kFromInventory, 9, 5, "Item9");
  cart.frame();
  const auto [x, y] = CartScreen::cell(1, 0);
  test_support::double_click_at(cart.s, x, y);
  const auto f = cart.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromCart});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->cart_index, 4);
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->count, 30);
  EXPECT_EQ(cart.window.qty_index, 9);  // the prompt stays
}

TEST(CartWindow, RightClickAsksForTheItemsInformation) {
  CartScreen cart;
  cart.records.character.cart.items = {carried(3, 7)};
  const auto [x, y] = CartScreen::cell(0, 0);
  cart.s.pointer(x, y);
  cart.s.right_press();
  const auto f = cart.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ShowItemInfo});
  EXPECT_EQ(f.events[0].get_if<events::ShowItemInfo>()->item.index, 3);
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"Item37ea"});
}

TEST(CartWindow, DropsFromInventoryAndStorage) {
  struct Case {
    std::uint32_t kind;
    std::int16_t index;
    std::optional<GameEventKind> intent;
    std::optional<std::uint16_t> prompt_kind;
    // What the prompt sends once an amount is confirmed.
    std::optional<GameEventKind> confirmed;
  };
  const Case cases[] = {
      {800, 2, GameEventKind::MoveItemToCart, std::nullopt, std::nullopt},
      {800, 3, std::nullopt, CartWindow::kFromInventory, GameEventKind::MoveItemToCart},
      {3800, 6, GameEventKind::MoveStorageItemToCart, std::nullopt, std::nullopt},
      {3800, 7, std::nullopt, CartWindow::kFromStorage, GameEventKind::MoveStorageItemToCart},
      {3800, 2, std::nullopt, std::nullopt, std::nullopt},  // no such stored item
      {1800, 2, std::nullopt, std::nullopt, std::nullopt},  // its own cells
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
    CartScreen cart;
    auto& character = cart.records.character;
    character.inventory.items = {carried(2, 1), carried(3, 4)};
    character.storage.items = {carried(6, 1), carried(7, 8)};
    const auto data = cart.records.data();
    const auto [x, y] = CartScreen::cell(2, 1);
    test_support::drop_at(cart.s, x, y, c.kind, static_cast<std::uint16_t>(c.index),
                          [&](ui_core::UiFrame& f) { (void)cart.window.build(f, data); });
    const auto f = cart.frame();
    if (c.intent) {
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{*c.intent});
    } else {
      EXPECT_TRUE(f.events.empty());
    }
    EXPECT_EQ(cart.window.qty_dialog.has_value(), c.prompt_kind.has_value());
    if (!c.prompt_kind) continue;
    EXPECT_EQ(cart.window.qty_kind, *c.prompt_kind);
    // Confirmed, the prompt moves what was typed.
    cart.s.type("2");
    cart.frame();
    cart.s.key(NamedKey::Enter);
    const auto confirmed = cart.frame();
    ASSERT_EQ(event_kinds(confirmed.events), std::vector<GameEventKind>{*c.confirmed});
    EXPECT_EQ(moved_stack(confirmed.events[0]), (MovedStack{c.index, 2}));
    EXPECT_FALSE(cart.window.qty_dialog);
  }
}

// With the player's setting to skip the amount question, a stack dropped
// on the cart comes over whole, with no prompt: each source asks for its own
// move of the whole stack.
TEST(CartWindow, WithTheAmountQuestionSkippedADroppedStackMovesWhole) {
  struct Case {
    const char* name;
    std::uint32_t kind;
    std::int16_t index;
    GameEventKind moved_kind;
    MovedStack moved;
  };
  const Case cases[] = {
      {"an inventory stack", 800, 3, GameEventKind::MoveItemToCart, {3, 4}},
      {"a stored stack", 3800, 7, GameEventKind::MoveStorageItemToCart, {7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CartScreen cart;
    cart.records.no_item_amount_question = true;
    auto& character = cart.records.character;
    character.inventory.items = {carried(3, 4)};
    character.storage.items = {carried(7, 8)};
    const auto data = cart.records.data();
    const auto [x, y] = CartScreen::cell(2, 1);
    test_support::drop_at(cart.s, x, y, c.kind, static_cast<std::uint16_t>(c.index),
                          [&](ui_core::UiFrame& f) { (void)cart.window.build(f, data); });
    const auto f = cart.frame();
    EXPECT_FALSE(cart.window.qty_dialog);
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{c.moved_kind});
    EXPECT_EQ(moved_stack(f.events[0]), c.moved);
  }
}

TEST(CartWindow, CollapsingHidesThePromptUntilExpanded) {
  CartScreen cart;
  cart.window.open_qty_dialog(CartWindow::kFromStorage, 7, 8, "Item7");
  cart.frame();
  cart.s.type("5");
  EXPECT_TRUE(cart.frame().shows("Item7"));

  cart.click(254, 128);
  EXPECT_TRUE(cart.window.collapsed);
  auto f = cart.frame();
  EXPECT_FALSE(f.shows("Item7"));
  EXPECT_EQ(cart.s.window_rect(1800)->height, 17);
  ASSERT_TRUE(cart.window.qty_dialog);

  cart.click(254, 128);
  EXPECT_FALSE(cart.window.collapsed);
  f = cart.frame();
  EXPECT_TRUE(f.shows("Item7"));
  EXPECT_EQ(cart.window.qty_dialog->input.text, "5");
}

TEST(CartWindow, EscapeClosesThePromptThenHidesTheCart) {
  CartScreen cart;
  cart.window.open_qty_dialog(CartWindow::kFromStorage, 7, 8, "Item7");
  const auto data = cart.records.data();
  EXPECT_TRUE(cart.window.wants_escape(data));
  EXPECT_TRUE(cart.window.on_escape(data).empty());
  EXPECT_FALSE(cart.window.qty_dialog);
  EXPECT_TRUE(cart.window.open);
  EXPECT_TRUE(cart.window.on_escape(data).empty());
  EXPECT_FALSE(cart.window.open);
  EXPECT_FALSE(cart.window.wants_escape(data));
  EXPECT_TRUE(cart.frame().calls().empty());
}

TEST(CartWindow, TheCloseBoxHidesTheCartAndDropsThePrompt) {
  CartScreen cart;
  cart.window.open_qty_dialog(CartWindow::kFromStorage, 7, 8, "Item7");
  cart.click(268, 128);
  EXPECT_FALSE(cart.window.open);
  EXPECT_TRUE(cart.frame().calls().empty());
  EXPECT_FALSE(cart.window.qty_dialog);
}

}  // namespace
}  // namespace kelvanor::ui_component::cart_window_test
