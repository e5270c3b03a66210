// Loading the windows' archive bitmaps: the look flag, the size step, the
// retries, the map entry's order and the account screens, over a texture
// cache stand-in that loads what its archive holds.
#include "events/preload.hpp"
#include "events/zone.hpp"
#include "support/awaited.hpp"
#include "support/event_app.hpp"
#include "support/fake_textures.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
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
#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>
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

#include <set>
#include <string>
#include <vector>

namespace kelvanor::client_core::window_preload_test {
namespace {

namespace ev = game::event;
namespace gw = ui_component::game;
using testing::EventApp;

const std::string kFolder = "data/texture/유저인터페이스/";
using testing::FakeTextures;
using testing::Requests;

std::vector<std::string> listed(std::span<const std::string_view> paths) {
  return {paths.begin(), paths.end()};
}

struct Preload {
  test_support::TempDir dir;
  std::shared_ptr<const formats::GrfArchive> archive =
      testing::write_archive(dir.path() / "empty.grf", {});
  FakeTextures textures;

  template <class W>
  void operator()(W& window) {
    events::preload_window(window, textures, *archive);
  }
};

TEST(WindowPreload, LoadedWindowTakesItsSizesOnceAndIsNeverLoadedAgain) {
  Preload preload;
  preload.textures.everything = true;
  gw::ConfirmDialog dialog;
  preload(dialog);
  EXPECT_TRUE(dialog.has_grf_textures());
  EXPECT_EQ(preload.textures.requests, Requests{listed(gw::ConfirmDialog::grf_texture_paths())});
  EXPECT_EQ(dialog.button_size, (ui_core::Vec2{10, 20}));
  EXPECT_EQ(dialog.box_size, (ui_core::Vec2{10, 20}));

  // Even with its bitmaps gone from the cache, a loaded window stays as it is.
  preload.textures.cached.clear();
  preload.textures.everything = false;
  preload(dialog);
  EXPECT_EQ(preload.textures.requests.size(), 1U);
  EXPECT_TRUE(dialog.has_grf_textures());
}

TEST(WindowPreload, OneMissingBitmapKeepsTheDrawnLookUntilALaterTry) {
  Preload preload;
  const auto paths = listed(gw::ConfirmDialog::grf_texture_paths());
  const std::string missing = kFolder + "btn_cancel_b.bmp";
  for (const auto& path : paths) {
    if (path != missing) preload.textures.available.insert(path);
  }
  gw::ConfirmDialog dialog;
  preload(dialog);
  EXPECT_FALSE(dialog.has_grf_textures());
  EXPECT_EQ(preload.textures.size_queries, 0);
  EXPECT_EQ(dialog.button_size, (ui_core::Vec2{42, 20}));
  EXPECT_EQ(preload.textures.cached.size(), paths.size() - 1) << "the others stay loaded";

  preload.textures.available.insert(missing);
  preload(dialog);
  EXPECT_TRUE(dialog.has_grf_textures());
  EXPECT_EQ(dialog.box_size, (ui_core::Vec2{10, 20}));
}

// A window that lists no bitmaps of its own.
class BitmaplessWindow final : public ui_component::Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths() { return {}; }
  static constexpr bool kTextureSizeStep = false;
  [[nodiscard]] bool has_grf_textures() const override { return loaded; }
  void set_has_grf_textures(bool value) override { loaded = value; }
  bool loaded = false;
};

TEST(WindowPreload, TypeWithoutBitmapsCountsAsNotLoaded) {
  Preload preload;
  preload.textures.everything = true;
  BitmaplessWindow dialog;
  preload(dialog);
  EXPECT_FALSE(dialog.has_grf_textures());
  EXPECT_TRUE(preload.textures.requests.empty());
}

// Whether a type reads its bitmap sizes once they are loaded; a type
// without the step never asks for one.
template <class W>
void expect_size_step(const char* name, bool step, W window = W{}) {
  SCOPED_TRACE(name);
  Preload preload;
  preload.textures.everything = true;
  EXPECT_EQ(W::kTextureSizeStep, step);
  preload(window);
  EXPECT_TRUE(window.has_grf_textures());
  if (!step) {
    EXPECT_EQ(preload.textures.size_queries, 0);
  }
}

TEST(WindowPreload, SizeStepByWindowType) {
  expect_size_step<gw::HotkeyBarWindow>("HotkeyBarWindow", true);
  expect_size_step<gw::BasicInfoWindow>("BasicInfoWindow", true);
  expect_size_step<gw::NpcDialogWindow>("NpcDialog", true);
  expect_size_step<gw::SkillTreeWindow>("SkillTreeWindow", true);
  expect_size_step<gw::PetWindow>("PetWindow", true);
  expect_size_step<gw::CartSelectWindow>("CartSelectWindow", false);
  expect_size_step<gw::BookWindow>("BookWindow", false);
  expect_size_step<gw::HomunSkillWindow>("HomunSkillWindow", true);
  expect_size_step<gw::CartWindow>("CartWindow", true);
  expect_size_step<gw::MonsterInfoWindow>("MonsterInfoWindow", false);
  expect_size_step<gw::ChatWindow>("ChatWindow", false);
  expect_size_step<gw::PartyHelperWindow>("PartyHelperWindow", false);
  expect_size_step<gw::SystemMenu>("SystemMenu", true);
  expect_size_step<gw::VendingShopWindow>("VendingShopWindow", true);
  expect_size_step<gw::GuildWindow>("GuildWindow", false);
  expect_size_step<gw::EmblemPickerWindow>("EmblemPickerWindow", false);
  expect_size_step<gw::HomunWindow>("HomunWindow", true);
  expect_size_step<gw::HotkeyConfigWindow>("HotkeyConfigWindow", true);
  expect_size_step<gw::QuestWindow>("QuestWindow", false);
  expect_size_step<gw::PartyFriendsWindow>("PartyFriendsWindow", false);
  expect_size_step<gw::QuestDetailWindow>("QuestDetailWindow", false);
  expect_size_step<gw::ShortcutListWindow>("ShortcutListWindow", true);
  expect_size_step<gw::TradeWindow>("TradeWindow", true);
  expect_size_step<gw::VendingSetupWindow>("VendingSetupWindow", true);
  expect_size_step<gw::SoundOptionsWindow>("SoundOptionsWindow", false);
  expect_size_step<gw::MercenarySkillWindow>("MercenarySkillWindow", true);
  expect_size_step<gw::StatusWindow>("StatusWindow", true);
  expect_size_step<gw::ChatRoomCreateWindow>("ChatRoomCreateWindow", true);
  expect_size_step<gw::ConfirmDialog>("ConfirmDialog", true);
  expect_size_step<gw::ChatRoomMemberWindow>("ChatRoomMemberWindow", true);
  expect_size_step<gw::EmotionWindow>("EmotionWindow", true);
  expect_size_step<gw::StoragePasswordWindow>("StoragePasswordWindow", true);
  expect_size_step<gw::MailboxWindow>("MailboxWindow", true);
  expect_size_step<gw::ItemPickupNotification>("ItemPickupNotification", true);
  expect_size_step<gw::MinimapWindow>("MinimapWindow", false);
  expect_size_step<gw::CompanionAiConfigWindow>("CompanionAiConfigWindow", false);
  expect_size_step<gw::MyShopWindow>("MyShopWindow", true);
  expect_size_step<gw::ItemListSelectionWindow>("ItemListSelectionWindow", true);
  expect_size_step<gw::StorageWindow>("StorageWindow", true);
  expect_size_step<gw::LevelUpNotificationWindow>("LevelUpNotificationWindow", true);
  expect_size_step<gw::GraphicOptionsWindow>("GraphicOptionsWindow", false);
  expect_size_step<gw::NpcShopWindow>("NpcShop", true);
  expect_size_step<gw::EquipmentWindow>("EquipmentWindow", true);
  expect_size_step<ui_component::account::CharCreateWindow>("CharCreateWindow", false);
  expect_size_step<gw::InventoryWindow>("InventoryWindow", true);
  expect_size_step<ui_component::account::CharSelectWindow>(
      "CharSelectWindow", false, ui_component::account::CharSelectWindow({}));
  expect_size_step<gw::ItemInfoWindow>("ItemInfoWindow", true);
  expect_size_step<gw::ReadMailWindow>("ReadMailWindow", false);
  expect_size_step<gw::MakeItemWindow>("MakeItemWindow", true);
  expect_size_step<gw::WarpListWindow>("WarpListWindow", true);
  expect_size_step<gw::MercenaryWindow>("MercenaryWindow", true);
  expect_size_step<gw::WorldMapWindow>("WorldMapWindow", true);
}

// An app in the game's session over a small map archive, its bitmaps
// loaded by the fake.
struct MapEntry {
  MapEntry() {
    auto files = testing::base_files();
    testing::add_map(files, "prontera");
    t.app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
    t.app->view.texture_preloader = &textures;
    textures.everything = true;
    network::Session session;
    session.map_name = "prontera.gat";
    session.account_id = 2000001;
    t.app->game.game_state.session.login_session = session;
  }
  void enter() {
    // The zone login was sent from character select.
    t.app->game.game_state.session.screen = screen::kCharSelect;
    testing::await_only(*t.app, ServerWait::Stage::ZoneEntry);
    t.push(ev::ZoneEntered{0, 5, 5, 0});
    t.drain();
  }

