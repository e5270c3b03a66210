// Public chat, the echo of the player's own chat, rankings, broadcasts, the
// star notices and the star-place question, applied through the event drain.
#include "events/chat.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using testing::set_messages;
using ui_component::game::ConfirmResult;

constexpr std::uint32_t kChatPlayerId = 100;

game::Entity chatev_unit(std::uint32_t id, game::EntityType type) {
  return game::Entity::new_(id, type, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);
}

void chatev_add_player(App& app, bool gm_look = false) {
  auto& units = app.game.game_state.world.entities;
  auto player = chatev_unit(kChatPlayerId, game::EntityType::Player);
  player.gm_look = gm_look;
  units.insert(std::move(player));
  units.set_player_id(kChatPlayerId);
}

TEST(ChatEvents, SpeechBubbleIsTheTextBetweenTheFirstTwoSeparators) {
  struct Row {
    std::string_view text;
    std::optional<std::string_view> bubble;
    std::optional<std::string_view> name;
  };
  const Row rows[] = {
      {"A : b : c", "b", "A"},
      {"A : b", "b", "A"},
      {"A : ", "", "A"},
      {"no separator", std::nullopt, std::nullopt},
      {"A:b", std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(events::chat::speech_bubble_text(row.text), row.bubble);
    EXPECT_EQ(events::chat::speaker_name(row.text), row.name);
  }
}

TEST(ChatEvents, PublicChatSetsTheBubbleAndWritesTheWholeText) {
  EventApp t;
  auto& units = t.app->game.game_state.world.entities;
  units.insert(chatev_unit(7, game::EntityType::Player));
  t.push(ev::ChatReceived{"A : b : c", 7});
  t.push(ev::ChatReceived{"Ghost : hi", 8});
  t.drain();
  ASSERT_TRUE(units.get(7)->chat_bubble.has_value());
  EXPECT_EQ(units.get(7)->chat_bubble->text, "b");
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "(1.000 1.000 1.000 1.000) 1: A : b : c",
                                  "(1.000 1.000 1.000 1.000) 1: Ghost : hi",
                              }));
}

