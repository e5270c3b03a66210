#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::storage_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using game::StorageWindow;
using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::moved_stack;
using test_support::MovedStack;
using test_support::Screen;
using ui_core::event::NamedKey;

constexpr std::string_view kStorageSlotImage =
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp";
constexpr std::string_view kStorageScrollImage = "data/texture/유저인터페이스/scroll0up.bmp";

Item stored(std::int16_t index, ItemType type, std::int16_t amount = 1) {
  return test_support::make_item(index, type, amount);
}

// Storage open with a capacity of 600, the window placed at (320, 80), as a
// saved layout places it, without textures: the tabs are 20 x 32 at x 320,
// the list starts at (356, 97) and its rows are 32 high.
struct StorageScreen {
  Screen s;
  GameRecords records;
  StorageWindow window;

  StorageScreen() {
    s.saved[StorageWindow::kId] = {320.0F, 80.0F};
    auto& storage = records.character.storage;
    storage.open = true;
    storage.max_count = 600;
  }
  void store(const Item& item) {
    records.character.storage.items.append(item);
    records.character.storage.count += 1;
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  static float row_y(int row) { return 113.0F + 32.0F * static_cast<float>(row); }
  void drop(std::uint32_t kind, std::uint64_t value) {
    const auto data = records.data();
    test_support::drop_at(s, 460, row_y(1), kind, value,
                          [&](ui_core::UiFrame& f) { (void)window.build(f, data); });
  }
  // Types `text` over the prompt's preselected amount and confirms it.
  auto confirm_prompt(std::string_view text) {
    s.type(text);
    frame();
    s.key(NamedKey::Enter);
    return frame();
  }
};

TEST(StorageWindow, FillTextShowsCountAndCapacityRedOnlyWhenFull) {
  struct Case {
    std::uint16_t count, capacity;
    std::string text;
    ui_core::Color color;
  };
  const ui_core::Color black{0, 0, 0, 1};
  const ui_core::Color red{0.7F, 0.1F, 0.1F, 1};
  const Case cases[] = {
      {0, 600, "0/600", black},   {599, 600, "599/600", black},
      {600, 600, "600/600", red}, {0, 0, "0/0", black},  // no capacity: never red
      {5, 0, "5/0", black},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StorageScreen st;
    st.window.set_has_grf_textures(true);
    st.records.character.storage.count = c.count;
    st.records.character.storage.max_count = c.capacity;
    const auto f = st.frame();
    // Empty: every row's slot, and no scrollbar.
    EXPECT_EQ(test_support::image_quads(f.calls(), kStorageSlotImage), 8U);
    EXPECT_EQ(test_support::image_quads(f.calls(), kStorageScrollImage), 0U);
    const auto fill = test_support::find_text(f.calls(), c.text);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->x, 326);
    EXPECT_EQ(fill->y, 371);
    test_support::expect_color(fill->color, c.color);
  }
}

TEST(StorageWindow, RowsListTheSelectedTabAndScrollPastEight) {
  StorageScreen st;
  st.window.set_has_grf_textures(true);
  for (std::int16_t i = 0; i < 10; ++i) st.store(stored(i, ItemType::Etc, 3));
  st.store(stored(20, ItemType::Healing));
  auto f = st.frame();
  EXPECT_TRUE(f.shows("Item20"));
  EXPECT_FALSE(f.shows("Item0"));

  // The third tab holds ten: a scrollbar, and the list stops two rows down.
  st.s.pointer(330, 113 + 64);
  st.s.press();
  st.frame();
  st.s.release();
  EXPECT_EQ(st.window.tab, 2);
  st.window.scroll_row = 5;
  f = st.frame();
  EXPECT_EQ(st.window.scroll_row, 2U);
  EXPECT_GT(test_support::image_quads(f.calls(), kStorageScrollImage), 0U);
  EXPECT_TRUE(f.shows("Item2"));
  EXPECT_TRUE(f.shows("Item9"));
  EXPECT_FALSE(f.shows("Item1"));
  const auto amount = test_support::find_text(f.calls(), "3");
  ASSERT_TRUE(amount);
  EXPECT_EQ(amount->y, 97 + 26);

  // The tab already selected keeps the scroll; another starts at the top.
  st.s.press();
  st.frame();
  st.s.release();
  EXPECT_EQ(st.window.scroll_row, 2U);
  st.s.pointer(330, 113 + 32);
  st.s.press();
  st.frame();
  st.s.release();
  EXPECT_EQ(st.window.tab, 1);
  EXPECT_EQ(st.window.scroll_row, 0U);
}

