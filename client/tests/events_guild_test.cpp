// The guild applied through the event drain: information and emblem
// requests, members and positions, results of guild actions, questions,
// relations, and the emblem folder scan.
#include "events/guild.hpp"
#include "events/waits.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_guild_test {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::ConfirmResult;

ev::GuildInfoReceived guild_info(std::int32_t guild_id, std::int32_t emblem) {
  ev::GuildInfoReceived info;
  info.guild_name = "Wolves";
  info.master_name = "Ann";
  info.gdid = guild_id;
  info.level = 3;
  info.emblem_version = emblem;
  return info;
}

game::GuildMember guild_member(std::string name, std::uint32_t aid, std::int32_t position,
                               bool online) {
  game::GuildMember member;
  member.name = std::move(name);
  member.account_id = aid;
  member.char_id = aid + 100;
  member.position_id = position;
  member.online = online;
  return member;
}

TEST(GuildEvents, RequestsGuildMenusAndEmblemsOnce) {
  EventApp t;
  t.app->request_guild_data();
  std::vector<std::vector<std::uint8_t>> menus;
  for (const std::int32_t page : {0, 1, 2, 3}) {
    menus.push_back(network::sender::build_req_guild_menu(page));
  }
  EXPECT_EQ(t.sent_requests(), menus);

  t.app->request_entity_guild_emblem(5, 3);
  t.app->request_entity_guild_emblem(5, 3);
  t.app->request_entity_guild_emblem(0, 3);
  t.app->request_entity_guild_emblem(5, 0);
  EXPECT_EQ(t.sent_requests(),
            std::vector<std::vector<std::uint8_t>>{network::sender::build_req_guild_emblem_img(5)});
}

TEST(GuildEvents, InformationAsksForTheEmblemUnlessItIsKept) {
  struct Case {
    const char* name;
    std::int32_t emblem;
    bool image_kept;
    bool request;
  };
  const Case cases[] = {
      {"unchanged with an image", 3, true, false},
      {"unchanged without an image", 3, false, true},
      {"new emblem", 4, true, true},
      {"no emblem", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    auto& units = t.app->game.game_state.world.entities;
    units.insert(testing::standing_unit(7, game::EntityType::Player, 0, 1, 1));
    units.set_player_id(7);
    auto& guild = t.app->game.game_state.guild.emplace();
    guild.guild_id = 12;
    guild.emblem_id = c.emblem == 0 ? 5 : 3;
    if (c.image_kept) guild.own_emblem = std::vector<std::uint8_t>{1, 2};
    t.push(guild_info(12, c.emblem));
    t.drain();
    EXPECT_EQ(guild.name, "Wolves");
    EXPECT_EQ(guild.level, 3);
    EXPECT_EQ(guild.emblem_id, c.emblem);
    EXPECT_EQ(units.get(7)->guild_id, 12U);
    const auto sent = t.sent_requests();
    if (c.request) {
      EXPECT_EQ(sent, std::vector<std::vector<std::uint8_t>>{
                          network::sender::build_req_guild_emblem_img(12)});
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST(GuildEvents, MemberTitlesFollowPositions) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(
      ev::GuildMembersReceived{{guild_member("Ann", 1, 0, true), guild_member("Bob", 2, 1, true)}});
  t.push(ev::GuildPositionNamesReceived{{{0, "Master"}, {1, "Recruit"}}});
  t.drain();
  ASSERT_TRUE(state.guild.has_value());
  auto& guild = *state.guild;
  EXPECT_EQ(guild.members[0].position_name, "Master");
  EXPECT_EQ(guild.members[1].position_name, "Recruit");

  game::GuildPosition renamed{"Ignored", 1, game::guild::kRightInvite, 2, 10};
  game::GuildPosition added{"Veteran", 2, 0, 1, 0};
  t.push(ev::GuildPositionsReceived{{renamed, added}});
  t.push(ev::GuildMemberPositionsChanged{{{2, 102, 2}, {9, 109, 0}}});
  t.drain();
  ASSERT_EQ(guild.positions.size(), 3U);
  EXPECT_EQ(guild.positions[1].name, "Recruit");
  EXPECT_EQ(guild.positions[1].rights, game::guild::kRightInvite);
  EXPECT_EQ(guild.members[1].position_name, "Veteran");
}

TEST(GuildEvents, OnlineChangesAreAnnounced) {
  EventApp t;
  auto& guild = t.app->game.game_state.guild.emplace();
  guild.master_name = "Ann";
  guild.members = {guild_member("Ann", 1, 0, true), guild_member("Bob", 2, 1, true)};
  guild.set_position(1, 5, 5);
  t.push(ev::GuildMemberStatusChanged{std::nullopt, 2, 0, true});  // unchanged
  t.push(ev::GuildMemberStatusChanged{std::nullopt, 1, 0, false});
  t.push(ev::GuildMemberStatusChanged{std::nullopt, 2, 0, false});
  t.push(ev::GuildMemberStatusChanged{std::nullopt, 0, 102, true});
  t.drain();
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "system: Guild master Ann is offline.",
                                  "system: Guild member Bob is offline.",
                                  "system: Guild member Bob is online.",
                              }));
  EXPECT_FALSE(guild.members[0].has_position);
}