  test_support::TempDir dir;
  EventApp t;
  FakeTextures textures;
};

TEST(WindowPreload, MapEntryLoadsTheWindowsInOrderThenTheSharedDialogTextures) {
  MapEntry m;
  m.enter();
  Requests expected = {
      listed(gw::ChatWindow::grf_texture_paths()),
      listed(gw::SystemMenu::grf_texture_paths()),
      listed(gw::InventoryWindow::grf_texture_paths()),
      listed(gw::CartWindow::grf_texture_paths()),
      listed(gw::StorageWindow::grf_texture_paths()),
      listed(gw::StoragePasswordWindow::grf_texture_paths()),
      listed(gw::TradeWindow::grf_texture_paths()),
      listed(gw::MailboxWindow::grf_texture_paths()),
      listed(gw::ReadMailWindow::grf_texture_paths()),
      listed(gw::CartSelectWindow::grf_texture_paths()),
      listed(gw::EquipmentWindow::grf_texture_paths()),
      listed(gw::NpcDialogWindow::grf_texture_paths()),
      listed(gw::WarpListWindow::grf_texture_paths()),
      listed(gw::ItemListSelectionWindow::grf_texture_paths()),
      listed(gw::MakeItemWindow::grf_texture_paths()),
      listed(gw::VendingShopWindow::grf_texture_paths()),
      listed(gw::VendingSetupWindow::grf_texture_paths()),
      listed(gw::MyShopWindow::grf_texture_paths()),
      listed(gw::NpcShopWindow::grf_texture_paths()),
      gw::chat_room_board::grf_texture_paths(),
      listed(gw::ChatRoomCreateWindow::grf_texture_paths()),
      listed(gw::ChatRoomMemberWindow::grf_texture_paths()),
      listed(gw::EmotionWindow::grf_texture_paths()),
      listed(gw::ShortcutListWindow::grf_texture_paths()),
      listed(gw::QuestWindow::grf_texture_paths()),
      listed(gw::QuestDetailWindow::grf_texture_paths()),
      listed(gw::ItemInfoWindow::grf_texture_paths()),
      listed(gw::BookWindow::grf_texture_paths()),
      listed(gw::MonsterInfoWindow::grf_texture_paths()),
      listed(gw::SoundOptionsWindow::grf_texture_paths()),
      listed(gw::GraphicOptionsWindow::grf_texture_paths()),
      listed(gw::HotkeyConfigWindow::grf_texture_paths()),
      listed(gw::ItemPickupNotification::grf_texture_paths()),
      listed(gw::SkillTreeWindow::grf_texture_paths()),
      listed(gw::HotkeyBarWindow::grf_texture_paths()),
      listed(gw::BasicInfoWindow::grf_texture_paths()),
      listed(gw::MinimapWindow::grf_texture_paths()),
      listed(gw::WorldMapWindow::grf_texture_paths()),
      listed(gw::StatusWindow::grf_texture_paths()),
      listed(gw::LevelUpNotificationWindow::grf_texture_paths()),
      listed(gw::PartyFriendsWindow::grf_texture_paths()),
      listed(gw::PartyHelperWindow::grf_texture_paths()),
      listed(gw::GuildWindow::grf_texture_paths()),
      listed(gw::EmblemPickerWindow::grf_texture_paths()),
      listed(gw::HomunWindow::grf_texture_paths()),
      listed(gw::MercenaryWindow::grf_texture_paths()),
      listed(gw::PetWindow::grf_texture_paths()),
      listed(gw::MercenarySkillWindow::grf_texture_paths()),
      listed(gw::HomunSkillWindow::grf_texture_paths()),
      listed(gw::CompanionAiConfigWindow::grf_texture_paths()),
      listed(gw::ConfirmDialog::grf_texture_paths()),
      listed(gw::DropQuantityDialog::grf_texture_paths()),
      listed(gw::CardInsertDialog::grf_texture_paths()),
      gw::vending_board::grf_texture_paths(),
  };
  EXPECT_EQ(m.textures.requests, expected);
  const auto& windows = m.t.app->world.windows;
  EXPECT_TRUE(windows.drop_quantity_textures);
  EXPECT_TRUE(windows.card_insert_textures);
  EXPECT_TRUE(windows.confirm_dialog.has_grf_textures());
  EXPECT_TRUE(windows.hotkey_bar_window.has_grf_textures());

  // The next entry loads only what keeps no window flag.
  m.textures.requests.clear();
  m.enter();
  EXPECT_EQ(m.textures.requests, (Requests{gw::chat_room_board::grf_texture_paths(),
                                           listed(gw::DropQuantityDialog::grf_texture_paths()),
                                           gw::vending_board::grf_texture_paths()}));
}

TEST(WindowPreload, MapEntryRetriesAWindowThatFailed) {
  MapEntry m;
  m.textures.everything = false;
  for (const auto path : gw::WorldMapWindow::grf_texture_paths()) {
    m.textures.available.emplace(path);
  }
  m.textures.available.erase(kFolder + "map/map_arrow.bmp");
  m.enter();
  const auto& world_map = m.t.app->world.windows.world_map;
  EXPECT_FALSE(world_map.has_grf_textures());
  EXPECT_FALSE(m.t.app->world.windows.drop_quantity_textures);
  m.textures.everything = true;
  m.enter();
  EXPECT_TRUE(world_map.has_grf_textures());
  EXPECT_TRUE(m.t.app->world.windows.drop_quantity_textures);
}

// The card-insert dialog is made afresh for each list; its look is the
// flag the map entry leaves in the window set.
TEST(WindowPreload, MapEntrySetsTheCardInsertFlagOnlyWhenAllItsBitmapsLoad) {
  for (const bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "all bitmaps" : "one missing");
    MapEntry m;
    m.textures.everything = false;
    for (const auto path : gw::CardInsertDialog::grf_texture_paths()) {
      m.textures.available.emplace(path);
    }
    if (!complete) m.textures.available.erase(kFolder + "basic_interface/btnbar_mid2.bmp");
    m.enter();
    EXPECT_EQ(m.t.app->world.windows.card_insert_textures, complete);
  }
}

TEST(WindowPreload, AccountScreensLoadWhenTheyOpen) {
  MapEntry m;
  auto& app = *m.t.app;
  // The character server was entered from its list.
  app.game.game_state.session.screen = screen::kCharServerList;
  testing::await_only(app, ServerWait::Stage::CharacterList);
  m.t.push(ev::CharacterListReceived{});
  m.t.drain();
  ASSERT_TRUE(app.account.char_select_window);
  EXPECT_TRUE(app.account.char_select_window->has_grf_textures());
  EXPECT_EQ(m.textures.requests,
            Requests{listed(ui_component::account::CharSelectWindow::grf_texture_paths())});

  m.textures.requests.clear();
  app.preload_window(events::kCharacterCreation);
  EXPECT_TRUE(m.textures.requests.empty()) << "no creation window yet";
  app.account.char_create_window.emplace();
  app.preload_window(events::kCharacterCreation);
  EXPECT_TRUE(app.account.char_create_window->has_grf_textures());
  EXPECT_EQ(m.textures.requests,
            Requests{listed(ui_component::account::CharCreateWindow::grf_texture_paths())});
}

}  // namespace
}  // namespace kelvanor::client_core::window_preload_test
