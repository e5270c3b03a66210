#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::item_info_window_test {
namespace {

namespace ev = ::kelvanor::game::event;
using game::ItemInfoWindow;
using ::kelvanor::game::Item;
using ::kelvanor::game::item::ItemType;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::Rect;

const std::string kDisabledSlot =
    "data/texture/유저인터페이스/basic_interface/coparison_disable_card_slot.bmp";
const std::string kEmptySlot = "data/texture/유저인터페이스/empty_card_slot.bmp";

Item make_item(std::uint16_t id, ItemType type, std::array<std::uint16_t, 4> cards = {},
               std::int16_t index = 1) {
  Item item;
  item.index = index;
  item.item_id = id;
  item.amount = 1;
  item.identified = true;
  item.item_type = type;
  item.cards = cards;
  item.name = "Item";
  item.resource_name = "res" + std::to_string(id);
  return item;
}

// The window on the 800 x 600 screen with the records it reads. Without
// textures a panel is 280 x 120 (plus its extra rows), centred.
struct Info {
  Screen s;
  GameRecords records;
  ItemInfoWindow window;
  test_support::WindowFrame<std::vector<ev::GameEvent>> last;

  test_support::WindowFrame<std::vector<ev::GameEvent>>& frame() {
    last = s.windows_frame(records.data(), window);
    return last;
  }
  void show(const Item& item, bool book = false) {
    window.show(item, records.tables, records.character.name_cache, book);
  }
  // The texts drawn below `top`: the description rows.
  [[nodiscard]] std::vector<test_support::PlacedText> rows_from(float top) const {
    std::vector<test_support::PlacedText> out;
    for (auto& run : test_support::placed_texts(last.calls())) {
      if (run.y > top) out.push_back(run);
    }
    return out;
  }
};

// What each of the four card cells of a slot row at (x, y + h) shows: an
// image path, "white" for a flat white square, "-" for nothing.
std::vector<std::string> cell_looks(const std::vector<ui_core::UiDrawCall>& calls, float x,
                                    float row_y) {
  std::vector<std::string> out;
  for (int i = 0; i < 4; ++i) {
    const Rect cell{x + 8 + 26.0F * static_cast<float>(i), row_y + 3, 24, 24};
    std::string look = "-";
    for (const auto& call : calls) {
      if (test_support::is_text(call) || call.vertices.empty()) continue;
      if (!(test_support::bounds(call) == cell)) continue;
      look = test_support::is_white(call) ? "white" : test_support::image_of(call);
    }
    out.push_back(look);
  }
  return out;
}

TEST(ItemInfoWindow, ShowTogglesByItemIdAndAnotherItemReplacesTheView) {
  struct Case {
    const char* name;
    Item second;
    bool shown;
  };
  const Item first = make_item(1201, ItemType::Weapon, {}, 3);
  const Case cases[] = {
      {"the same item again hides the view", first, false},
      {"another copy of the same id hides it too", make_item(1201, ItemType::Weapon, {}, 9), false},
      {"a different item replaces the view", make_item(1202, ItemType::Armor, {}, 3), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Info info;
    info.show(first);
    info.window.main_lines = {"a", "b"};
    info.window.main_scroll = 1;
    info.show(c.second);
    ASSERT_EQ(info.window.main_view.has_value(), c.shown);
    if (c.shown) {
      EXPECT_EQ(info.window.main_view->item_id, 1202);
    }
    EXPECT_TRUE(info.window.main_lines.empty());
    EXPECT_EQ(info.window.main_scroll, 0U);
  }
}

TEST(ItemInfoWindow, CardSlotsByTheirSpecialValues) {
  struct Case {
    const char* name;
    std::array<std::uint16_t, 4> cards;
    bool textured;
    std::vector<std::string> looks;
  };
  // Slot count 3 for every item; icons for these card ids.
  const std::vector<std::uint16_t> iconed = {254, 7, 4001, 4002};
  ::kelvanor::game::data_table::ItemResourceTable resources_table;
  for (const auto id : iconed) resources_table.identified[id] = "card" + std::to_string(id);
  const auto icon = [&](std::uint16_t id) { return *resources_table.item_icon_path(id); };
  const Case cases[] = {
      {"a forged item: no usable slots",
       {255, 0, 1, 2},
       true,
       {kDisabledSlot, kDisabledSlot, kDisabledSlot, kDisabledSlot}},
      {"a brewed item: no usable slots",
       {254, 0, 1, 2},
       true,
       {kDisabledSlot, kDisabledSlot, kDisabledSlot, kDisabledSlot}},
      {"254 with a second card is carded: icons for all four values",
       {254, 7, 4001, 4002},
       true,
       {icon(254), icon(7), icon(4001), kDisabledSlot}},
      {"empty slots and a card without icon",
       {0, 65535, 4003, 4001},
       true,
       {kEmptySlot, kEmptySlot, kEmptySlot, kDisabledSlot}},
      {"drawn look: nothing for empty and unusable slots, white without icon",
       {4001, 0, 4003, 4002},
       false,
       {icon(4001), "-", "white", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Info info;
    info.records.tables.item_resources = resources_table;
    info.records.tables.item_slot_counts.counts[1301] = 3;
    info.window.has_textures = c.textured;
    info.show(make_item(1301, ItemType::Weapon, c.cards));
    info.frame();
    // Equipment: 280 x (120 + 30) in the middle of the screen.
    EXPECT_EQ(cell_looks(info.last.calls(), 260, 225 + 120), c.looks);
    // The pictures to preload: the collection picture, then the icons in
    // slot order.
    std::vector<std::string> pending = {resources::ui::collection::named("res1301")};
    for (const auto& icon_path : info.window.main_view->card_icons) {
      if (icon_path) pending.push_back(*icon_path);
    }
    EXPECT_EQ(info.window.pending_texture_paths(), pending);
  }
  // Icons of the carded 254 item are looked up for 254 itself.
  Info info;
  info.records.tables.item_resources = resources_table;
  info.show(make_item(1301, ItemType::Weapon, {254, 7, 4001, 4002}));
  EXPECT_EQ(info.window.pending_texture_paths(),
            (std::vector<std::string>{resources::ui::collection::named("res1301"), icon(254),
                                      icon(7), icon(4001), icon(4002)}));
}

TEST(ItemInfoWindow, ANamedItemsNameIsFormedAgainEveryFrame) {
  Info info;
  // Forged by character 70001: its id in the third and fourth cards.
  info.show(make_item(1301, ItemType::Weapon, {255, 0, 70001 & 0xFFFF, 70001 >> 16}));
  info.frame();
  const std::string before = info.window.main_view->display_name;
  EXPECT_EQ(before.find("Bia"), std::string::npos);
  info.records.character.name_cache.insert(70001, "Bia");
  info.frame();
  EXPECT_NE(info.window.main_view->display_name.find("Bia"), std::string::npos)
      << info.window.main_view->display_name;
}

TEST(ItemInfoWindow, ExactlyOneOfReadViewAndTheSlotRow) {
  struct Case {
    const char* name;
    ItemType type;
    bool book;
    bool read;
    bool view;
    bool slots;
  };
  const Case cases[] = {
      {"a book that is equipment shows only Read", ItemType::Armor, true, true, false, false},
      {"a book that is a card shows only Read", ItemType::Card, true, true, false, false},
      {"a card shows View", ItemType::Card, false, false, true, false},
      {"equipment shows the slot row", ItemType::Ammo, false, false, false, true},
      {"anything else shows none", ItemType::Healing, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Info info;
    info.window.has_textures = true;
    info.show(make_item(1301, c.type), c.book);
    const auto& frame = info.frame();
    EXPECT_EQ(frame.shows("Read"), c.read);
    EXPECT_EQ(frame.shows("View"), c.view);
    const bool slot_pictures = std::any_of(
        frame.calls().begin(), frame.calls().end(),
        [](const ui_core::UiDrawCall& d) { return test_support::image_of(d) == kDisabledSlot; });
    EXPECT_EQ(slot_pictures, c.slots);
  }
}

TEST(ItemInfoWindow, ButtonsAndSlotsAskForBooksIllustrationsAndCards) {
  // "Read" at (x + 10, y + h - 26) of a plain item's panel at (260, 240).
  Info book;
  book.show(make_item(7001, ItemType::Usable), true);
  book.frame();
  book.s.pointer(260 + 10 + 5, 240 + 120 - 26 + 5);
  book.frame();
  book.s.press();
  auto events = std::move(book.frame().events);
  ASSERT_EQ(events.size(), 1U);
  ASSERT_NE(events[0].get_if<ev::ReadBook>(), nullptr);
  EXPECT_EQ(events[0].get_if<ev::ReadBook>()->item_id, 7001);

  // "View" of a card at (x + 6, y + 6): the card panel is 28 higher.
  Info card;
  card.show(make_item(4001, ItemType::Card));
  card.frame();
  card.s.pointer(260 + 6 + 5, 226 + 6 + 5);
  card.frame();
  card.s.press();
  events = std::move(card.frame().events);
  ASSERT_EQ(events.size(), 1U);
  ASSERT_NE(events[0].get_if<ev::ShowItemIllustration>(), nullptr);
  EXPECT_EQ(events[0].get_if<ev::ShowItemIllustration>()->item_id, 4001);

  // A filled slot: its name as a tooltip above it, a right click asks for
  // the card's view, and the card view's own "View" asks for its picture.
  Info info;
  info.records.tables.item_slot_counts.counts[1301] = 2;
  info.records.tables.item_names.identified[4001] = "Carta Poring";
  info.show(make_item(1301, ItemType::Weapon, {4001, 0, 0, 0}));
  info.frame();
  info.s.pointer(268 + 5, 348 + 5);
  const auto& hovered = info.frame();
  EXPECT_TRUE(hovered.output.pointer_on_control);
  EXPECT_EQ(hovered.overlay_texts, (std::vector<std::string>{"CartaPoring"}));
  info.s.right_press();
  events = std::move(info.frame().events);
  ASSERT_EQ(events.size(), 1U);
  ASSERT_NE(events[0].get_if<ev::ShowCardInfo>(), nullptr);
  EXPECT_EQ(events[0].get_if<ev::ShowCardInfo>()->card_item_id, 4001);
  info.window.show_card(4001, info.records.tables);
  ASSERT_TRUE(info.window.card_view);
  EXPECT_EQ(info.window.card_view->display_name, "Carta Poring");
  EXPECT_TRUE(info.window.main_view);
  info.window.show_card(4001, info.records.tables);
  EXPECT_FALSE(info.window.card_view);
  // An empty slot asks for nothing.
  info.s.pointer(268 + 26 + 5, 348 + 5);
  info.frame();
  info.s.right_press();
  EXPECT_TRUE(info.frame().events.empty());
}

TEST(ItemInfoWindow, EscapeAndTheCloseBoxHideOnlyTheirOwnView) {
  Info info;
  info.show(make_item(1201, ItemType::Healing));
  info.window.show_card(4001, info.records.tables);
  info.window.show_illustration(4001, "Carta", "data/texture/유저인터페이스/cardbmp/poring.bmp");
  EXPECT_TRUE(info.window.on_escape(info.records.data()).empty());
  EXPECT_FALSE(info.window.main_view);
  EXPECT_TRUE(info.window.card_view);
  EXPECT_TRUE(info.window.illustration);

  // The card view's close box at (x + W - 14, y + 3).
  info.frame();
  info.s.pointer(260 + 280 - 14 + 5, 226 + 3 + 5);
  info.frame();
  info.s.press();
  info.frame();
  EXPECT_FALSE(info.window.card_view);
  EXPECT_TRUE(info.window.illustration);
  EXPECT_TRUE(info.window.card_lines.empty());
}

TEST(ItemInfoWindow, DescriptionRowsScrollBelowTheName) {
  Info info;
  for (int i = 0; i < 10; ++i) {
    info.records.tables.item_descriptions.identified[501].push_back("L" + std::to_string(i));
  }
  info.show(make_item(501, ItemType::Healing));
  info.frame();
  // dh = 120 - 29 = 91: five rows of 16 from y + 25 + line, at x + 90.
  auto rows = info.rows_from(240 + 25);
  ASSERT_EQ(rows.size(), 5U);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].text, "L" + std::to_string(r));
    EXPECT_FLOAT_EQ(rows[r].x, 350);
    EXPECT_FLOAT_EQ(rows[r].y, 240 + 25 + 16 + 16.0F * static_cast<float>(r));
  }
  // The largest first row is 5.
  info.window.main_scroll = 50;
  info.frame();
  EXPECT_EQ(info.window.main_scroll, 5U);
  rows = info.rows_from(240 + 25);
  ASSERT_EQ(rows.size(), 5U);
  EXPECT_EQ(rows.front().text, "L5");
  EXPECT_EQ(rows.back().text, "L9");

  // A long line wraps at 170 pixels (21 glyphs of 8).
  Info wrapped;
  wrapped.records.tables.item_descriptions.identified[502] = {
      "aaaa bbbb cccc dddd eeee ffff gggg hhhh"};
  wrapped.show(make_item(502, ItemType::Healing));
  wrapped.frame();
  EXPECT_EQ(wrapped.window.main_lines,
            (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh"}));
}

TEST(ItemInfoWindow, AWrappedTitleTakesRowsFromTheDescription) {
  struct Case {
    const char* name;
    bool wrap;
    std::size_t title_lines;
    std::size_t rows;
  };
  const Case cases[] = {
      {"one line without the flag", false, 1, 5},
      {"wrapped at 174 pixels, the colour carried", true, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Info info;
    info.window.wrap_title = c.wrap;
    for (int i = 0; i < 10; ++i) {
      info.records.tables.item_descriptions.identified[501].push_back("L" + std::to_string(i));
    }
    info.show(make_item(501, ItemType::Healing));
    // 216 pixels of glyphs without the code.
    info.window.main_view->display_name = "Espada muito longa ^ff0000com fogo";
    info.frame();
    const auto rows = info.rows_from(240 + 25);
    std::vector<test_support::PlacedText> described;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(described),
                 [](const auto& run) { return run.text.starts_with('L'); });
    ASSERT_EQ(described.size(), c.rows);
    const float extra = 16.0F * static_cast<float>(c.title_lines - 1);
    EXPECT_FLOAT_EQ(described[0].y, 240 + 25 + 16 + extra);
    if (c.wrap) {
      const auto second = test_support::find_text(info.last.calls(), "comfogo");
      ASSERT_TRUE(second);
      EXPECT_FLOAT_EQ(second->y, 240 + 9 + 16 + 16);
      test_support::expect_color(second->color, {1, 0, 0, 1});
    } else {
      const auto title = test_support::find_text(info.last.calls(), "Espadamuitolongacomfogo");
      ASSERT_TRUE(title);
      EXPECT_FLOAT_EQ(title->y, 240 + 9 + 16);
    }
  }
}

TEST(ItemInfoWindow, TheIllustrationTogglesAndClosesByItsBox) {
  const std::string picture = "data/texture/유저인터페이스/cardbmp/poring.bmp";
  Info info;
  info.window.show_illustration(4001, "Carta Poring", picture);
  EXPECT_EQ(info.window.pending_illustration_texture_paths(), std::vector<std::string>{picture});
  EXPECT_TRUE(info.window.pending_texture_paths().empty());
  const auto& frame = info.frame();
  // 306 x 445 centred, rounded down: (247, 77); the picture under the
  // 17-pixel title band.
  const auto found =
      std::find_if(frame.calls().begin(), frame.calls().end(),
                   [&](const auto& call) { return test_support::image_of(call) == picture; });
  ASSERT_NE(found, frame.calls().end());
  EXPECT_EQ(test_support::bounds(*found), (Rect{247, 94, 306, 428}));
  const auto title = test_support::find_text(frame.calls(), "Carta Poring");
  ASSERT_TRUE(title);
  EXPECT_FLOAT_EQ(title->x, 247 + 17);
  EXPECT_FLOAT_EQ(title->y, 77 + 14);

  // Another item replaces it; the same item again hides it.
  info.window.show_illustration(4002, "Carta Lunatic", picture);
  ASSERT_TRUE(info.window.illustration);
  EXPECT_EQ(info.window.illustration->title, "Carta Lunatic");
  info.window.show_illustration(4002, "Carta Lunatic", picture);
  EXPECT_FALSE(info.window.illustration);

  // Its close box at (x + 292, y + 3).
  info.window.show_illustration(4001, "Carta Poring", picture);
  info.frame();
  info.s.pointer(247 + 292 + 5, 77 + 3 + 5);
  info.frame();
  info.s.press();
  info.frame();
  EXPECT_FALSE(info.window.illustration);
  EXPECT_TRUE(info.frame().calls().empty());
}

TEST(ItemInfoWindow, TextureSizesAndTheTexturedLook) {
  Info info;
  info.window.set_texture_sizes(test_support::size_lookup({
      {"data/texture/유저인터페이스/basic_interface/collection_bg.bmp", {300, 140}},
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {6, 5}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {7, 5}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {6, 8}},
  }));
  EXPECT_EQ(info.window.background_size, (ui_core::Vec2{300, 140}));
  EXPECT_TRUE(info.window.slot_frame.has_textures);
  // With textures the panel takes the background's size, and the frame's
  // own flag comes back after the build.
  info.window.has_textures = true;
  info.show(make_item(1301, ItemType::Weapon));
  info.frame();
  EXPECT_EQ(info.s.window_rect(ItemInfoWindow::kMainId), (Rect{250, 215, 300, 170}));
  EXPECT_EQ(test_support::image_of(info.last.calls().front()),
            "data/texture/유저인터페이스/basic_interface/collection_bg.bmp");
  (void)info.s.frame([&](ui_core::UiFrame& f) {
    (void)info.window.build(f, info.records.data());
    EXPECT_FALSE(f.textures_loaded);
  });
}

}  // namespace
}  // namespace kelvanor::ui_component::item_info_window_test
