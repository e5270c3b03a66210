#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace equipment_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::Item;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::bounds;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::size_lookup;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::game::EquipmentWindow;
using kelvanor::ui_component::game::InventoryWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;

constexpr std::string_view kIconFolder = "data/texture/유저인터페이스/item/";

Item worn(std::int16_t index, std::uint16_t wear, ItemType type = ItemType::Armor) {
  return kelvanor::test_support::make_item(index, type, 1, wear, wear);
}

std::string icon_of(std::int16_t index) {
  return std::string(kIconFolder) + "icon" + std::to_string(index) + ".bmp";
}

// The window placed at (0, 210), as a saved layout places it: its body
// from y 227.
struct Equipment {
  Screen s;
  GameRecords records;
  EquipmentWindow window;

  Equipment() {
    window.open = true;
    s.saved[EquipmentWindow::kId] = {0.0F, 210.0F};
  }
  void wear(const Item& it) { records.character.inventory.add_item(it); }
  auto frame() { return s.windows_frame(records.data(), window); }
};

// Where each slot's icon lies without the background's size: rows 26
// apart from one pixel under the body top.
Rect slot_rect(std::size_t k, float row_height = 26.0F) {
  constexpr std::array<float, 11> kX = {4, 4, 4, 4, 4, 252, 252, 252, 252, 252, 128};
  constexpr std::array<float, 11> kRow = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0};
  return {kX[k], 227 + kRow[k] * row_height + (row_height - 24) / 2, 24, 24};
}

// The icon rectangles drawn, by icon path.
std::map<std::string, Rect> icons(const std::vector<UiDrawCall>& calls) {
  std::map<std::string, Rect> out;
  for (const auto& call : calls) {
    const auto path = image_of(call);
    if (path.starts_with(kIconFolder)) out.emplace(path, bounds(call));
  }
  return out;
}

TEST(EquipmentWindow, SlotsSitInFiveRowsOfTheBackgroundHeight) {
  // One item per slot, in slot order.
  constexpr std::array<std::uint16_t, 11> kBits = {0x0100, 0x0001, 0x0002, 0x0004, 0x0008, 0x0200,
                                                   0x0010, 0x0020, 0x0040, 0x0080, 0x8000};
  for (const std::uint32_t background : {0U, 150U}) {
    SCOPED_TRACE(background);
    Equipment eq;
    if (background != 0) {
      eq.window.set_texture_sizes(size_lookup(
          {{"data/texture/유저인터페이스/basic_interface/equipwin_bg.bmp", {280, background}}}));
    }
    const float row = background != 0 ? 30.0F : 26.0F;
    EXPECT_EQ(eq.window.window_size().x, 280.0F);
    EXPECT_EQ(eq.window.window_size().y, background != 0 ? 167.0F : 147.0F);
    for (std::size_t k = 0; k < kBits.size(); ++k) {
      eq.wear(worn(static_cast<std::int16_t>(k), kBits[k]));
    }
    const auto drawn = icons(eq.frame().calls());
    ASSERT_EQ(drawn.size(), kBits.size());
    for (std::size_t k = 0; k < kBits.size(); ++k) {
      EXPECT_EQ(drawn.at(icon_of(static_cast<std::int16_t>(k))), slot_rect(k, row)) << k;
    }
  }
}

TEST(EquipmentWindow, AnItemShowsInEverySlotItsWearStateTouches) {
  struct Case {
    std::uint16_t wear;
    std::set<std::size_t> slots;
  };
  const Case cases[] = {
      {0x0008, {4}},     // the left accessory only
      {0x0080, {9}},     // the right accessory only
      {0x0022, {2, 7}},  // a two-handed weapon: weapon and shield
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wear);
    Equipment eq;
    eq.wear(worn(1, c.wear, ItemType::Weapon));
    std::set<std::size_t> seen;
    const auto f = eq.frame();
    for (const auto& call : f.calls()) {
      if (image_of(call) != icon_of(1)) continue;
      for (std::size_t k = 0; k < 11; ++k) {
        if (bounds(call) == slot_rect(k)) seen.insert(k);
      }
    }
    EXPECT_EQ(seen, c.slots);
  }
}