TEST(StorageWindow, TheGripResizesInWholeRowsWithinEightToSeventeen) {
  struct Case {
    float dy;
    std::size_t rows;
  };
  const Case cases[] = {{40, 9}, {16, 9}, {-100, 8}, {400, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    StorageScreen st;
    // The grip of the 8-row window: (587, 367), 13 x 13.
    st.s.pointer(593, 373);
    st.s.press();
    st.frame();
    st.s.pointer(593, 373 + c.dy);
    st.frame();
    EXPECT_EQ(st.window.rows, c.rows);
    EXPECT_EQ(st.window.window_size().y, static_cast<float>(c.rows) * 32 + 44);
    st.s.release();
    st.frame();
    EXPECT_EQ(st.s.window_rect(3800)->height, static_cast<float>(c.rows) * 32 + 44);
  }
  StorageWindow window;
  window.set_rows(3);
  EXPECT_EQ(window.rows, 8U);
  window.set_rows(40);
  EXPECT_EQ(window.rows, 17U);
}

TEST(StorageWindow, WithdrawingIntoAFullInventory) {
  struct Case {
    const char* what;
    std::size_t entries;
    ItemType last_type;
    bool last_matches;
    bool refused;
  };
  const Case cases[] = {
      {"100 entries, a stack to join", 100, ItemType::Etc, true, false},
      {"100 entries, a weapon of the same id", 100, ItemType::Weapon, true, true},
      {"100 entries, nothing of the id", 100, ItemType::Etc, false, true},
      {"99 entries, a stack to join", 99, ItemType::Etc, true, false},
      {"99 entries, a weapon of the same id", 99, ItemType::Weapon, true, false},
      {"no entries", 0, ItemType::Etc, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StorageScreen st;
    st.store(stored(10, ItemType::Etc));
    auto& carried = st.records.character.inventory.items;
    for (std::size_t i = 0; i < c.entries; ++i) {
      auto entry = stored(static_cast<std::int16_t>(100 + i), ItemType::Armor);
      if (i + 1 == c.entries) {
        entry.item_type = c.last_type;
        entry.item_id = c.last_matches ? 510 : 1;
      }
      carried.append(std::move(entry));
    }
    const auto out = st.window.begin_withdraw(st.records.data(), 10);
    ASSERT_EQ(out.size(), 1U);
    if (c.refused) {
      ASSERT_EQ(out[0].kind(), GameEventKind::SystemMessage);
      EXPECT_EQ(out[0].get_if<events::SystemMessage>()->text,
                "Cannot withdraw: inventory is full.");
    } else {
      ASSERT_EQ(out[0].kind(), GameEventKind::MoveItemFromStorage);
      EXPECT_EQ(out[0].get_if<events::MoveItemFromStorage>()->count, 1);
    }
  }
}

TEST(StorageWindow, DoubleClickWithdrawsOneOrAsksForTheAmount) {
  StorageScreen st;
  st.store(stored(4, ItemType::Healing, 1));
  st.store(stored(5, ItemType::Healing, 7));
  test_support::double_click_at(st.s, 460, StorageScreen::row_y(0));
  auto f = st.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromStorage});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromStorage>()->storage_index, 4);
  st.s.pointer(0, 0);
  st.frame();

  test_support::double_click_at(st.s, 460, StorageScreen::row_y(1));
  f = st.frame();
  EXPECT_TRUE(f.events.empty());
  ASSERT_TRUE(st.window.qty_dialog);
  EXPECT_EQ(st.window.qty_kind, StorageWindow::kToInventory);
  EXPECT_EQ(st.window.qty_dialog->input.text, "7");
  EXPECT_TRUE(st.window.owns_keyboard(st.records.data()));

  // More than the stack holds sends the whole stack.
  f = st.confirm_prompt("99");
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromStorage});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromStorage>()->storage_index, 5);
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromStorage>()->count, 7);
  EXPECT_FALSE(st.window.qty_dialog);
}

// The prompt holds the pointer: a double click on the list takes nothing
// out, and is no click on the world under the window either.
TEST(StorageWindow, WhileThePromptIsOpenTheListGetsNoPointer) {
  StorageScreen st;
  st.store(stored(4, ItemType::Healing, 1));
  st.window.open_qty_dialog(StorageWindow::kFromInventory, 2, 5, "Item2");
  test_support::double_click_at(st.s, 460, StorageScreen::row_y(0));
  const auto f = st.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(f.output.pointer_used);
  ASSERT_TRUE(st.window.qty_dialog);
  EXPECT_EQ(st.window.qty_index, 2);
}

