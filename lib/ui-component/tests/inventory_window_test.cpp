#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace inventory_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::Item;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::EquipmentWindow;
using kelvanor::ui_component::game::InventoryWindow;
using kelvanor::ui_core::event::NamedKey;

constexpr std::string_view kSlotImage =
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp";

Item item(std::int16_t index, ItemType type, std::int16_t amount = 1, std::uint16_t worn = 0) {
  return kelvanor::test_support::make_item(index, type, amount,
                                           type == ItemType::Weapon ? 0x0002 : 0x0010, worn);
}

// The window placed at (0, 100), as a saved layout places it, without
// textures: a 20-pixel tab column, so the grid starts at (32, 121).
struct Inventory {
  Screen s;
  GameRecords records;
  InventoryWindow window;

  Inventory() {
    window.open = true;
    s.saved[InventoryWindow::kId] = {0.0F, 100.0F};
  }
  void add(const Item& it) { records.character.inventory.items.append(it); }
  auto frame() { return s.windows_frame(records.data(), window); }
  // The centre of grid cell (column, row).
  static std::pair<float, float> cell(int column, int row) {
    return {48.0F + 32.0F * static_cast<float>(column), 137.0F + 32.0F * static_cast<float>(row)};
  }
  void double_click(int column, int row) {
    const auto [x, y] = cell(column, row);
    s.pointer(x, y);
    s.press();
    s.release();
    s.press();
    s.release();
  }
};

// How many quads the calls drawing `path` hold.
std::size_t count_quads(const std::vector<kelvanor::ui_core::UiDrawCall>& calls,
                        std::string_view path) {
  std::size_t quads = 0;
  for (const auto& call : calls) {
    if (image_of(call) == path) quads += call.vertices.size() / 4;
  }
  return quads;
}

TEST(InventoryWindow, EmptyTabDrawsEverySlotAndTheCountCountsEveryEntry) {
  struct Case {
    std::vector<Item> items;
    std::string count;
  };
  const Case cases[] = {
      {{}, "Num:0/100"},
      // Nothing of the usable tab: equipment, worn or not, and other items.
      {{item(1, ItemType::Weapon, 1, 0x0002), item(2, ItemType::Armor), item(3, ItemType::Etc)},
       "Num:3/100"},
  };
  for (const auto& c : cases) {
    Inventory inv;
    inv.window.set_has_grf_textures(true);
    for (const auto& it : c.items) inv.add(it);
    const auto f = inv.frame();
    EXPECT_EQ(count_quads(f.calls(), kSlotImage), 14U);
    EXPECT_TRUE(f.shows(c.count)) << c.count;
    EXPECT_EQ(count_quads(f.calls(), "data/texture/유저인터페이스/scroll0up.bmp"), 0U);
    EXPECT_TRUE(f.events.empty());
  }
}

TEST(InventoryWindow, ScrollRowFollowsTheListLength) {
  Inventory inv;
  inv.window.set_has_grf_textures(true);
  for (std::int16_t i = 0; i < 15; ++i) inv.add(item(i, ItemType::Healing, 2));
  inv.window.scroll_row = 5;
  auto f = inv.frame();
  // 15 items need three rows of seven: one row further down at most.
  EXPECT_EQ(inv.window.scroll_row, 1U);
  EXPECT_EQ(count_quads(f.calls(), "data/texture/유저인터페이스/scroll0up.bmp"), 1U);

  // Using items until the tab fits brings the first row back.
  inv.records.character.inventory.items.remove(14);
  f = inv.frame();
  EXPECT_EQ(inv.window.scroll_row, 0U);
  EXPECT_EQ(count_quads(f.calls(), "data/texture/유저인터페이스/scroll0up.bmp"), 0U);
}

