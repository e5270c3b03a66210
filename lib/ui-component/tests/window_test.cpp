#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace window_test {
namespace {

using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::test_support::size_lookup;
using kelvanor::ui_component::InGameWindow;
using kelvanor::ui_component::game::EquipmentWindow;
using kelvanor::ui_component::game::InventoryWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::TextureSize;
using kelvanor::ui_core::Vec2;

const std::string kWindowTextureFolder = "data/texture/유저인터페이스/";

// Closed, a window leaves no trace in the frame; open, it takes its place
// at its size and stacks.
void expect_placed_only_when_open(InGameWindow& window, bool& open, std::uint32_t id,
                                  const Rect& placed) {
  GameRecords records;
  Screen s;
  const auto closed = s.windows_frame(records.data(), window);
  EXPECT_TRUE(closed.calls().empty());
  EXPECT_TRUE(closed.events.empty());
  EXPECT_FALSE(s.window_rect(id));

  open = true;
  const auto shown = s.windows_frame(records.data(), window);
  EXPECT_TRUE(shown.events.empty());
  EXPECT_EQ(s.window_rect(id), placed);
  EXPECT_EQ(s.stacking(), std::vector<std::uint32_t>{id});
}

TEST(ItemWindows, OpenWindowTakesItsPlaceAtItsSize) {
  InventoryWindow inventory;
  // 7 columns x 2 rows without the tab bitmap: 32 + 7 * 32 + 25 wide, under
  // the basic information window; the equipment window under it.
  expect_placed_only_when_open(inventory, inventory.open, 800, Rect{0, 120, 281, 108});
  EquipmentWindow equipment;
  expect_placed_only_when_open(equipment, equipment.open, 900, Rect{0, 228, 280, 147});
}

TEST(ItemWindows, SizeStepReadsTheLayoutBitmaps) {
  InventoryWindow inventory;
  inventory.set_texture_sizes(
      size_lookup({{kWindowTextureFolder + "basic_interface/tab_itm_01.bmp", {20, 96}}}));
  EXPECT_EQ(inventory.window_size(), (Vec2{20 + 12 + 7 * 32 + 25, 108}));
  inventory.columns = 10;
  inventory.rows = 6;
  EXPECT_EQ(inventory.window_size(), (Vec2{20 + 12 + 10 * 32 + 25, 6 * 32 + 44}));

  EquipmentWindow equipment;
  equipment.set_texture_sizes(size_lookup({}));
  EXPECT_EQ(equipment.window_size(), (Vec2{280, 147}));
  equipment.set_texture_sizes(size_lookup(
      {{kWindowTextureFolder + "basic_interface/equipwin_bg.bmp", TextureSize{280, 200}}}));
  EXPECT_EQ(equipment.window_size(), (Vec2{280, 217}));
}

TEST(ItemWindows, TextureListsInDrawingOrder) {
  const auto inventory = InventoryWindow::grf_texture_paths();
  ASSERT_EQ(inventory.size(), 19U + 15U);
  EXPECT_EQ(inventory[0], kWindowTextureFolder + "basic_interface/titlebar_mid.bmp");
  EXPECT_EQ(inventory[8], kWindowTextureFolder + "btn_resize.bmp");
  EXPECT_EQ(inventory[13], kWindowTextureFolder + "scroll0up.bmp");
  EXPECT_EQ(inventory[18], kWindowTextureFolder + "scroll0bar_down.bmp");
  EXPECT_EQ(inventory[19], kWindowTextureFolder + "sysbox_lu.bmp");
  EXPECT_EQ(inventory[33], kWindowTextureFolder + "btn_cancel_b.bmp");
  const auto equipment = EquipmentWindow::grf_texture_paths();
  ASSERT_EQ(equipment.size(), 10U);
  EXPECT_EQ(equipment[1], kWindowTextureFolder + "basic_interface/equipwin_bg.bmp");
  EXPECT_EQ(equipment[9], kWindowTextureFolder + "basic_interface/sys_mini_on.bmp");
}

}  // namespace
}  // namespace window_test
