// NPC conversations, warp lists, NPC shops and chat rooms applied through
// the event drain: the conversation's modes, the level-1 teleport
// shortcut, the shop results, and the room window and its notices.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_npc_test {
namespace {

namespace ev = game::event;
using game::NpcDialogData;
using models::enums::SkillEnum;
using testing::chat_log;
using testing::EventApp;

constexpr std::uint32_t kNpc = 110001;

std::vector<std::vector<std::uint8_t>> npcev_sent(EventApp& t) {
  std::vector<std::vector<std::uint8_t>> out;
  for (auto& command : t.sent()) {
    if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
  }
  return out;
}

void npcev_name_player(EventApp& t, std::string name) {
  ev::CharacterInfo info;
  info.name = std::move(name);
  t.app->account.selected_character = info;
}

TEST(NpcEvents, ConversationModes) {
  struct Case {
    const char* name;
    std::uint8_t state;
    bool waiting_for_next;
    bool showing;
  };
  auto text = [](std::string s) {
    return GameEvent::make(ev::NpcTextReceived{std::move(s), kNpc});
  };
  const std::vector<Case> cases = {
      {"close without a conversation changes nothing", NpcDialogData::kNone, false, false},
      {"a text opens the conversation", NpcDialogData::kText, false, true},
      {"next during a menu keeps the menu", NpcDialogData::kMenu, true, true},
      {"next on a closed conversation opens it as text", NpcDialogData::kText, true, true},
      {"a number is asked for", NpcDialogData::kNumberInput, false, true},
      {"buy or sell is asked for", NpcDialogData::kBuyOrSell, false, true},
  };
  std::vector<std::vector<GameEvent>> scripts(cases.size());
  scripts[0].push_back(GameEvent::make(ev::NpcCloseShown{kNpc}));
  scripts[1].push_back(text("Hello"));
  scripts[2].push_back(text("Hello"));
  scripts[2].push_back(GameEvent::make(ev::NpcMenuReceived{{"Yes", "No"}, kNpc}));
  scripts[2].push_back(GameEvent::make(ev::NpcNextShown{kNpc}));
  scripts[3].push_back(GameEvent::make(ev::NpcNextShown{kNpc}));
  scripts[4].push_back(GameEvent::make(ev::NpcNumberRequested{kNpc}));
  scripts[5].push_back(GameEvent::make(ev::NpcDealTypeRequested{kNpc}));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EventApp t;
    for (auto& e : scripts[i]) testing::receive(*t.app, t.loop, std::move(e));
    const auto& dialog = t.app->world.windows.npc_dialog;
    EXPECT_EQ(dialog.data.state, cases[i].state);
    EXPECT_EQ(dialog.data.waiting_for_next, cases[i].waiting_for_next);
    EXPECT_EQ(dialog.is_showing(), cases[i].showing);
    if (i == 0) {
      EXPECT_EQ(dialog.data.npc_id, 0U);
    }
  }
}

TEST(NpcEvents, TextsOfOneNpcJoinAndCloseWaitsForTheButton) {
  EventApp t;
  t.push(ev::NpcTextReceived{"Hello", kNpc});
  t.push(ev::NpcTextReceived{"traveller", kNpc});
  t.push(ev::NpcCloseShown{kNpc});
  t.drain();
  const auto& dialog = t.app->world.windows.npc_dialog;
  EXPECT_EQ(dialog.data.text, "Hello\ntraveller");
  EXPECT_TRUE(dialog.data.waiting_for_close);
  EXPECT_TRUE(dialog.is_showing());
}