TEST(EquipmentWindow, ThreeLineNamesSitEightPixelsLower) {
  // Advance 8 and lines of at most 84 pixels: two words of four a line.
  struct Case {
    std::string name;
    std::vector<float> tops;  // glyph tops: baseline − 9
  };
  const Case cases[] = {
      // One line: spacing 14, baseline at the row bottom (253) − 7.
      {"Cap", {237}},
      // Three lines: spacing 12, baseline at 253 + 8 − 6 for the last.
      {"aaaa bbbb cccc dddd eeee ffff", {222, 234, 246}},
  };
  for (const auto& c : cases) {
    Equipment eq;
    auto it = worn(1, 0x0100);
    it.name = c.name;
    eq.wear(it);
    std::vector<float> tops;
    const auto f = eq.frame();
    for (const auto& call : f.calls()) {
      if (is_text(call) && bounds(call).x >= 31 && bounds(call).x < 40) {
        tops.push_back(bounds(call).y);
      }
    }
    EXPECT_EQ(tops, c.tops) << c.name;
  }
}

TEST(EquipmentWindow, CartButtonsFollowTheCartAndTheOptionBits) {
  struct Case {
    bool cart_active;
    std::uint32_t option;
    bool release_shown;
  };
  const Case cases[] = {
      {false, 0x0010, true},  {false, 0x0020, true},  {false, 0x0400, true},
      {false, 0x0000, false}, {false, 0x0001, false}, {true, 0x0008, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cart_active << " " << c.option);
    Equipment eq;
    eq.records.character.cart.has_cart = c.cart_active;
    eq.records.character.effect_state = c.option;
    // The release button's middle: (122 + 18, 210 + 130 − 26 + 18).
    eq.s.pointer(140, 332);
    eq.s.press();
    const auto f = eq.frame();
    EXPECT_EQ(f.shows("Desativado"), c.release_shown);
    const auto want = c.release_shown
                          ? std::vector<GameEventKind>{GameEventKind::RemoveCartFromEquipment}
                          : std::vector<GameEventKind>{};
    EXPECT_EQ(event_kinds(f.events), want);
  }
}

TEST(EquipmentWindow, TheCartButtonOpensTheCartOrGivesItUp) {
  Equipment eq;
  eq.records.character.cart.has_cart = true;
  bool cart_open = false;
  auto data = eq.records.data();
  data.cart_window_open = &cart_open;
  // The cart button: (115, 331), 50 × 26.
  eq.s.pointer(140, 340);
  auto f = eq.s.windows_frame(data, eq.window);
  EXPECT_EQ(f.overlay_texts,
            std::vector<std::string>{"Carrinho(cliqueparaabrir;bot\xE3odireitopararemover)"});
  EXPECT_EQ(eq.window.cart_preview, (std::array<float, 2>{140, 353}));

  eq.s.press();
  f = eq.s.windows_frame(data, eq.window);
  EXPECT_TRUE(cart_open);
  EXPECT_TRUE(f.events.empty());

  eq.s.release();
  eq.s.right_press();
  f = eq.s.windows_frame(data, eq.window);
  EXPECT_EQ(event_kinds(f.events),
            std::vector<GameEventKind>{GameEventKind::RemoveCartFromEquipment});
}

TEST(EquipmentWindow, SlotClicksAskForInformationAndTakeOff) {
  Equipment eq;
  auto arrows = worn(6, 0x8000, ItemType::Ammo);
  arrows.name = "Arrow";
  arrows.amount = 250;
  arrows.cards = {255, 0, 0, 0};  // a made item: its maker's name is coloured
  eq.wear(arrows);
  // The ammunition slot: (128, 228).
  eq.s.pointer(140, 240);
  auto f = eq.frame();
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"Nameless'sArrow:250ea."});

  eq.s.right_press();
  f = eq.frame();
  ASSERT_EQ(event_kinds(f.events),
            std::vector<GameEventKind>{GameEventKind::ShowInventoryItemInfo});
  EXPECT_EQ(f.events[0].get_if<events::ShowInventoryItemInfo>()->inventory_index, 6);

  eq.s.press();
  eq.s.release();
  eq.s.press();
  eq.s.release();
  f = eq.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::UnequipItem});
  EXPECT_EQ(f.events[0].get_if<events::UnequipItem>()->inventory_index, 6);
}

