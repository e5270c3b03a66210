#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/item_list_selection.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace item_list_selection_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::ItemListSelectionWindow;
using kelvanor::ui_component::game::ListRow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::event::NamedKey;

constexpr kelvanor::ui_core::Color kSelectedEntryColor = {0.3F, 0.3F, 0.5F, 0.5F};

bool same_entry_color(const kelvanor::ui_core::Color& a) {
  return std::ranges::equal(a, kSelectedEntryColor,
                            [](float p, float q) { return std::abs(p - q) < 1e-6F; });
}

// Entries "Row<k>" for item 600 + k at server index 30 + k.
std::vector<ListRow> entries(std::size_t count) {
  std::vector<ListRow> out;
  for (std::size_t k = 0; k < count; ++k) {
    ListRow row;
    row.name = "Row" + std::to_string(k);
    row.item_id = static_cast<std::uint16_t>(600 + k);
    row.index = static_cast<std::uint16_t>(30 + k);
    out.push_back(row);
  }
  return out;
}

// The window centred on the 800 x 600 screen, without textures.
struct Choice {
  Screen s;
  GameRecords records;
  ItemListSelectionWindow window;

  explicit Choice(std::size_t count, std::int32_t purpose = 4) {
    window.open("Identify", purpose, entries(count));
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  [[nodiscard]] Rect rect() const { return *s.window_rect(ItemListSelectionWindow::kId); }
};

TEST(ItemListSelectionWindow, SizeAndScrollbarFollowTheEntries) {
  struct Case {
    std::size_t count;
    float row_width;  // narrower beside the scrollbar
    std::size_t largest_first_row;
  };
  const Case cases[] = {{3, 188, 0}, {10, 175, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Choice choice(c.count);
    choice.window.scroll_row = 50;
    const auto f = choice.frame();
    EXPECT_EQ(choice.rect(), (Rect{300, 231, 200, 137}));
    EXPECT_EQ(choice.window.scroll_row, c.largest_first_row);
    EXPECT_TRUE(f.shows("Identify"));
    const auto shapes = kelvanor::test_support::shapes(f.calls());
    const auto mark =
        std::ranges::find_if(shapes, [](const auto& s) { return same_entry_color(s.top); });
    if (c.largest_first_row == 0) {
      ASSERT_NE(mark, shapes.end());
      EXPECT_EQ(mark->bounds, (Rect{306, 254, c.row_width, 20}));
    } else {
      EXPECT_EQ(mark, shapes.end()) << "the first row is scrolled away";
    }
  }
}

TEST(ItemListSelectionWindow, KeysMoveWithoutWrapAndEnterConfirmsAtOnce) {
  Choice choice(3);
  choice.s.key(NamedKey::ArrowUp);
  EXPECT_TRUE(choice.frame().events.empty());
  EXPECT_EQ(choice.window.selected, 0U);
  for (int i = 0; i < 3; ++i) {
    choice.s.key(NamedKey::ArrowDown);
    choice.frame();
  }
  EXPECT_EQ(choice.window.selected, 2U);

  // Enter right after opening answers with the first row.
  choice.window.open("Identify", 4, entries(3));
  choice.s.key(NamedKey::Enter);
  const auto f = choice.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::IdentifyItem});
  EXPECT_EQ(f.events[0].get_if<events::IdentifyItem>()->inventory_index, 30);
  EXPECT_TRUE(f.calls().empty());
  EXPECT_FALSE(choice.window.open_);
  EXPECT_EQ(choice.window.purpose, ItemListSelectionWindow::kNoPurpose);
  EXPECT_TRUE(choice.window.entries.empty());
}

TEST(ItemListSelectionWindow, ClicksSelectAndADoubleClickConfirms) {
  Choice choice(3);
  choice.frame();
  choice.s.pointer(400, 284);  // row 1
  choice.frame();
  choice.s.press();
  choice.s.release();
  EXPECT_TRUE(choice.frame().events.empty());
  EXPECT_EQ(choice.window.selected, 1U);

  choice.s.pointer(400, 304);  // row 2
  choice.frame();
  choice.s.press();
  choice.s.release();
  choice.s.press();
  choice.s.release();
  const auto f = choice.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::IdentifyItem});
  EXPECT_EQ(f.events[0].get_if<events::IdentifyItem>()->inventory_index, 32);
}

TEST(ItemListSelectionWindow, GripSetsTheRowsInStepsOf20Pixels) {
  struct Case {
    float dy;
    std::size_t rows;
  };
  const Case cases[] = {{30, 6}, {-29, 3}, {-400, 2}, {1000, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    Choice choice(20);
    choice.frame();
    // The grip of the 4-row window: (306, 362), 40 x 6.
    choice.s.pointer(320, 364);
    choice.frame();
    choice.s.press();
    choice.frame();
    choice.s.pointer(320, 364 + c.dy);
    choice.frame();
    EXPECT_EQ(choice.window.rows, c.rows);
    choice.s.release();
    choice.frame();
    EXPECT_FALSE(choice.window.resizing);
    // The count stays for the next list.
    choice.window.open("Identify", 4, entries(2));
    EXPECT_EQ(choice.window.rows, c.rows);
  }
}

TEST(ItemListSelectionWindow, ButtonsConfirmAndCancel) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Choice choice(3);
    choice.frame();
    // OK at (408, 343), Cancel at (453, 343), both 42 x 20.
    choice.s.pointer(ok ? 429 : 474, 353);
    choice.frame();
    choice.s.press();
    const auto f = choice.frame();
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::IdentifyItem});
    EXPECT_EQ(f.events[0].get_if<events::IdentifyItem>()->inventory_index, ok ? 30 : 65535);
    EXPECT_FALSE(choice.window.open_);
  }
}