TEST(InventoryWindow, TheGripResizesInWholeCellsWithinItsRange) {
  struct Case {
    float dx, dy;
    std::size_t columns, rows;
  };
  const Case cases[] = {
      {40, 70, 8, 4},      // 1.25 and 2.19 cells
      {16, 16, 8, 3},      // half a cell rounds away from zero
      {400, 500, 10, 6},   // stops at the largest grid
      {-200, -300, 7, 2},  // and at the smallest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Inventory inv;
    // The grip of the default 7 x 2 window: (268, 195), 13 x 13.
    inv.s.pointer(274, 201);
    inv.s.press();
    inv.frame();
    inv.s.pointer(274 + c.dx, 201 + c.dy);
    inv.frame();
    EXPECT_EQ(inv.window.columns, c.columns);
    EXPECT_EQ(inv.window.rows, c.rows);
  }
}

TEST(InventoryWindow, DoubleClickActsByItemType) {
  struct Case {
    const char* what;
    Item it;
    std::uint8_t tab;
    bool storage_open;
    std::optional<GameEventKind> kind;
  };
  const Case cases[] = {
      {"potion", item(7, ItemType::Healing), 0, false, GameEventKind::UseItem},
      // Cash is stored as position 13, which belongs to the usable tab.
      {"cash item", item(7, ItemType::Cash), 0, false, GameEventKind::UseItem},
      {"weapon", item(7, ItemType::Weapon), 1, false, GameEventKind::EquipItem},
      {"card", item(7, ItemType::Card), 2, false, GameEventKind::RequestCardInsertList},
      {"ammunition", item(7, ItemType::Ammo, 30), 2, false, GameEventKind::EquipItem},
      {"worn ammunition", item(7, ItemType::Ammo, 30, 0x8000), 2, false, std::nullopt},
      {"weapon with storage open", item(7, ItemType::Weapon), 1, true,
       GameEventKind::DepositToStorage},
      {"card with storage open", item(7, ItemType::Card), 2, true, GameEventKind::DepositToStorage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Inventory inv;
    inv.add(c.it);
    inv.records.character.inventory.tab_filter = c.tab;
    inv.records.character.storage.open = c.storage_open;
    inv.double_click(0, 0);
    const auto f = inv.frame();
    if (!c.kind) {
      EXPECT_TRUE(f.events.empty());
      continue;
    }
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{*c.kind});
    const auto& e = f.events[0];
    if (const auto* equip = e.get_if<events::EquipItem>()) {
      EXPECT_EQ(equip->inventory_index, 7);
      EXPECT_EQ(equip->equip_location, c.it.item_type == ItemType::Ammo ? 0x8000 : 0x0002);
    } else if (const auto* use = e.get_if<events::UseItem>()) {
      EXPECT_EQ(use->inventory_index, 7);
    } else if (const auto* card = e.get_if<events::RequestCardInsertList>()) {
      EXPECT_EQ(card->card_inventory_index, 7);
    } else {
      ASSERT_NE(e.get_if<events::DepositToStorage>(), nullptr);
      EXPECT_EQ(e.get_if<events::DepositToStorage>()->inventory_index, 7);
    }
  }
}

TEST(InventoryWindow, RightClickAsksForTheItemInformation) {
  Inventory inv;
  inv.add(item(9, ItemType::Usable, 4));
  const auto [x, y] = Inventory::cell(0, 0);
  inv.s.pointer(x, y);
  inv.s.right_press();
  const auto f = inv.frame();
  ASSERT_EQ(event_kinds(f.events),
            std::vector<GameEventKind>{GameEventKind::ShowInventoryItemInfo});
  EXPECT_EQ(f.events[0].get_if<events::ShowInventoryItemInfo>()->inventory_index, 9);
}

