#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace make_item_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::MakeItemWindow;
using kelvanor::ui_component::game::ProducibleRow;
using kelvanor::ui_core::event::NamedKey;

constexpr kelvanor::ui_core::Color kSelectedRowColor = {0.3F, 0.3F, 0.5F, 0.5F};
constexpr kelvanor::ui_core::Color kBareSlotColor = {0.1F, 0.1F, 0.15F, 0.9F};
constexpr std::uint32_t kFromInventory = 800;
constexpr std::uint16_t kSword = 1201;

bool same_color(const kelvanor::ui_core::Color& a, const kelvanor::ui_core::Color& b) {
  return std::ranges::equal(a, b, [](float p, float q) { return std::abs(p - q) < 1e-6F; });
}

// The crafting window at its default place (260, 140), without textures.
struct Craft {
  Screen s;
  GameRecords records;
  MakeItemWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
  auto& inventory() { return records.character.inventory; }
  // An item of id `item_id` under server index `index`.
  void hold(std::int16_t index, std::uint16_t item_id, std::int16_t amount) {
    auto item = kelvanor::test_support::make_item(index, ItemType::Etc, amount);
    item.item_id = item_id;
    inventory().add_item(item);
  }
  [[nodiscard]] std::int16_t amount(std::int16_t index) {
    const auto* item = inventory().get_item(index);
    return item == nullptr ? 0 : item->amount;
  }
  void offer(std::size_t rows, std::uint16_t first_id = kSword) {
    std::vector<ProducibleRow> list;
    for (std::size_t i = 0; i < rows; ++i) {
      list.push_back({static_cast<std::uint16_t>(first_id + i), "Item" + std::to_string(i), {}});
    }
    window.open(std::move(list), inventory());
  }
  // The offer of one item, taken to its materials stage with Enter.
  void choose(std::uint16_t item_id) {
    offer(1, item_id);
    s.key(NamedKey::Enter);
    const auto f = frame();
    EXPECT_TRUE(f.events.empty()) << "one Enter, one step";
    ASSERT_TRUE(window.materials_stage);
  }
  // A drag from the inventory released over the slots.
  auto drop(std::int16_t index, std::uint32_t kind = kFromInventory) {
    auto& drag = s.cache.get_or_default<kelvanor::ui_core::DragState>(
        kelvanor::ui_core::state_id::kDragState);
    drag = {};
    drag.dragging = true;
    drag.kind = kind;
    drag.value = static_cast<std::uint16_t>(index);
    s.pointer(300, 207);
    return frame();
  }
  [[nodiscard]] std::array<std::uint16_t, 3> held_ids() const {
    std::array<std::uint16_t, 3> ids{};
    for (std::size_t i = 0; i < 3; ++i) {
      if (window.materials[i]) ids[i] = window.materials[i]->item.item_id;
    }
    return ids;
  }
  // A press on the button at the centre (x, y) of the one-row window.
  auto press_at(float x, float y) {
    s.pointer(x, y);
    frame();  // the frame that sees the pointer over the window
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  auto press_make() { return press_at(429, 240); }
  auto press_cancel() { return press_at(474, 240); }
};

const events::MakeItem& made(const GameEvent& e) {
  const auto* p = e.get_if<events::MakeItem>();
  EXPECT_NE(p, nullptr);
  static const events::MakeItem none{};
  return p != nullptr ? *p : none;
}

TEST(MakeItemWindow, HeightAndScrollbarFollowTheOffer) {
  struct Case {
    std::size_t rows;
    float height;
    float row_width;  // narrower beside the scrollbar
  };
  const Case cases[] = {{7, 197, 228}, {1, 115, 228}, {8, 197, 215}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    Craft craft;
    craft.offer(c.rows);
    const auto f = craft.frame();
    EXPECT_EQ(craft.s.window_rect(MakeItemWindow::kId),
              (kelvanor::ui_core::Rect{260, 140, 240, c.height}));
    const auto shapes = kelvanor::test_support::shapes(f.calls());
    const auto selected = std::ranges::find_if(
        shapes, [](const auto& s) { return same_color(s.top, kSelectedRowColor); });
    ASSERT_NE(selected, shapes.end());
    EXPECT_EQ(selected->bounds, (kelvanor::ui_core::Rect{266, 163, c.row_width, 20}));
    EXPECT_TRUE(f.shows("Itemlistyoucancraft"));
  }
}

TEST(MakeItemWindow, ArrowKeysStopAtTheEndsAndTheListFollowsTheSelection) {
  struct Case {
    std::size_t rows;
    std::size_t start;
    NamedKey key;
    int presses;
    std::size_t selected;
    std::size_t scroll_row;
  };
  const Case cases[] = {
      {3, 0, NamedKey::ArrowUp, 1, 0, 0},     // the first row stays
      {3, 2, NamedKey::ArrowDown, 1, 2, 0},   // the last row stays
      {10, 0, NamedKey::ArrowDown, 8, 8, 2},  // the list scrolls down with it
      {10, 9, NamedKey::ArrowUp, 7, 2, 2},    // and up again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows from " << c.start);
    Craft craft;
    craft.offer(c.rows);
    craft.window.selected = c.start;
    craft.window.scroll_row = c.start >= 7 ? c.start - 6 : 0;
    for (int i = 0; i < c.presses; ++i) {
      craft.s.key(c.key);
      EXPECT_TRUE(craft.frame().events.empty());
    }
    EXPECT_EQ(craft.window.selected, c.selected);
    EXPECT_EQ(craft.window.scroll_row, c.scroll_row);
  }
}

TEST(MakeItemWindow, MaterialDropsTakeOnePieceIntoTheFirstEmptySlot) {
  Craft craft;
  craft.hold(4, 1000, 10);
  craft.choose(kSword);
  for (int i = 0; i < 4; ++i) {
    const auto f = craft.drop(4);
    EXPECT_TRUE(f.events.empty());
  }
  EXPECT_EQ(craft.held_ids(), (std::array<std::uint16_t, 3>{1000, 1000, 1000}));
  EXPECT_EQ(craft.amount(4), 7) << "the fourth drop finds no slot";
  ASSERT_TRUE(craft.window.materials[0]);
  EXPECT_EQ(craft.window.materials[0]->item.amount, 1);
  EXPECT_EQ(craft.window.materials[0]->icon_path, craft.inventory().get_item(4)->icon_path());
}

TEST(MakeItemWindow, OneElementAtMostAndNothingButMaterials) {
  Craft craft;
  craft.hold(4, 994, 2);  // elements
  craft.hold(5, 997, 1);
  craft.hold(6, 1000, 1);  // a plain material
  craft.hold(7, 501, 1);   // no material
  craft.choose(kSword);
  craft.drop(4);
  craft.drop(4);       // a second element of the same kind
  craft.drop(5);       // or of another
  craft.drop(7);       // no material
  craft.drop(99);      // no such item
  craft.drop(6, 900);  // not from the inventory
  EXPECT_EQ(craft.held_ids(), (std::array<std::uint16_t, 3>{994, 0, 0}));
  craft.drop(6);  // the plain material beside the element
  EXPECT_EQ(craft.held_ids(), (std::array<std::uint16_t, 3>{994, 1000, 0}));
  EXPECT_EQ(craft.amount(4), 1);
  EXPECT_EQ(craft.amount(5), 1);
  EXPECT_EQ(craft.inventory().get_item(6), nullptr) << "the last piece left the inventory";
  EXPECT_EQ(craft.amount(7), 1);
}

TEST(MakeItemWindow, PressOnAFilledSlotPutsTheMaterialBack) {
  Craft craft;
  craft.hold(6, 1000, 1);
  craft.choose(kSword);
  craft.drop(6);
  ASSERT_EQ(craft.inventory().get_item(6), nullptr);
  craft.s.pointer(280, 207);  // slot 0
  craft.frame();
  craft.s.press();
  const auto f = craft.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(craft.window.materials[0]);
  EXPECT_EQ(craft.amount(6), 1);
  EXPECT_TRUE(craft.window.open_);
}

TEST(MakeItemWindow, MakeSendsTheItemWithItsMaterialsAndKeepsThemOut) {
  struct Case {
    const char* what;
    std::uint16_t item_id;
    bool by_button;
    std::size_t slots_drawn;
    std::array<std::uint16_t, 3> materials;
  };
  const Case cases[] = {
      {"Enter with two materials", kSword, false, 3, {1000, 1000, 0}},
      {"Make with two materials", kSword, true, 3, {1000, 1000, 0}},
      // Items 994 to 1000 are made without slots; drops find none.
      {"an item made without materials", 998, false, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Craft craft;
    craft.hold(6, 1000, 5);
    craft.choose(c.item_id);
    craft.drop(6);
    const auto f = craft.drop(6);
    EXPECT_TRUE(f.shows("Item0Create"));
    const auto bare_slots =
        std::ranges::count_if(kelvanor::test_support::shapes(f.calls()),
                              [](const auto& s) { return same_color(s.top, kBareSlotColor); });
    EXPECT_EQ(static_cast<std::size_t>(bare_slots), c.slots_drawn);
    std::vector<GameEvent> got;
    if (c.by_button) {
      got = craft.press_make().events;
    } else {
      craft.s.key(NamedKey::Enter);
      got = craft.frame().events;
    }
    ASSERT_EQ(event_kinds(got), std::vector<GameEventKind>{GameEventKind::MakeItem});
    EXPECT_EQ(made(got[0]).item_id, c.item_id);
    EXPECT_EQ(made(got[0]).material_ids, c.materials);
    EXPECT_FALSE(craft.window.open_);
    const auto used = static_cast<std::int16_t>(std::ranges::count(c.materials, 1000));
    EXPECT_EQ(craft.amount(6), 5 - used) << "the server consumes the materials";
  }
}

TEST(MakeItemWindow, EscapeAndCancelPutTheMaterialsBackAndDecline) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    Craft craft;
    craft.hold(4, 994, 1);
    craft.hold(6, 1000, 3);
    craft.choose(kSword);
    craft.drop(4);
    craft.drop(6);
    ASSERT_EQ(craft.held_ids(), (std::array<std::uint16_t, 3>{994, 1000, 0}));
    ASSERT_TRUE(craft.window.wants_escape(craft.records.data()));
    const auto got =
        escape ? craft.window.on_escape(craft.records.data()) : craft.press_cancel().events;
    ASSERT_EQ(event_kinds(got), std::vector<GameEventKind>{GameEventKind::MakeItem});
    EXPECT_EQ(made(got[0]).item_id, 0);
    EXPECT_EQ(made(got[0]).material_ids, (std::array<std::uint16_t, 3>{}));
    EXPECT_EQ(craft.amount(4), 1);
    EXPECT_EQ(craft.amount(6), 3);
    EXPECT_FALSE(craft.window.open_);
    EXPECT_FALSE(craft.window.owns_keyboard(craft.records.data()));
  }
}