TEST(ChatEvents, PublicChatSwitchGameMastersAndTheChatRoom) {
  struct Row {
    const char* name;
    bool hide_public;
    std::optional<std::string> selected;
    std::uint32_t speaker;
    std::string text;
    std::vector<std::string> log;
    std::vector<std::string> room;
  };
  const Row rows[] = {
      {"switch off",
       false,
       "Me",
       7,
       "Other : hi",
       {"(1.000 1.000 1.000 1.000) 1: Other : hi"},
       {"Other : hi"}},
      {"switch on, another name", true, "Me", 7, "Other : hi", {}, {"Other : hi"}},
      {"switch on, own name",
       true,
       "Me",
       7,
       "Me : hi",
       {"(1.000 1.000 1.000 1.000) 1: Me : hi"},
       {}},
      {"switch on, no selected character", true, std::nullopt, 7, "Me : hi", {}, {}},
      {"switch on, no name", true, "Me", 7, "hi", {}, {}},
      {"game master",
       false,
       "Me",
       42,
       "Other : hi",
       {"(1.000 1.000 0.000 1.000) 1: Other : hi"},
       {"Other : hi"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto config = EventApp::windowless_config();
    config.admin_account_ids = {42};
    EventApp t(config);
    t.app->game.game_state.prefs.hide_public_chat = row.hide_public;
    if (row.selected) {
      game::event::CharacterInfo selected;
      selected.name = *row.selected;
      t.app->account.selected_character = selected;
    }
    auto& room = t.app->world.windows.chat_room_member;
    room.open = true;
    room.members = {{"Other", true}, {"Someone", false}};
    t.push(ev::ChatReceived{row.text, row.speaker});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.log);
    std::vector<std::string> room_texts;
    for (const auto& message : room.messages) {
      EXPECT_EQ(message.colour, (std::array{0.0F, 0.0F, 0.0F, 1.0F}));
      room_texts.push_back(message.text);
    }
    EXPECT_EQ(room_texts, row.room);
  }
}

TEST(ChatEvents, OwnChatEcho) {
  struct Row {
    const char* name;
    bool player;
    bool gm_look;
    bool room_open;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"own line", true, false, true, {"(0.000 1.000 0.000 1.000) 1: Me : hi : there"}},
      {"game master", true, true, false, {"(1.000 1.000 0.000 1.000) 1: Me : hi : there"}},
      {"no unit", false, false, false, {"(0.000 1.000 0.000 1.000) 1: Me : hi : there"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    if (row.player) chatev_add_player(*t.app, row.gm_look);
    auto& room = t.app->world.windows.chat_room_member;
    room.open = row.room_open;
    t.app->game.game_state.prefs.hide_public_chat = true;
    t.push(ev::OwnChatEchoed{"Me : hi : there"});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.log);
    if (row.player) {
      const auto* player = t.app->game.game_state.world.entities.player();
      ASSERT_TRUE(player->chat_bubble.has_value());
      EXPECT_EQ(player->chat_bubble->text, "hi");
    }
    using Message = ui_component::game::ChatRoomMemberWindow::Message;
    const auto expected_room =
        row.room_open ? std::vector<Message>{{"Me : hi : there", {0.192F, 0.349F, 0.216F, 1.0F}}}
                      : std::vector<Message>{};
    EXPECT_EQ(room.messages, expected_room);
  }
}

TEST(ChatEvents, RankingsListTheirEntriesOrSayThereAreNone) {
  EventApp t;
  t.push(ev::FameRankingReceived{{}, "Top 10 Alchemists"});
  t.push(ev::FameRankingReceived{{{"Ana", 10}, {"Bo", -3}}, "Top 10 TaeKwon"});
  t.drain();
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "system: == Top 10 Alchemists ==",
                                  "system:   (no entries)",
                                  "system: == Top 10 TaeKwon ==",
                                  "system:   1. Ana - 10",
                                  "system:   2. Bo - -3",
                              }));
}

TEST(ChatEvents, BroadcastsByBannerKind) {
  const ev::BroadcastColour colour{0.5F, 0.25F, 1.0F, 1.0F};
  const std::string line = "(0.500 0.250 1.000 1.000) 0: news";
  struct Row {
    const char* name;
    game::event::BannerKind kind;
    bool tip;
    std::size_t banner_shows;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"plain", game::event::BannerPlain{}, true, 0, {line}},
      {"once", game::event::BannerOnce{}, false, 1, {}},
      {"repeated", game::event::BannerRepeated{3}, false, 3, {line}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    t.push(ev::BroadcastReceived{"news", colour, row.kind});
    t.drain();
    const auto& state = t.app->game.game_state;
    EXPECT_EQ(state.poptips.tips.size(), row.tip ? 1U : 0U);
    const auto shows = state.banner.queue.size() + (state.banner.current ? 1U : 0U);
    EXPECT_EQ(shows, row.banner_shows);
    EXPECT_EQ(chat_log(*t.app), row.log);
  }
}