TEST(ItemListSelectionWindow, AnswersByPurpose) {
  ListRow row;
  row.name = "+7 Sword";
  row.cards = {4001, 4002, 0, 4003};
  row.skill_id = 46;
  row.index = 12;
  row.item_id = 1201;
  row.refine = 7;

  using Check = std::function<void(const std::vector<GameEvent>&)>;
  const auto none = [](const std::vector<GameEvent>& got) { EXPECT_TRUE(got.empty()); };
  const auto one = [](GameEventKind kind, const std::vector<GameEvent>& got) {
    EXPECT_EQ(event_kinds(got), std::vector<GameEventKind>{kind});
    return got.size() == 1;
  };
  const auto arrow = [&](std::uint16_t id) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (one(GameEventKind::MakeArrow, got)) {
        EXPECT_EQ(got[0].get_if<events::MakeArrow>()->item_id, id);
      }
    };
  };
  const auto refine = [&](std::int32_t index) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (one(GameEventKind::RefineWeapon, got)) {
        EXPECT_EQ(got[0].get_if<events::RefineWeapon>()->inventory_index, index);
      }
    };
  };
  const auto repair = [&](events::RefineItemRow want) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (!one(GameEventKind::RepairItem, got)) return;
      const auto& r = got[0].get_if<events::RepairItem>()->row;
      EXPECT_EQ(r.index, want.index);
      EXPECT_EQ(r.item_id, want.item_id);
      EXPECT_EQ(r.cards, want.cards);
      EXPECT_EQ(r.refine, want.refine);
    };
  };
  const auto identify = [&](std::uint16_t index) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (one(GameEventKind::IdentifyItem, got)) {
        EXPECT_EQ(got[0].get_if<events::IdentifyItem>()->inventory_index, index);
      }
    };
  };
  const auto spell = [&](std::uint16_t skill) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (one(GameEventKind::SelectAutoSpell, got)) {
        EXPECT_EQ(got[0].get_if<events::SelectAutoSpell>()->skill_id, skill);
      }
    };
  };
  const auto egg = [&](std::int16_t index) -> Check {
    return [=](const std::vector<GameEvent>& got) {
      if (one(GameEventKind::SelectPetEgg, got)) {
        EXPECT_EQ(got[0].get_if<events::SelectPetEgg>()->inventory_index, index);
      }
    };
  };

  struct Case {
    std::int32_t purpose;
    Check confirm;
    Check cancel;
  };
  const Case cases[] = {
      {0, arrow(1201), arrow(0)},
      {1, arrow(1201), arrow(0)},
      {2, refine(12), refine(0)},
      {3, repair({12, 1201, {4001, 4002, 0, 4003}, 7}), repair({0, 0xFFFF, {}, 0})},
      {4, identify(12), identify(65535)},
      {5, spell(46), spell(65535)},
      {6, egg(12), none},
      {-1, none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purpose);
    ItemListSelectionWindow window;
    std::vector<GameEvent> got;
    window.open("List", c.purpose, {row});
    window.confirm(got);
    c.confirm(got);
    EXPECT_FALSE(window.open_);

    got.clear();
    window.open("List", c.purpose, {row});
    window.cancel(got);
    c.cancel(got);
    EXPECT_FALSE(window.open_);
  }
}

TEST(ItemListSelectionWindow, RefineIndexIsReadAsSigned16Bits) {
  ListRow row;
  row.index = 0x8001;
  ItemListSelectionWindow window;
  window.open("Refine Weapon", 2, {row});
  std::vector<GameEvent> got;
  window.confirm(got);
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].get_if<events::RefineWeapon>()->inventory_index, -32767);
}

TEST(ItemListSelectionWindow, EmptyListStaysClosedAndASelectionBeyondTheListAnswersNothing) {
  ItemListSelectionWindow window;
  window.open("Identify", 4, {});
  EXPECT_FALSE(window.open_);

  window.open("Identify", 4, entries(2));
  window.selected = 5;
  std::vector<GameEvent> got;
  window.confirm(got);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(window.open_);
}

TEST(ItemListSelectionWindow, ButtonsTakeTheOkBitmapSize) {
  ItemListSelectionWindow window;
  window.set_texture_sizes(
      kelvanor::test_support::size_lookup({{"data/texture/유저인터페이스/btn_ok.bmp", {46, 19}}}));
  EXPECT_EQ(window.ok_size, (kelvanor::ui_core::Vec2{46, 19}));
}

}  // namespace
}  // namespace item_list_selection_window_test