TEST(EquipmentWindow, PreviewPlacesAreSetOnlyWhileDrawnExpanded) {
  Equipment eq;
  eq.window.set_has_grf_textures(true);
  const auto f = eq.frame();
  const auto& calls = f.calls();
  const auto background = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return image_of(call) == "data/texture/유저인터페이스/basic_interface/equipwin_bg.bmp";
  });
  ASSERT_NE(background, calls.end());
  // Right after the background, under the slots.
  EXPECT_EQ(eq.window.preview_index, static_cast<std::size_t>(background - calls.begin()) + 1);
  EXPECT_EQ(eq.window.player_preview, (std::array<float, 2>{140, 331}));
  EXPECT_EQ(eq.window.cart_preview, std::nullopt);

  // Collapsed, then closed.
  for (const bool open : {true, false}) {
    eq.window.open = open;
    eq.window.collapsed = open;
    eq.frame();
    EXPECT_EQ(eq.window.preview_index, std::nullopt);
    EXPECT_EQ(eq.window.player_preview, std::nullopt);
  }
}

// Both windows in one frame sequence, in the in-game building order, placed
// at (0, 100) and (0, 210); the inventory shows its equipment tab.
struct BothWindows {
  Screen s;
  GameRecords records;
  InventoryWindow inventory;
  EquipmentWindow equipment;

  BothWindows() {
    inventory.open = true;
    equipment.open = true;
    s.saved[InventoryWindow::kId] = {0.0F, 100.0F};
    s.saved[EquipmentWindow::kId] = {0.0F, 210.0F};
    records.character.inventory.tab_filter = 1;
  }
  auto frame() { return s.windows_frame(records.data(), inventory, equipment); }
  // Press at `from`, move to `to` in two steps and release there; the
  // intents of the releasing frame.
  std::vector<GameEvent> drag(std::pair<float, float> from, std::pair<float, float> to,
                              std::vector<UiDrawCall>* while_over = nullptr) {
    s.pointer(from.first, from.second);
    s.press();
    frame();
    s.pointer(to.first, to.second);
    frame();
    const auto over = frame();
    if (while_over != nullptr) *while_over = over.calls();
    s.release();
    return std::move(frame().events);
  }
};

TEST(EquipmentWindow, InventoryItemsAreDraggedOnAndOff) {
  BothWindows w;
  auto helmet = worn(3, 0x0301);
  helmet.wear_state = 0;
  w.records.character.inventory.add_item(helmet);

  // Onto the body, far from any slot: every matching slot lights up.
  std::vector<UiDrawCall> over;
  auto intents = w.drag({48, 137}, {140, 300}, &over);
  std::vector<Rect> lit;
  for (const auto& call : over) {
    if (is_white(call) && top_color(call)[3] == 0.35F) lit.push_back(bounds(call));
  }
  EXPECT_EQ(lit, (std::vector<Rect>{slot_rect(0), slot_rect(1), slot_rect(5)}));
  ASSERT_EQ(event_kinds(intents), std::vector<GameEventKind>{GameEventKind::EquipItem});
  EXPECT_EQ(intents[0].get_if<events::EquipItem>()->inventory_index, 3);
  EXPECT_EQ(intents[0].get_if<events::EquipItem>()->equip_location, 0x0301);

  // Worn now: from its slot back onto the inventory grid.
  w.records.character.inventory.update_wear_state(3, 0x0100);
  intents = w.drag({16, 240}, {100, 150});
  ASSERT_EQ(event_kinds(intents), std::vector<GameEventKind>{GameEventKind::UnequipItem});
  EXPECT_EQ(intents[0].get_if<events::UnequipItem>()->inventory_index, 3);
}

TEST(EquipmentWindow, OnlyUnwornWearableItemsGoOn) {
  struct Case {
    const char* what;
    ItemType type;
    std::uint16_t wear;
    std::uint8_t tab;
  };
  const Case cases[] = {
      {"a potion", ItemType::Healing, 0, 0},
      // Worn ammunition stays listed and can be dragged, but is on already.
      {"worn ammunition", ItemType::Ammo, 0x8000, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BothWindows w;
    w.records.character.inventory.tab_filter = c.tab;
    auto it = worn(3, 0x0010, c.type);
    it.wear_state = c.wear;
    w.records.character.inventory.add_item(it);
    EXPECT_TRUE(w.drag({48, 137}, {140, 300}).empty());
  }
}

}  // namespace
}  // namespace equipment_window_test