TEST(ChatEvents, StarNotices) {
  struct Row {
    const char* name;
    bool table;
    bool player;
    ev::StarSkillShown notice;
    std::vector<std::string> log;
    std::optional<std::uint64_t> effect;
    bool sound;
  };
  const Row rows[] = {
      {"place, star 3", true, true, {"prontera", 0, 3, 0}, {}, {}, false},
      {"place saved, star 2",
       true,
       false,
       {"prontera", 0, 2, 1},
       {"system: Me saved Prontera City as star 2"},
       {},
       true},
      {"place saved without the table", false, true, {"prontera", 0, 2, 1}, {}, {}, false},
      {"place known, unknown map",
       true,
       false,
       {"nowhere", 0, 0, 0},
       {"system: Me knows nowhere"},
       {},
       false},
      {"target saved", true, true, {"Poring", 0, 1, 11}, {"system: Me hates Poring"}, 543, true},
      {"target without the unit",
       true,
       false,
       {"Poring", 0, 1, 11},
       {"system: Me hates Poring"},
       {},
       true},
      {"target by job", true, true, {"", 65000, 0, 10}, {"system: Me sees Unknown"}, {}, false},
      {"count", true, true, {"Poring", 0, 2, 20}, {"system: Poring count 2"}, 543, false},
      {"item", true, true, {"", 501, 0, 22}, {"system: item Red Potion"}, 543, false},
      {"electric", true, true, {"", 0, 0, 30}, {"system: zap"}, 432, false},
      {"target hp", false, true, {"", -7, 0, 40}, {"system: Target HP : -7"}, {}, false},
      {"unknown result", true, true, {"prontera", 0, 0, 2}, {}, {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.character.name = "Me";
    state.tables.map_names.names["prontera"] = "Prontera City";
    state.tables.item_names.identified[501] = "Red Potion";
    if (row.table) {
      set_messages(*t.app, {{837, "%s knows %s"},
                            {842, "%s saved %s as star 2"},
                            {843, "%s sees %s"},
                            {847, "%s hates %s"},
                            {927, "%s count %d"},
                            {1265, "item %s"},
                            {1033, "zap"}});
    }
    if (row.player) chatev_add_player(*t.app);
    t.push(row.notice);
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.log);
    const auto& tips = state.poptips.tips;
    EXPECT_EQ(tips.size(), row.log.empty() ? 0U : 1U);
    const auto& spawns = t.app->world.effect_queue.requests();
    if (row.effect) {
      ASSERT_EQ(spawns.size(), 1U);
      EXPECT_EQ(spawns[0].id.value(), *row.effect);
      EXPECT_EQ(spawns[0].attach, effects::Attach{effects::attach::Entity{kChatPlayerId}});
    } else {
      EXPECT_TRUE(spawns.empty());
    }
    const auto sounds = t.app->world.sound_queue.drain();
    if (row.sound) {
      ASSERT_EQ(sounds.size(), 1U);
      EXPECT_EQ(sounds[0].name, "effect\\piring.wav");
    } else {
      EXPECT_TRUE(sounds.empty());
    }
  }
}

TEST(ChatEvents, StarPlaceQuestionAnsweredOkSendsTheAgreement) {
  EventApp t;
  set_messages(*t.app, {{1028, "Make this map your star place?"}});
  auto& state = t.app->game.game_state;
  // An older question is replaced and never answered.
  state.arm_confirm(t.app->world.windows, "Trade?", confirm::trade_request());
  t.push(ev::StarPlaceRequested{2});
  t.drain();
  const auto& dialog = t.app->world.windows.confirm_dialog;
  ASSERT_TRUE(dialog.state.has_value());
  EXPECT_EQ(dialog.state->message, "Make this map your star place?");

  auto answer = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(answer.has_value());
  const auto* agree = answer->get<ev::AgreeStarPlace>();
  ASSERT_NE(agree, nullptr);
  EXPECT_EQ(agree->which, 2);
  std::vector<GameEvent> intents;
  intents.push_back(std::move(*answer));
  t.app->handle_ui_events(std::move(intents), t.loop);
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1U);
  const auto* send = std::get_if<network::command::Send>(&sent[0]);
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->bytes, network::sender::build_agree_star_place_packet(2));
  EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Ok).has_value());
}

TEST(ChatEvents, StarPlaceQuestionNeedsTheMessageTable) {
  EventApp t;
  t.push(ev::StarPlaceRequested{1});
  t.drain();
  EXPECT_FALSE(t.app->world.windows.confirm_dialog.state.has_value());
  EXPECT_FALSE(t.app->game.game_state.confirms.dispatch(ConfirmResult::Ok).has_value());
}

}  // namespace
}  // namespace kelvanor::client_core
