// The archive bitmaps each window lists for its preloading: how many, the
// first and the last of its own, the shared amount prompt's after them, and
// every fixed path one the client knows.
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/item_pickup_notification.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/read_mail_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace window_texture_lists_test {
namespace {

namespace gw = kelvanor::ui_component::game;
using kelvanor::ui_component::game::InputDialog;

const std::string kFolder = "data/texture/유저인터페이스/";

struct Row {
  const char* window;
  std::span<const std::string_view> paths;
  std::size_t own;  // bitmaps of its own, before the amount prompt's
  bool prompt;      // followed by the amount prompt's
  const char* first;
  const char* last;
};

TEST(WindowTextureLists, CountsEndsAndTheSharedPromptInOrder) {
  const Row rows[] = {
      {"chat", gw::ChatWindow::grf_texture_paths(), 7, false, "basic_interface/dialog_bg.bmp",
       "basic_interface/sys_base_off.bmp"},
      {"skill tree", gw::SkillTreeWindow::grf_texture_paths(), 30, false,
       "basic_interface/titlebar_mid.bmp", "sysbox_rd.bmp"},
      {"basic info", gw::BasicInfoWindow::grf_texture_paths(), 28, false,
       "basic_interface/basewin_bg.bmp", "basic_interface/btn_dialog_on.bmp"},
      {"status", gw::StatusWindow::grf_texture_paths(), 8, false, "basic_interface/statwin0_bg.bmp",
       "basic_interface/arw_right_on.bmp"},
      {"cart", gw::CartWindow::grf_texture_paths(), 15, true, "basic_interface/titlebar_mid.bmp",
       "scroll0bar_down.bmp"},
      {"cart select", gw::CartSelectWindow::grf_texture_paths(), 5, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/sys_close_on.bmp"},
      {"make item", gw::MakeItemWindow::grf_texture_paths(), 19, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"shortcut list", gw::ShortcutListWindow::grf_texture_paths(), 8, false,
       "basic_interface/titlebar_mid.bmp", "btn_view_a.bmp"},
      {"storage", gw::StorageWindow::grf_texture_paths(), 16, true,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"storage password", gw::StoragePasswordWindow::grf_texture_paths(), 11, false,
       "basic_interface/titlebar_mid.bmp", "btn_cancel_b.bmp"},
      {"hotkey bar", gw::HotkeyBarWindow::grf_texture_paths(), 4, false,
       "basic_interface/shortitem_bg.bmp", "item/고양이발머리핀.bmp"},
      {"item list selection", gw::ItemListSelectionWindow::grf_texture_paths(), 15, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"item pickup", gw::ItemPickupNotification::grf_texture_paths(), 9, false, "sysbox_lu.bmp",
       "sysbox_rd.bmp"},
      {"level up", gw::LevelUpNotificationWindow::grf_texture_paths(), 2, false,
       "basic_interface/lv_up_off.bmp", "basic_interface/lv_up_on.bmp"},
      {"item info", gw::ItemInfoWindow::grf_texture_paths(), 23, false,
       "basic_interface/collection_bg.bmp", "sysbox_rd.bmp"},
      {"chat room create", gw::ChatRoomCreateWindow::grf_texture_paths(), 16, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/txtbox_btn_c.bmp"},
      {"party and friends", gw::PartyFriendsWindow::grf_texture_paths(), 16, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/mesbtn_010.bmp"},
      {"vending setup", gw::VendingSetupWindow::grf_texture_paths(), 19, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"vending shop", gw::VendingShopWindow::grf_texture_paths(), 15, true,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"my shop", gw::MyShopWindow::grf_texture_paths(), 12, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"party helper", gw::PartyHelperWindow::grf_texture_paths(), 10, false,
       "basic_interface/titlebar_mid.bmp", "btn_cancel.bmp"},
      {"guild", gw::GuildWindow::grf_texture_paths(), 31, false, "basic_interface/titlebar_mid.bmp",
       "basic_interface/txtbox_btn_c.bmp"},
      {"emblem picker", gw::EmblemPickerWindow::grf_texture_paths(), 18, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"trade", gw::TradeWindow::grf_texture_paths(), 13, true, "basic_interface/exchange_bg2.bmp",
       "btn_cancel_b.bmp"},
      {"chat room", gw::ChatRoomMemberWindow::grf_texture_paths(), 18, false,
       "basic_interface/titlebar_mid.bmp", "scroll0bar_down.bmp"},
      {"NPC shop", gw::NpcShopWindow::grf_texture_paths(), 29, false, "sysbox_lu.bmp",
       "scroll0bar_down.bmp"},
      {"book", gw::BookWindow::grf_texture_paths(), 11, false, "basic_interface/titlebar_mid.bmp",
       "btn_next_b.bmp"},
      {"sound options", gw::SoundOptionsWindow::grf_texture_paths(), 5, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/sys_close_on.bmp"},
      {"homunculus", gw::HomunWindow::grf_texture_paths(), 22, false,
       "basic_interface/homuninfo_bg.bmp", "basic_interface/gzeblue_right.bmp"},
      {"homunculus skills", gw::HomunSkillWindow::grf_texture_paths(), 22, false,
       "basic_interface/titlebar_mid.bmp", "sysbox_rd.bmp"},
      {"mercenary", gw::MercenaryWindow::grf_texture_paths(), 15, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/gzeblue_right.bmp"},
      {"mercenary skills", gw::MercenarySkillWindow::grf_texture_paths(), 19, false,
       "basic_interface/titlebar_mid.bmp", "sysbox_rd.bmp"},
      {"companion AI", gw::CompanionAiConfigWindow::grf_texture_paths(), 30, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/txtbox_btn_c.bmp"},
      {"quest", gw::QuestWindow::grf_texture_paths(), 21, false, "basic_interface/titlebar_mid.bmp",
       "scroll0bar_down.bmp"},
      {"quest detail", gw::QuestDetailWindow::grf_texture_paths(), 3, false,
       "basic_interface/quest_window.bmp", "basic_interface/sys_close_on.bmp"},
      {"mailbox", gw::MailboxWindow::grf_texture_paths(), 9, true,
       "basic_interface/maillist1_bg.bmp", "basic_interface/cancel2_a.bmp"},
      {"read mail", gw::ReadMailWindow::grf_texture_paths(), 9, false,
       "basic_interface/maillist3_bg.bmp", "basic_interface/del_a.bmp"},
      {"pet", gw::PetWindow::grf_texture_paths(), 9, false, "basic_interface/titlebar_mid.bmp",
       "basic_interface/txtbox_btn_c.bmp"},
      {"graphic options", gw::GraphicOptionsWindow::grf_texture_paths(), 10, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/txtbox_btn_c.bmp"},
      {"hotkey configuration", gw::HotkeyConfigWindow::grf_texture_paths(), 14, false,
       "basic_interface/titlebar_mid.bmp", "btn_reset_b.bmp"},
      {"world map", gw::WorldMapWindow::grf_texture_paths(), 6, false,
       "basic_interface/titlebar_mid.bmp", "map/map_arrow.bmp"},
      {"monster info", gw::MonsterInfoWindow::grf_texture_paths(), 5, false,
       "basic_interface/titlebar_mid.bmp", "basic_interface/sys_close_on.bmp"},
      {"NPC dialog", gw::NpcDialogWindow::grf_texture_paths(), 34, false, "sysbox_lu.bmp",
       "scroll0bar_down.bmp"},
      {"minimap", gw::MinimapWindow::grf_texture_paths(), 5, false, "map/map_arrow.bmp",
       "map/map_minus1.bmp"},
      {"warp list", gw::WarpListWindow::grf_texture_paths(), 7, false, "win_msgbox.bmp",
       "btn_cancel_b.bmp"},
      {"system menu", gw::SystemMenu::grf_texture_paths(), 32, false,
       "basic_interface/titlebar_fix.bmp", "btn_cancel_b.bmp"},
  };
  const auto prompt = InputDialog::grf_texture_paths();
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.window);
    ASSERT_EQ(row.paths.size(), row.own + (row.prompt ? prompt.size() : 0));
    EXPECT_EQ(row.paths.front(), kFolder + row.first);
    EXPECT_EQ(row.paths[row.own - 1], kFolder + row.last);
    if (row.prompt) {
      EXPECT_TRUE(std::equal(prompt.begin(), prompt.end(), row.paths.begin() + row.own));
    }
    for (const auto path : row.paths) {
      EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
    }
  }
  // The emoticons' icons are the renderer's own textures, not archive files.
  EXPECT_EQ(gw::EmotionWindow::grf_texture_paths().size(), 6U);
  EXPECT_EQ(gw::EmotionWindow::grf_texture_paths()[5], "@emo/0");
}

TEST(WindowTextureLists, SignsListTheFrameThenTheirIcons) {
  const auto chat = gw::chat_room_board::grf_texture_paths();
  ASSERT_EQ(chat.size(), 11U);
  EXPECT_EQ(chat[0], kFolder + "sysbox_lu.bmp");
  EXPECT_EQ(chat[9], kFolder + "chat_open.bmp");
  EXPECT_EQ(chat[10], kFolder + "chat_close.bmp");
  const auto shop = gw::vending_board::grf_texture_paths();
  ASSERT_EQ(shop.size(), 10U);
  EXPECT_EQ(shop[9], kFolder + "shop.bmp");
}

}  // namespace
}  // namespace window_texture_lists_test
