// Every fixed archive path this library draws or lists must be one the
// client knows: a typo in a folder or file name fails here instead of
// silently switching a window to its texture-less look.
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace static_paths_test {
namespace {

namespace chrome = kelvanor::ui_component::helper::window_chrome;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::ConfirmDialog;
using kelvanor::ui_component::game::EquipmentWindow;
using kelvanor::ui_component::game::InputDialog;
using kelvanor::ui_component::game::InventoryWindow;
using kelvanor::ui_component::helper::DialogContainer;
using kelvanor::ui_core::UiFrame;

TEST(StaticPaths, EveryFixedPathIsKnown) {
  std::set<std::string> used;
  for (const auto path : DialogContainer::grf_texture_paths()) used.emplace(path);
  for (const auto path : ConfirmDialog::grf_texture_paths()) used.emplace(path);
  for (const auto path : InputDialog::grf_texture_paths()) used.emplace(path);
  for (const auto path : InventoryWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : EquipmentWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : kelvanor::ui_component::helper::scrollbar::grf_texture_paths()) {
    used.emplace(path);
  }
  // The paths the skinned chrome draws, with the pointer on and off the
  // title icon.
  Screen s;
  for (const float px : {20.0F, 300.0F}) {
    s.pointer(px, 25);
    const auto out = s.frame([](UiFrame& f) {
      chrome::draw_titlebar(f, 10, 20, 200, 17, true);
      chrome::draw_footer(f, 10, 20, 200, 28, true);
      chrome::draw_gauge(f, 10, 60, 100, 8, 3, 1.0F, true, true);
      chrome::draw_gauge(f, 10, 70, 100, 8, 3, 1.0F, false, true);
    });
    for (const auto& call : out.draw_calls) used.insert(image_of(call));
  }
  EXPECT_EQ(used.size(), 44U);

  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

TEST(StaticPaths, ConversationWarpAndMenuPathsAreKnown) {
  using kelvanor::ui_component::game::NpcDialogWindow;
  using kelvanor::ui_component::game::SystemMenu;
  using kelvanor::ui_component::game::WarpListWindow;
  std::set<std::string> used;
  for (const auto path : NpcDialogWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : WarpListWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : SystemMenu::grf_texture_paths()) used.emplace(path);
  // The bitmaps the textured buy/sell box and warp list draw.
  kelvanor::test_support::GameRecords records;
  NpcDialogWindow dialog;
  dialog.has_textures = true;
  dialog.data.npc_id = 5;
  dialog.data.state = kelvanor::game::NpcDialogData::kBuyOrSell;
  WarpListWindow warp;
  warp.has_textures = true;
  warp.open(1, {"a.gat"});
  Screen s;
  s.textures_loaded = true;
  const auto out = s.windows_frame(records.data(), dialog, warp);
  for (const auto& call : out.calls()) {
    if (const auto path = image_of(call); !path.empty()) used.insert(path);
  }
  EXPECT_EQ(used.size(), 59U);

  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

TEST(StaticPaths, SettingsWindowPathsAreKnown) {
  using kelvanor::ui_component::game::GraphicOptionsWindow;
  using kelvanor::ui_component::game::HotkeyConfigWindow;
  using kelvanor::ui_component::game::SoundOptionsWindow;
  std::set<std::string> used;
  for (const auto path : SoundOptionsWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : GraphicOptionsWindow::grf_texture_paths()) used.emplace(path);
  for (const auto path : HotkeyConfigWindow::grf_texture_paths()) used.emplace(path);
  // What the three draw textured, the sound window's check boxes among it.
  kelvanor::test_support::GameRecords records;
  SoundOptionsWindow sound;
  sound.open = true;
  sound.has_textures = true;
  GraphicOptionsWindow graphics;
  graphics.open = true;
  graphics.has_textures = true;
  HotkeyConfigWindow keys;
  keys.open = true;
  keys.has_textures = true;
  Screen s;
  s.textures_loaded = true;
  const auto out = s.windows_frame(records.data(), sound, graphics, keys);
  for (const auto& call : out.calls()) {
    if (const auto path = image_of(call); !path.empty()) used.insert(path);
  }
  EXPECT_EQ(used.size(), 20U);

  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace static_paths_test