TEST(GuildEvents, ResultLines) {
  struct Case {
    GameEvent event;
    std::vector<std::string> log;
  };
  std::vector<Case> cases;
  const auto line = [](const char* text) {
    return std::vector<std::string>{std::string("system: ") + text};
  };
  cases.push_back(
      {GameEvent::make(ev::GuildCreateResult{3}), line("You need an Emperium to create a guild.")});
  cases.push_back({GameEvent::make(ev::GuildCreateResult{9}), line("Failed to create guild.")});
  cases.push_back(
      {GameEvent::make(ev::GuildAllianceResult{2}), line("The alliance offer was accepted.")});
  cases.push_back({GameEvent::make(ev::GuildAllianceResult{8}),
                   line("Alliance requests are currently disabled.")});
  cases.push_back({GameEvent::make(ev::GuildAntagonistResult{2}),
                   line("This guild is already an antagonist.")});
  cases.push_back({GameEvent::make(ev::GuildAntagonistResult{3}),
                   line("Antagonist declarations are currently disabled.")});
  cases.push_back(
      {GameEvent::make(ev::GuildInviteResult{1}), line("The guild invitation was rejected.")});
  cases.push_back({GameEvent::make(ev::GuildInviteResult{2}), {}});
  cases.push_back({GameEvent::make(ev::GuildInviteResult{3}), line("The guild is full.")});
  cases.push_back(
      {GameEvent::make(ev::GuildDisbandResult{1}), line("Failed to disband the guild.")});
  cases.push_back({GameEvent::make(ev::GuildNoticeReceived{"Meeting", "At noon"}),
                   {"system: [Guild] Meeting", "system: At noon"}});
  cases.push_back({GameEvent::make(ev::GuildNoticeReceived{"", "Hidden"}), {}});
  for (auto& c : cases) {
    EventApp t;
    // The results answer the player's own requests.
    const auto kind = c.event.kind();
    if (kind == ev::GameEventKind::GuildCreateResult) {
      testing::await_also(*t.app, ServerWait::Stage::GuildCreation);
    } else if (kind == ev::GameEventKind::GuildAntagonistResult) {
      t.act(ev::DeclareGuildAntagonist{2000002});
    } else if (kind == ev::GameEventKind::GuildInviteResult) {
      t.act(ev::InviteToGuild{2000002});
    } else if (kind == ev::GameEventKind::GuildAllianceResult) {
      t.act(ev::RequestGuildAlliance{2000002});
    }
    testing::receive(*t.app, t.loop, std::move(c.event));
    EXPECT_EQ(chat_log(*t.app), c.log);
  }
}

TEST(GuildEvents, CreatedGuildOpensTheWindow) {
  EventApp t;
  auto& window = t.app->world.windows.guild;
  window.tab = 2;
  testing::await_also(*t.app, ServerWait::Stage::GuildCreation);
  t.push(ev::GuildCreateResult{0});
  t.drain();
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.tab, 0);
  EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: Guild created."});
}

TEST(GuildEvents, LeavingOrExpulsionOfThePlayerEndsTheGuild) {
  struct Case {
    GameEvent event;
    bool ends;
    std::size_t bans;
    const char* line;
  };
  std::vector<Case> cases;
  cases.push_back(
      {GameEvent::make(ev::GuildMemberLeft{"Me", "bye"}), true, 0, "You have left the guild."});
  cases.push_back(
      {GameEvent::make(ev::GuildMemberLeft{"Bob", ""}), false, 0, "Bob has left the guild."});
  cases.push_back({GameEvent::make(ev::GuildMemberExpelled{"Me", "x"}), true, 0,
                   "You have been expelled from the guild."});
  cases.push_back({GameEvent::make(ev::GuildMemberExpelled{"Bob", "rude"}), false, 1,
                   "Bob has been expelled from the guild. (rude)"});
  cases.push_back(
      {GameEvent::make(ev::GuildDisbandResult{0}), true, 0, "The guild has been disbanded."});
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.character.name = "Me";
    state.guild.emplace().members = {guild_member("Me", 1, 0, true),
                                     guild_member("Bob", 2, 1, true)};
    state.sprites.guild_member_sprites[1] = nullptr;
    testing::receive(*t.app, t.loop, std::move(c.event));
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{std::string("system: ") + c.line});
    EXPECT_EQ(state.guild.has_value(), !c.ends);
    EXPECT_EQ(state.sprites.guild_member_sprites.empty(), c.ends);
    if (!c.ends) {
      ASSERT_EQ(state.guild->members.size(), 1U);
      EXPECT_EQ(state.guild->ban_list.size(), c.bans);
    }
  }
}

