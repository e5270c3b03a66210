// The window registry: its order, its ids, and building one registry window
// by id into a frame.
#include <kelvanor/client_core/ui/registry.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kelvanor::client_core {
namespace {

using game::event::GameEvent;
using game::event::GameEventKind;
using test_support::GameRecords;
using test_support::Screen;
using ui::REGISTRY;

constexpr std::uint32_t kOrder[] = {
    1400, 300,  800,  1800, 3800, 5000, 4100, 3900, 3950, 1850, 2200, 2400, 2300, 4900,
    2600, 900,  1200, 1500, 2000, 3400, 3480, 3300, 2900, 3000, 4000, 3100, 2910, 2500,
    5900, 2800, 4200, 4300, 3200, 1710, 4800, 3500, 3600, 3700, 3750, 5800,
};

void open_every_window(ui::Windows& w, GameRecords& records) {
  w.basic_info.hidden = false;
  for (bool* open : {&w.inventory.open,
                     &w.cart.open,
                     &w.storage_password.open,
                     &w.cart_select.open,
                     &w.make_item.open_,
                     &w.vending_shop.open_,
                     &w.vending_setup.open_,
                     &w.my_shop.open_,
                     &w.equipment.open,
                     &w.skill_tree.open,
                     &w.status.open,
                     &w.party_friends.open,
                     &w.guild.open,
                     &w.emblem_picker.open_,
                     &w.party_helper.open,
                     &w.homunculus.open,
                     &w.mercenary.open,
                     &w.pet.open,
                     &w.mercenary_skill.open,
                     &w.homun_skill.open,
                     &w.sound_options.open,
                     &w.graphic_options.open,
                     &w.hotkey_config.open,
                     &w.companion_ai_config.open,
                     &w.chat_room_create.open,
                     &w.chat_room_member.open,
                     &w.emotion.open,
                     &w.shortcut_list.open,
                     &w.quest.open,
                     &w.world_map.open}) {
    *open = true;
  }
  w.chat.pending_size = ui_component::game::ChatWindow::kDefaultSizeIndex;
  w.book.show({});
  w.monster_info.show({});
  // The quest detail shows while its quest is in the log.
  records.quests.set_list_entry(1, true);
  w.quest_detail.open(1);
  // Opened as the client opens it: with its stored texts, so that opening
  // reports no change.
  w.shortcut_list.set_bindings({});
  records.character.trade.active = true;
  // The mailbox and the read-mail window show while the mail state holds
  // them open.
  records.character.mail.mailbox_open = true;
  records.character.mail.mail_opened = true;
  records.character.mail.opened_mail.emplace();
  // Storage shows while the server holds it open.
  records.character.storage.open = true;
  // The companion windows show while their companion exists.
  records.homunculus.emplace();
  records.mercenary.emplace();
}

void close_every_window(ui::Windows& w, GameRecords& records) {
  w = ui::Windows{};
  w.basic_info.hidden = true;
  w.chat.pending_size = 0;
  records.character.trade.active = false;
  records.character.mail.clear();
  records.character.storage.open = false;
}

TEST(WindowRegistry, FortyIdsInBuildingOrderEachOnce) {
  ASSERT_EQ(REGISTRY.size(), std::size(kOrder));
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i < REGISTRY.size(); ++i) {
    EXPECT_EQ(REGISTRY[i].id, kOrder[i]) << "entry " << i;
    EXPECT_TRUE(seen.insert(REGISTRY[i].id).second) << REGISTRY[i].id << " twice";
    EXPECT_EQ(ui::registry_lookup(REGISTRY[i].id) == nullptr, REGISTRY[i].id == 4900)
        << REGISTRY[i].id;
  }
  for (const std::uint32_t unknown : {0U, 701U, 4901U}) {
    EXPECT_EQ(ui::find_registry_entry(unknown), nullptr);
    EXPECT_EQ(ui::registry_lookup(unknown), nullptr);
  }
  ui::Windows w;
  EXPECT_EQ(ui::registry_lookup(2300)(w), &w.vending_setup);
  EXPECT_NE(ui::find_registry_entry(4900), nullptr);
}

TEST(WindowRegistry, EachIdBuildsItsOwnWindowOnly) {
  GameRecords records;
  ui::Windows w;
  open_every_window(w, records);
  for (const auto id : kOrder) {
    SCOPED_TRACE(id);
    Screen s;
    std::vector<GameEvent> intents;
    s.frame([&](ui_core::UiFrame& f) {
      ui::in_game::dispatch_window(w, id, f, records.data(), intents);
    });
    // The vending shop's buying list is a second window of the same build.
    if (id == ui_component::game::VendingShopWindow::kId) {
      EXPECT_EQ(s.stacking(), (std::vector<std::uint32_t>{id, 2420}));
    } else {
      EXPECT_EQ(s.stacking(), std::vector<std::uint32_t>{id});
    }
    EXPECT_TRUE(s.window_rect(id));
    // The world map asks for its picture; no other window has an intent.
    if (id == ui_component::game::WorldMapWindow::kId) {
      ASSERT_EQ(intents.size(), 1U);
      EXPECT_EQ(intents[0].kind(), GameEventKind::LoadWorldMapTexture);
      continue;
    }
    EXPECT_TRUE(intents.empty());
  }
}

TEST(WindowRegistry, ClosedWindowsAndUnknownIdsBuildNothing) {
  GameRecords records;
  ui::Windows w;
  close_every_window(w, records);
  Screen s;
  std::vector<GameEvent> intents;
  intents.push_back(GameEvent::from_kind(GameEventKind::CloseTransientDialog));
  const auto out = s.frame([&](ui_core::UiFrame& f) {
    for (const auto id : kOrder) ui::in_game::dispatch_window(w, id, f, records.data(), intents);
    ui::in_game::dispatch_window(w, 701, f, records.data(), intents);
  });
  EXPECT_TRUE(out.draw_calls.empty());
  EXPECT_TRUE(s.stacking().empty());
  ASSERT_EQ(intents.size(), 1U) << "earlier intents stay, none added";
  EXPECT_EQ(intents[0].kind(), GameEventKind::CloseTransientDialog);

  // With the setup window open, 701 still builds nothing.
  w.vending_setup.open_ = true;
  Screen other;
  other.frame([&](ui_core::UiFrame& f) {
    ui::in_game::dispatch_window(w, 701, f, records.data(), intents);
  });
  EXPECT_TRUE(other.stacking().empty());
}

}  // namespace
}  // namespace kelvanor::client_core