TEST(InventoryWindow, CellsShowIconsGreyWhileUnidentifiedAndEveryAmount) {
  Inventory inv;
  auto unknown = item(1, ItemType::Healing, 1);
  unknown.identified = false;
  auto plain = item(2, ItemType::Healing, 12);
  plain.resource_name.reset();  // no icon, the amount still shows
  inv.add(unknown);
  inv.add(item(3, ItemType::Healing, 7));
  inv.add(plain);
  const auto f = inv.frame();
  std::map<std::string, float> grey;  // icon path -> red channel
  for (const auto& call : f.calls()) {
    const auto path = image_of(call);
    if (path.find("/item/") != std::string::npos) grey[path] = call.vertices.at(0).color[0];
  }
  const std::string folder = "data/texture/유저인터페이스/item/";
  EXPECT_EQ(grey, (std::map<std::string, float>{{folder + "icon1.bmp", 0.67F},
                                                {folder + "icon3.bmp", 1.0F}}));
  // The amounts, right-aligned over each slot's lower right corner: the
  // first ends 2 pixels inside the slot (36, 125) on its baseline 151.
  const auto amounts = std::find_if(f.calls().begin(), f.calls().end(), [](const auto& call) {
    return kelvanor::test_support::is_text(call) &&
           kelvanor::test_support::glyph_text(call) == "1712";
  });
  ASSERT_NE(amounts, f.calls().end());
  EXPECT_EQ(kelvanor::test_support::bounds(*amounts).x, 36 + 22 - 8 + 1);
  EXPECT_EQ(kelvanor::test_support::bounds(*amounts).y, 151 - 9);
}

TEST(InventoryWindow, TooltipShowsTheAmountAboveOne) {
  struct Case {
    std::int16_t amount;
    std::string tooltip;
  };
  for (const auto& c : {Case{3, "Item4:3ea."}, Case{1, "Item4"}}) {
    Inventory inv;
    inv.add(item(4, ItemType::Healing, c.amount));
    const auto [x, y] = Inventory::cell(0, 0);
    inv.s.pointer(x, y);
    const auto f = inv.frame();
    EXPECT_EQ(f.overlay_texts, std::vector<std::string>{c.tooltip});
  }
}

// A drag of `kind` carrying `value` from another window, released over
// the grid; the window's next frame sees the drop.
void drop_on_grid(Inventory& inv, std::uint32_t kind, std::uint64_t value) {
  const auto data = inv.records.data();
  const auto drag_frame = [&](bool start) {
    inv.s.frame([&](kelvanor::ui_core::UiFrame& f) {
      (void)inv.window.build(f, data);
      if (start) f.drag_source(kind, value, "", 24, 24);
      (void)f.draw_drag_icon();
    });
  };
  inv.s.pointer(100, 150);
  inv.s.press();
  drag_frame(true);
  inv.s.pointer(120, 150);
  drag_frame(false);
  inv.s.release();
}

// With the player's setting to skip the amount question, a cart stack
// dropped on the grid comes over whole.
TEST(InventoryWindow, WithTheAmountQuestionSkippedACartStackMovesWhole) {
  Inventory inv;
  inv.records.no_item_amount_question = true;
  inv.records.character.cart.items.append(item(4, ItemType::Etc, 5));
  drop_on_grid(inv, 1800, 4);
  const auto f = inv.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromCart});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->cart_index, 4);
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->count, 5);
  EXPECT_FALSE(inv.window.qty_dialog);
}

TEST(InventoryWindow, CartStacksAboveOneGoThroughTheAmountPrompt) {
  Inventory inv;
  auto& cart = inv.records.character.cart.items;
  cart.append(item(3, ItemType::Etc, 1));
  cart.append(item(4, ItemType::Etc, 5));

  // A single item comes over at once.
  drop_on_grid(inv, 1800, 3);
  auto f = inv.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromCart});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->cart_index, 3);
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->count, 1);
  EXPECT_FALSE(inv.window.qty_dialog);

  // A stack of five asks, preselecting the whole stack.
  drop_on_grid(inv, 1800, 4);
  f = inv.frame();
  EXPECT_TRUE(f.events.empty());
  ASSERT_TRUE(inv.window.qty_dialog);
  EXPECT_EQ(inv.window.qty_dialog->input.text, "5");
  EXPECT_TRUE(f.shows("Item4"));
  EXPECT_TRUE(inv.window.owns_keyboard(inv.records.data()));

  // Collapsed, the prompt waits undrawn and unanswered.
  inv.window.collapsed = true;
  inv.s.key(NamedKey::Enter);
  f = inv.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(f.shows("Item4"));
  ASSERT_TRUE(inv.window.qty_dialog);
  inv.window.collapsed = false;

  // Typed over the selection, 9 is more than the stack: 5 are taken.
  inv.s.type("9");
  inv.frame();
  inv.s.key(NamedKey::Enter);
  f = inv.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::MoveItemFromCart});
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->cart_index, 4);
  EXPECT_EQ(f.events[0].get_if<events::MoveItemFromCart>()->count, 5);
  EXPECT_FALSE(inv.window.qty_dialog);
}