TEST(NpcEvents, WarpListTakesTheTeleportShortcutOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool skip;
    SkillEnum skill;
    std::vector<std::string> names;
    bool sends;
  };
  const std::vector<Case> cases = {
      {"random with .gat is sent as received", true, SkillEnum::AlTeleport, {"Random.gat"}, true},
      {"two names open the window", true, SkillEnum::AlTeleport, {"Random", "prontera.gat"}, false},
      {"another skill opens the window", true, SkillEnum::AlWarp, {"Random"}, false},
      {"the setting off opens the window", false, SkillEnum::AlTeleport, {"Random.gat"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = EventApp::windowless_config();
    config.custom.skill.al_teleport.skip_lvl1_menu = c.skip;
    EventApp t(std::move(config));
    t.push(ev::WarpListReceived{c.names, c.skill});
    t.drain();
    const auto& window = t.app->world.windows.warp_list;
    if (c.sends) {
      EXPECT_EQ(npcev_sent(t),
                std::vector<std::vector<std::uint8_t>>{
                    network::sender::build_select_warppoint_packet(c.skill, c.names.front())});
      EXPECT_FALSE(window.open_);
    } else {
      EXPECT_TRUE(npcev_sent(t).empty());
      EXPECT_TRUE(window.open_);
      EXPECT_EQ(window.skill_id, c.skill.id());
      std::vector<std::string> received;
      for (const auto& d : window.destinations) received.push_back(d.map_name);
      EXPECT_EQ(received, c.names);
    }
  }
}

TEST(NpcEvents, ShopListEndsTheConversationAndTheResultClosesTheShop) {
  EventApp t;
  t.push(ev::NpcTextReceived{"Buy something?", kNpc});
  t.push(ev::NpcBuyListReceived{{ev::NpcBuyRow{501, 50, 40, 0}}, 0});
  t.drain();
  auto& windows = t.app->world.windows;
  EXPECT_EQ(windows.npc_shop.data.npc_id, kNpc);
  EXPECT_EQ(windows.npc_shop.data.mode, game::ShopMode::Buy);
  EXPECT_TRUE(windows.npc_shop.is_open());
  EXPECT_EQ(windows.npc_dialog.data.state, NpcDialogData::kNone);
  EXPECT_FALSE(windows.npc_dialog.is_showing());

  t.act(ev::NpcBuy{{{1, 501}}});
  t.push(ev::NpcBuyResult{7});
  t.drain();
  EXPECT_FALSE(windows.npc_shop.is_open());
  EXPECT_EQ(windows.npc_shop.data.mode, game::ShopMode::Closed);
  EXPECT_EQ(windows.chat.lines.back().text, "Purchase failed.");
  EXPECT_EQ(windows.chat.lines.back().kind, ui_component::game::ChatLineKind::Public);

  t.act(ev::NpcSell{{{3, 1}}});
  t.push(ev::NpcSellResult{0});
  t.drain();
  EXPECT_EQ(windows.chat.lines.back().text, "Sale completed.");
}

TEST(ChatRoomEvents, EnteringAnUnknownRoomOpensItUntitled) {
  EventApp t;
  npcev_name_player(t, "Alice");
  t.act(ev::JoinChatRoom{77});
  t.push(ev::ChatRoomEntered{{{"Bob", true}, {"Alice", false}}, 77});
  t.drain();
  const auto& room = t.app->world.windows.chat_room_member;
  EXPECT_TRUE(room.open);
  EXPECT_EQ(room.room_id, 77U);
  EXPECT_EQ(room.title, "");
  EXPECT_EQ(room.limit, 0);
  EXPECT_EQ(room.own_name, "Alice");
  ASSERT_EQ(room.members.size(), 2U);
  EXPECT_TRUE(room.members[0].is_owner);
  ASSERT_EQ(room.messages.size(), 1U);
  EXPECT_EQ(room.messages[0].text, "You entered the room.");
  EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: You entered the room."});
}

TEST(ChatRoomEvents, KnownRoomGivesTitleAndRemovalClosesIt) {
  EventApp t;
  t.push(ev::ChatRoomShown{"Party", 9, 77, 20, 2, 1});
  t.act(ev::JoinChatRoom{77});
  t.push(ev::ChatRoomEntered{{}, 77});
  t.drain();
  auto& room = t.app->world.windows.chat_room_member;
  EXPECT_EQ(room.title, "Party");
  EXPECT_EQ(room.limit, 20);
  EXPECT_TRUE(room.public_);
  t.push(ev::ChatRoomRemoved{78});
  t.drain();
  EXPECT_TRUE(room.open);
  t.push(ev::ChatRoomRemoved{77});
  t.drain();
  EXPECT_FALSE(room.open);
  EXPECT_EQ(t.app->game.game_state.chat_rooms.get(77), nullptr);
}

TEST(ChatRoomEvents, CreationAnswers) {
  struct Case {
    const char* name;
    bool pending;
    std::uint8_t result;
    bool room_open;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"made with a pending request", true, 0, true, {}},
      {"made without a pending request", false, 0, false, {}},
      {"room limit", true, 1, false, {"system: Room limit exceeded."}},
      {"name taken", true, 2, false, {"system: A room with that name already exists."}},
      {"other failure", true, 9, false, {"system: Could not create the room."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    npcev_name_player(t, "Alice");
    if (c.pending) {
      t.app->world.windows.chat_room_create.open = true;
      t.act(ev::CreateChatRoom{"Trade here", "", 10, true});
    }
    t.app->world.windows.chat_room_create.open = true;
    t.push(ev::ChatRoomCreateResult{c.result});
    t.drain();
    const auto& room = t.app->world.windows.chat_room_member;
    EXPECT_EQ(room.open, c.room_open);
    // An answer nobody awaits changes nothing; a refusal ends the wait.
    EXPECT_EQ(t.app->world.windows.chat_room_create.open, !c.pending || c.result != 0);
    EXPECT_EQ(chat_log(*t.app), c.log);
    EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::ChatRoomCreation));
    if (c.room_open) {
      EXPECT_EQ(room.title, "Trade here");
      EXPECT_EQ(room.limit, 10);
      ASSERT_EQ(room.members.size(), 1U);
      EXPECT_EQ(room.members[0].name, "Alice");
      EXPECT_TRUE(room.members[0].is_owner);
    }
  }
}

