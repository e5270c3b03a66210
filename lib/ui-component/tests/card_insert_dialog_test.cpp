#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace card_insert_dialog_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::CardInsertDialog;
using kelvanor::ui_component::game::EligibleItem;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::event::NamedKey;

constexpr std::uint16_t kCard = 9;

// A dialog for the card at index 9 over `count` items "Item<k>" at server
// indices 20 + k, centred on the 800 x 600 screen, without textures.
struct Insert {
  Screen s;
  GameRecords records;
  CardInsertDialog dialog;

  explicit Insert(std::size_t count) {
    std::vector<EligibleItem> items;
    for (std::size_t k = 0; k < count; ++k) {
      items.push_back(
          {"Item" + std::to_string(k), std::nullopt, static_cast<std::uint16_t>(20 + k)});
    }
    dialog.open(kCard, "Poring Card", std::move(items));
  }
  auto frame() { return s.windows_frame(records.data(), dialog); }
  [[nodiscard]] Rect rect() const { return *s.window_rect(CardInsertDialog::kId); }
  // The centre of the visible row `i` once the dialog was placed.
  void point_at_row(std::size_t i) {
    s.pointer(rect().x + 120, rect().y + 33 + 28 * static_cast<float>(i));
  }
  auto click_row(std::size_t i, bool twice = false) {
    point_at_row(i);
    frame();
    s.press();
    s.release();
    if (twice) {
      s.press();
      s.release();
    }
    return frame();
  }
  // The centre of the footer's first (Cancel) or second (OK) button.
  auto press_button(bool ok) {
    const float fy = rect().y + rect().height - 27;
    s.pointer(rect().x + 229 - (ok ? 45.0F : 0.0F), fy + 13);
    frame();
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

const events::InsertCard& inserted(const GameEvent& e) {
  const auto* p = e.get_if<events::InsertCard>();
  EXPECT_NE(p, nullptr);
  static const events::InsertCard none{};
  return p != nullptr ? *p : none;
}

TEST(CardInsertDialog, ShowsAtMostFiveRowsWhoseIdsFollowTheItem) {
  Insert insert(7);
  auto f = insert.frame();
  EXPECT_EQ(insert.rect(), (Rect{275, 206, 250, 188}));
  EXPECT_TRUE(f.shows("CardInsert-PoringCard"));
  EXPECT_TRUE(f.shows("Item4"));
  EXPECT_FALSE(f.shows("Item5"));

  // The scrollbar stops two rows down.
  insert.dialog.scroll_row = 10;
  f = insert.frame();
  EXPECT_EQ(insert.dialog.scroll_row, 2U);
  EXPECT_TRUE(f.shows("Item6"));
  EXPECT_FALSE(f.shows("Item1"));

  // The first visible row is item 2, under id 1112.
  insert.click_row(0);
  EXPECT_EQ(insert.dialog.selected, 2U);
  const auto* focus =
      insert.s.cache.get<kelvanor::ui_core::FocusState>(kelvanor::ui_core::state_id::kFocusState);
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->id, CardInsertDialog::kFirstRow + 2);
}

TEST(CardInsertDialog, OneItemGivesTheSmallestWindowWithoutScrollbar) {
  Insert insert(1);
  EXPECT_EQ(insert.dialog.window_size(), (kelvanor::ui_core::Vec2{250, 76}));
  insert.frame();
  EXPECT_EQ(insert.rect(), (Rect{275, 262, 250, 76}));
  // The row spans the whole body: no bar beside it.
  insert.click_row(0);
  const auto shapes = kelvanor::test_support::shapes(insert.frame().calls());
  EXPECT_TRUE(std::ranges::any_of(shapes, [](const auto& s) {
    return s.bounds == Rect{279, 281, 246, 28};
  }));
}

TEST(CardInsertDialog, EnterInsertsOnlyWithASelectionAndDrawsNothingThen) {
  Insert insert(3);
  insert.frame();
  insert.s.key(NamedKey::Enter);
  auto f = insert.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(insert.dialog.is_open());

  insert.click_row(1);
  insert.s.key(NamedKey::Enter);
  f = insert.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::InsertCard});
  EXPECT_EQ(inserted(f.events[0]).card_inventory_index, kCard);
  EXPECT_EQ(inserted(f.events[0]).equipment_inventory_index, 21);
  EXPECT_TRUE(f.calls().empty());
  EXPECT_FALSE(insert.dialog.is_open());
}

TEST(CardInsertDialog, DoubleClickInsertsIntoThatRow) {
  Insert insert(3);
  insert.frame();
  insert.click_row(0);
  ASSERT_EQ(insert.dialog.selected, 0U);
  const auto f = insert.click_row(2, true);
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::InsertCard});
  EXPECT_EQ(inserted(f.events[0]).equipment_inventory_index, 22);
  EXPECT_FALSE(insert.dialog.is_open());
}

TEST(CardInsertDialog, ButtonsAnswer) {
  struct Case {
    const char* what;
    bool select;
    bool ok;
    std::vector<GameEventKind> kinds;
  };
  const Case cases[] = {
      {"Cancel", true, false, {GameEventKind::CloseTransientDialog}},
      {"OK with a selection", true, true, {GameEventKind::InsertCard}},
      {"OK without one", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Insert insert(3);
    insert.frame();
    if (c.select) insert.click_row(0);
    const auto f = insert.press_button(c.ok);
    EXPECT_EQ(event_kinds(f.events), c.kinds);
    EXPECT_EQ(insert.dialog.is_open(), c.kinds.empty());
  }
}

TEST(CardInsertDialog, BitmapsInOrderAndTheOkSize) {
  const std::string ui = "data/texture/유저인터페이스/";
  const std::vector<std::string> expected = {
      ui + "basic_interface/titlebar_mid.bmp",
      ui + "basic_interface/itemwin_mid.bmp",
      ui + "basic_interface/btnbar_mid2.bmp",
      ui + "btn_ok.bmp",
      ui + "btn_ok_a.bmp",
      ui + "btn_ok_b.bmp",
      ui + "btn_cancel.bmp",
      ui + "btn_cancel_a.bmp",
      ui + "btn_cancel_b.bmp",
      ui + "scroll0up.bmp",
      ui + "scroll0down.bmp",
      ui + "scroll0mid.bmp",
      ui + "scroll0bar_up.bmp",
      ui + "scroll0bar_mid.bmp",
      ui + "scroll0bar_down.bmp",
  };
  const auto paths = CardInsertDialog::grf_texture_paths();
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), expected);
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : expected) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }

  CardInsertDialog dialog;
  dialog.set_texture_sizes(kelvanor::test_support::size_lookup({{ui + "btn_ok.bmp", {48, 21}}}));
  EXPECT_EQ(dialog.ok_size, (std::array<float, 2>{48, 21}));
}

}  // namespace
}  // namespace card_insert_dialog_test