TEST(StorageWindow, DropsStoreInventoryAndCartItems) {
  struct Case {
    std::uint32_t kind;
    std::int16_t index;
    std::optional<GameEventKind> intent;
    std::optional<std::uint16_t> prompt_kind;
  };
  // A single item moves at once; a stack asks how many.
  const Case cases[] = {
      {800, 2, GameEventKind::MoveItemToStorage, std::nullopt},
      {800, 3, std::nullopt, StorageWindow::kFromInventory},
      {1800, 6, GameEventKind::MoveCartItemToStorage, std::nullopt},
      {1800, 7, std::nullopt, StorageWindow::kFromCart},
      {800, 9, std::nullopt, std::nullopt},   // no such item
      {900, 2, std::nullopt, std::nullopt},   // equipment: not for storage
      {3800, 2, std::nullopt, std::nullopt},  // its own rows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
    StorageScreen st;
    auto& character = st.records.character;
    character.inventory.items = {stored(2, ItemType::Etc, 1), stored(3, ItemType::Etc, 4)};
    character.cart.items = {stored(6, ItemType::Etc, 1), stored(7, ItemType::Etc, 8)};
    st.drop(c.kind, static_cast<std::uint16_t>(c.index));
    const auto f = st.frame();
    if (c.intent) {
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{*c.intent});
      EXPECT_EQ(moved_stack(f.events[0]), (MovedStack{c.index, 1}));
    } else {
      EXPECT_TRUE(f.events.empty());
    }
    EXPECT_EQ(st.window.qty_dialog.has_value(), c.prompt_kind.has_value());
    if (c.prompt_kind) {
      EXPECT_EQ(st.window.qty_kind, *c.prompt_kind);
      EXPECT_EQ(st.window.qty_index, c.index);
    }
  }
}