TEST(GuildEvents, OwnGuildChangeStoresTheGuildOrDropsIt) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::OwnGuildChanged{"Wolves", 12, 4, 0x11, true});
  t.push(ev::OwnGuildChanged{"", 12, 4, 0x11, true});
  t.drain();
  ASSERT_TRUE(state.guild.has_value());
  EXPECT_EQ(state.guild->name, "Wolves");
  EXPECT_EQ(state.guild->guild_id, 12);
  EXPECT_TRUE(state.guild->own_master);
  EXPECT_EQ(t.sent_requests(), std::vector<std::vector<std::uint8_t>>{
                                   network::sender::build_req_guild_emblem_img(12)});
  t.push(ev::OwnGuildChanged{"", 0, 0, 0, false});
  t.drain();
  EXPECT_FALSE(state.guild.has_value());
}

TEST(GuildEvents, QuestionsKeepWhatTheAnswerCarries) {
  EventApp t;
  auto& state = t.app->game.game_state;
  const auto& dialog = t.app->world.windows.confirm_dialog.state;
  t.push(ev::GuildInviteReceived{"Wolves", 12});
  t.drain();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->message, "Join guild \"Wolves\"?");
  auto answer = state.confirms.dispatch(ConfirmResult::Cancel);
  ASSERT_TRUE(answer.has_value());
  ASSERT_NE(answer->get<ev::AnswerGuildInvite>(), nullptr);
  EXPECT_EQ(answer->get<ev::AnswerGuildInvite>()->guild_id, 12U);

  t.push(ev::GuildAllianceRequested{"Bears", 77});
  t.drain();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->message, "Guild \"Bears\" requests an alliance. Accept?");
  answer = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(answer.has_value());
  ASSERT_NE(answer->get<ev::AnswerGuildAlliance>(), nullptr);
  EXPECT_EQ(answer->get<ev::AnswerGuildAlliance>()->account_id, 77U);
}

TEST(GuildEvents, RelationsAreAddedOnceAndRemovedByIdAndKind) {
  EventApp t;
  auto& state = t.app->game.game_state;
  const game::GuildRelation bears{"Bears", 0, 40};
  t.push(ev::GuildRelationAdded{bears});  // no guild: nothing
  t.drain();
  EXPECT_FALSE(state.guild.has_value());
  state.guild.emplace();
  t.push(ev::GuildRelationAdded{bears});
  t.push(ev::GuildRelationAdded{bears});
  t.push(ev::GuildRelationAdded{{"Bears", 1, 40}});
  t.drain();
  EXPECT_EQ(state.guild->relations.size(), 2U);
  t.push(ev::GuildRelationRemoved{40, 1});
  t.drain();
  ASSERT_EQ(state.guild->relations.size(), 1U);
  EXPECT_EQ(state.guild->relations[0].relation, 0);
}

TEST(GuildEvents, EmblemBytesOfTheOwnGuildAreKept) {
  EventApp t;
  auto& guild = t.app->game.game_state.guild.emplace();
  guild.guild_id = 12;
  t.push(ev::GuildEmblemReceived{{9, 9}, 13, 2});  // another guild
  t.push(ev::GuildEmblemReceived{{1, 2, 3}, 12, 4});
  t.drain();
  EXPECT_EQ(guild.own_emblem, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(guild.emblem_id, 4);
}

TEST(GuildEvents, EmblemFolderScanKeepsBmpFilesInAnyCase) {
  test_support::TempDir dir;
  for (const char* name : {"A.BMP", "b.bmp", "c.png", "d.bmpx", "bmp"}) {
    (void)dir.write(name, {});
  }
  std::set<std::string> found;
  for (const auto& path : events::guild::emblem_files(dir.path())) {
    found.insert(path.filename().string());
  }
  EXPECT_EQ(found, (std::set<std::string>{"A.BMP", "b.bmp"}));
  EXPECT_TRUE(events::guild::emblem_files(dir.path() / "missing").empty());
}

}  // namespace
}  // namespace kelvanor::client_core::events_guild_test