TEST(InventoryWindow, DropsFromOtherWindowsByKind) {
  struct Case {
    std::uint32_t kind;
    std::optional<GameEventKind> intent;
  };
  const Case cases[] = {
      {3800, GameEventKind::WithdrawFromStorage},  // storage: take it out
      {900, GameEventKind::UnequipItem},           // equipment: take it off
      {1800, std::nullopt},                        // cart: an index the cart does not hold
      {1300, std::nullopt},                        // hotkey bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Inventory inv;
    drop_on_grid(inv, c.kind, 65535);
    const auto f = inv.frame();
    if (!c.intent) {
      EXPECT_TRUE(f.events.empty());
      continue;
    }
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{*c.intent});
    if (const auto* take = f.events[0].get_if<events::WithdrawFromStorage>()) {
      EXPECT_EQ(take->storage_index, -1);  // the 16 bits as dragged
    } else {
      EXPECT_EQ(f.events[0].get_if<events::UnequipItem>()->inventory_index, 65535);
    }
  }
}

TEST(InventoryWindow, HiddenItDrawsNothingAndDropsThePrompt) {
  Inventory inv;
  inv.window.open_cart_qty_dialog(4, 5, "Item4");
  inv.window.open = false;
  const auto f = inv.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_FALSE(inv.window.qty_dialog);

  // Escape closes an open prompt first, then the window.
  inv.window.open = true;
  inv.window.open_cart_qty_dialog(4, 5, "Item4");
  const auto data = inv.records.data();
  EXPECT_TRUE(inv.window.wants_escape(data));
  (void)inv.window.on_escape(data);
  EXPECT_TRUE(inv.window.open);
  EXPECT_FALSE(inv.window.qty_dialog);
  (void)inv.window.on_escape(data);
  EXPECT_FALSE(inv.window.open);
}

TEST(InventoryWindow, MeasuredTexturesShapeTheWindowAndItsPrompt) {
  const std::string ui = "data/texture/유저인터페이스/";
  const std::map<std::string, kelvanor::ui_core::TextureSize> sizes = {
      {ui + "basic_interface/tab_itm_01.bmp", {30, 90}},
      {ui + "sysbox_lu.bmp", {6, 6}},
      {ui + "sysbox_ru.bmp", {6, 6}},
      {ui + "sysbox_ld.bmp", {6, 6}},
      {ui + "btn_ok.bmp", {50, 22}},
  };
  // Only what is preloaded can be measured.
  const auto listed = InventoryWindow::grf_texture_paths();
  for (const auto& [path, size] : sizes) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;
  }

  Inventory inv;
  inv.window.set_texture_sizes(kelvanor::test_support::size_lookup(sizes));
  inv.window.set_has_grf_textures(true);
  EXPECT_EQ(inv.window.window_size().x, 30 + 12 + 7 * 32 + 25);
  EXPECT_EQ(inv.window.window_size().y, 2 * 32 + 44);
  inv.window.open_cart_qty_dialog(4, 5, "Item4");
  const auto& prompt = *inv.window.qty_dialog;
  EXPECT_TRUE(prompt.textured);
  EXPECT_TRUE(prompt.container.has_textures);
  EXPECT_EQ(prompt.button_size.x, 50);
  EXPECT_EQ(prompt.button_size.y, 22);
}

TEST(InventoryWindow, TheWindowLooksAtItsOwnTexturesFlagOnly) {
  Inventory inv;
  inv.s.textures_loaded = true;
  bool inside = true;
  inv.s.frame([&](kelvanor::ui_core::UiFrame& f) {
    (void)inv.window.build(f, inv.records.data());
    inside = f.textures_loaded;
  });
  EXPECT_TRUE(inside);  // put back after the build
  EXPECT_EQ(count_quads(inv.frame().calls(), kSlotImage), 0U);
}

}  // namespace
}  // namespace inventory_window_test