TEST(ChatRoomEvents, MembersComeGoAndTakeOver) {
  EventApp t;
  npcev_name_player(t, "Alice");
  t.act(ev::JoinChatRoom{5});
  t.push(ev::ChatRoomEntered{{{"Alice", true}}, 5});
  t.push(ev::ChatRoomMemberJoined{"Bob", 2});
  t.push(ev::ChatRoomMemberJoined{"Bob", 2});
  t.push(ev::ChatRoomRoleChanged{"Bob"});
  t.push(ev::ChatRoomMemberLeft{"Bob", 1, true});
  t.push(ev::ChatRoomRoleChanged{"Nobody"});
  t.drain();
  const auto& room = t.app->world.windows.chat_room_member;
  ASSERT_EQ(room.members.size(), 1U);
  EXPECT_FALSE(room.members[0].is_owner);
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "system: You entered the room.",
                                  "system: Bob has joined the room.",
                                  "system: Bob has joined the room.",
                                  "system: Bob is now the room owner.",
                                  "system: Bob was kicked from the room.",
                                  "system: Nobody is now the room owner.",
                              }));
  ASSERT_EQ(room.messages.size(), 6U);
  EXPECT_EQ(room.messages[1].colour, (std::array{0.255F, 0.427F, 0.424F, 1.0F}));
  EXPECT_EQ(room.messages[3].colour, (std::array{0.4F, 0.4F, 0.4F, 1.0F}));
  EXPECT_EQ(room.messages[4].colour, (std::array{0.282F, 0.106F, 0.133F, 1.0F}));
}

TEST(ChatRoomEvents, LeavingByNameOfThePlayerClosesTheWindow) {
  EventApp t;
  npcev_name_player(t, "Alice");
  t.act(ev::JoinChatRoom{5});
  t.push(ev::ChatRoomEntered{{{"Alice", false}, {"Bob", true}}, 5});
  t.push(ev::ChatRoomMemberLeft{"Alice", 1, false});
  t.drain();
  EXPECT_FALSE(t.app->world.windows.chat_room_member.open);
  EXPECT_EQ(chat_log(*t.app).back(), "system: Alice has left the room.");
}

TEST(ChatRoomEvents, RefusalsAreSystemLines) {
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {0, "Cannot enter the room."},
      {1, "Room is full."},
      {2, "Wrong password."},
      {3, "You have been kicked from this room."},
      {4, "Not enough Zeny to enter."},
      {5, "Your level is too low to enter."},
      {6, "Your level is too high to enter."},
      {7, "Cannot enter the room."},
  };
  for (const auto& [result, text] : cases) {
    EventApp t;
    t.act(ev::JoinChatRoom{5});
    t.push(ev::ChatRoomEnterRefused{result});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: " + text}) << int{result};
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_npc_test