// With the player's setting to skip the amount question, a stack dropped
// on the list or taken out moves whole, with no prompt: each way asks for
// its own move of the whole stack.
TEST(StorageWindow, WithTheAmountQuestionSkippedAStackMovesWhole) {
  struct Case {
    const char* name;
    std::vector<GameEvent> (*move)(StorageScreen&);
    GameEventKind kind;
    MovedStack moved;
  };
  const Case cases[] = {
      {"an inventory stack dropped",
       [](StorageScreen& st) {
         st.drop(800, 3);
         return st.frame().events;
       },
       GameEventKind::MoveItemToStorage,
       {3, 4}},
      {"a cart stack dropped",
       [](StorageScreen& st) {
         st.drop(1800, 7);
         return st.frame().events;
       },
       GameEventKind::MoveCartItemToStorage,
       {7, 8}},
      {"a stored stack taken out",
       [](StorageScreen& st) { return st.window.begin_withdraw(st.records.data(), 8); },
       GameEventKind::MoveItemFromStorage,
       {8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StorageScreen st;
    st.records.no_item_amount_question = true;
    auto& character = st.records.character;
    character.inventory.items = {stored(3, ItemType::Etc, 4)};
    character.cart.items = {stored(7, ItemType::Etc, 8)};
    st.store(stored(8, ItemType::Etc, 9));
    const auto events = c.move(st);
    ASSERT_EQ(event_kinds(events), std::vector<GameEventKind>{c.kind});
    EXPECT_EQ(moved_stack(events[0]), c.moved);
    EXPECT_FALSE(st.window.qty_dialog);
  }
}

TEST(StorageWindow, PromptAnswersByKind) {
  struct Case {
    StorageWindow::QtyKind kind;
    std::string typed;
    std::optional<GameEventKind> intent;
  };
  const Case cases[] = {
      {StorageWindow::kToInventory, "3", GameEventKind::MoveItemFromStorage},
      {StorageWindow::kFromInventory, "3", GameEventKind::MoveItemToStorage},
      {StorageWindow::kFromCart, "3", GameEventKind::MoveCartItemToStorage},
      {StorageWindow::kFromCart, "0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.typed);
    StorageScreen st;
    st.window.open_qty_dialog(c.kind, 6, 5, "Item6");
    auto f = st.frame();
    EXPECT_TRUE(f.shows("Item6"));
    f = st.confirm_prompt(c.typed);
    EXPECT_FALSE(st.window.qty_dialog);
    if (!c.intent) {
      EXPECT_TRUE(f.events.empty());
      continue;
    }
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{*c.intent});
  }
}

TEST(StorageWindow, ASecondPromptReplacesTheFirst) {
  StorageScreen st;
  st.records.character.inventory.items = {stored(3, ItemType::Etc, 4)};
  st.store(stored(8, ItemType::Etc, 9));
  const auto data = st.records.data();
  EXPECT_TRUE(st.window.begin_deposit_body(data, 3).empty());
  EXPECT_EQ(st.window.qty_dialog->label, "Item3");
  EXPECT_TRUE(st.window.begin_withdraw(data, 8).empty());
  EXPECT_EQ(st.window.qty_kind, StorageWindow::kToInventory);
  EXPECT_EQ(st.window.qty_index, 8);
  EXPECT_EQ(st.window.qty_dialog->label, "Item8");
  EXPECT_EQ(st.window.qty_dialog->input.text, "9");
  // A single item needs no prompt; a missing one does nothing.
  st.window.qty_dialog.reset();
  st.records.character.inventory.items.append(stored(4, ItemType::Etc, 1));
  const auto single = st.window.begin_deposit_body(data, 4);
  ASSERT_EQ(event_kinds(single), std::vector<GameEventKind>{GameEventKind::MoveItemToStorage});
  EXPECT_TRUE(st.window.begin_deposit_body(data, 99).empty());
  EXPECT_TRUE(st.window.begin_withdraw(data, 99).empty());
  EXPECT_FALSE(st.window.qty_dialog);
}

TEST(StorageWindow, EscapeClosesThePromptThenStorage) {
  StorageScreen st;
  st.store(stored(8, ItemType::Etc, 9));
  st.window.open_qty_dialog(StorageWindow::kToInventory, 8, 9, "Item8");
  const auto data = st.records.data();
  EXPECT_TRUE(st.window.wants_escape(data));
  EXPECT_TRUE(st.window.on_escape(data).empty());
  EXPECT_FALSE(st.window.qty_dialog);
  EXPECT_TRUE(st.records.character.storage.open);

  const auto out = st.window.on_escape(data);
  ASSERT_EQ(event_kinds(out), std::vector<GameEventKind>{GameEventKind::CloseStorage});
  EXPECT_FALSE(st.records.character.storage.open);
  EXPECT_TRUE(st.records.character.storage.items.empty());
  EXPECT_FALSE(st.window.wants_escape(data));
  EXPECT_TRUE(st.frame().calls().empty());
}

TEST(StorageWindow, CloseButtonClosesStorageAfterTheFramesOtherIntents) {
  StorageScreen st;
  st.store(stored(8, ItemType::Etc, 9));
  // Close (no textures: 42 x 20 at (541, 356.5)).
  st.s.pointer(562, 366);
  st.s.press();
  const auto f = st.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::CloseStorage});
  EXPECT_FALSE(st.records.character.storage.open);
  EXPECT_TRUE(st.frame().calls().empty());
}

TEST(StorageWindow, RightClickAsksForTheItemsInformation) {
  StorageScreen st;
  st.store(stored(8, ItemType::Healing, 9));
  st.s.pointer(460, StorageScreen::row_y(0));
  st.s.right_press();
  const auto f = st.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ShowItemInfo});
  EXPECT_EQ(f.events[0].get_if<events::ShowItemInfo>()->item.index, 8);
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"Item89ea"});
}

TEST(StorageWindow, MeasuredTexturesShapeTheTabsCloseAndPrompt) {
  const std::string ui = "data/texture/유저인터페이스/";
  StorageWindow window;
  window.set_texture_sizes(test_support::size_lookup({
      {ui + "basic_interface/tab_itm_01.bmp", {30, 90}},
      {ui + "basic_interface/btn_close.bmp", {50, 18}},
      {ui + "sysbox_lu.bmp", {6, 6}},
      {ui + "sysbox_ru.bmp", {6, 6}},
      {ui + "sysbox_ld.bmp", {6, 6}},
      {ui + "btn_ok.bmp", {44, 22}},
  }));
  window.set_has_grf_textures(true);
  EXPECT_EQ(window.tab_size.x, 30);
  EXPECT_EQ(window.close_size.x, 50);
  window.open_qty_dialog(StorageWindow::kToInventory, 1, 2, "x");
  EXPECT_TRUE(window.qty_dialog->textured);
  EXPECT_TRUE(window.qty_dialog->container.has_textures);
  EXPECT_EQ(window.qty_dialog->button_size.x, 44);
}

}  // namespace
}  // namespace kelvanor::ui_component::storage_window_test