TEST(MakeItemWindow, ListCancelDeclinesAndEmptyOfferStaysClosed) {
  Craft craft;
  craft.offer(1);
  craft.frame();
  const auto got = craft.press_cancel().events;
  ASSERT_EQ(event_kinds(got), std::vector<GameEventKind>{GameEventKind::MakeItem});
  EXPECT_EQ(made(got[0]).item_id, 0);
  EXPECT_FALSE(craft.window.open_);

  craft.offer(0);
  EXPECT_FALSE(craft.window.open_);
  EXPECT_TRUE(craft.frame().calls().empty());
}

// A new offer or a close while materials are held gives them back to the
// inventory: the slots never lose what they took.
TEST(MakeItemWindow, NewOfferAndCloseReturnHeldMaterials) {
  for (const bool reopen : {true, false}) {
    SCOPED_TRACE(reopen ? "new offer" : "close");
    Craft craft;
    craft.hold(6, 1000, 3);
    craft.choose(kSword);
    for (int i = 0; i < 3; ++i) craft.drop(6);
    ASSERT_EQ(craft.inventory().get_item(6), nullptr);
    if (reopen) {
      craft.offer(2);
      EXPECT_TRUE(craft.window.open_);
      EXPECT_FALSE(craft.window.materials_stage);
    } else {
      craft.window.close(craft.inventory());
      EXPECT_FALSE(craft.window.open_);
    }
    EXPECT_EQ(craft.amount(6), 3);
    EXPECT_EQ(craft.held_ids(), (std::array<std::uint16_t, 3>{}));
  }
}

TEST(MakeItemWindow, ButtonsTakeTheMakeBitmapSize) {
  MakeItemWindow window;
  window.set_texture_sizes(kelvanor::test_support::size_lookup(
      {{"data/texture/유저인터페이스/btn_make.bmp", {50, 22}}}));
  EXPECT_EQ(window.make_size, (kelvanor::ui_core::Vec2{50, 22}));
  window.set_texture_sizes(kelvanor::test_support::size_lookup({}));
  EXPECT_EQ(window.make_size, (kelvanor::ui_core::Vec2{50, 22}));
}

}  // namespace
}  // namespace make_item_window_test
