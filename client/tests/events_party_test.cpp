// The party applied through the event drain: creation, the member list and
// its changes, invitations both ways, options, switches and party chat.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_party_test {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::ConfirmResult;

constexpr std::uint32_t kOwnAccount = 2000001;
constexpr std::uint32_t kAnn = 2000002;
constexpr std::uint32_t kBob = 2000003;

ev::PartyMemberData party_data(std::string name, std::uint32_t aid, bool leader) {
  return {std::move(name), "prontera.gat", aid, leader, true};
}

void party_log_in(EventApp& t) {
  network::Session session;
  session.account_id = kOwnAccount;
  t.app->game.game_state.session.login_session = session;
}

// Cases: the result, how the party was asked for (for an invitation, by
// the party window, or not at all), whether the window opens, the chat.
TEST(PartyEvents, CreationResultOpensTheWindowAndSendsThePendingInvitation) {
  enum class Asked { ForAnInvitation, ByTheWindow, Not };
  struct Case {
    std::uint8_t result;
    Asked asked;
    bool window_open;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {0, Asked::ForAnInvitation, true, {}},
      {0, Asked::ByTheWindow, true, {}},
      {1, Asked::ForAnInvitation, false, {"system: Failed to create party."}},
      {0, Asked::Not, false, {}},
      {1, Asked::Not, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result + static_cast<int>(c.asked) * 10);
    EventApp t;
    if (c.asked == Asked::ForAnInvitation) t.act(ev::InviteToParty{kBob});
    if (c.asked == Asked::ByTheWindow) t.act(ev::CreateParty{"Heroes", 0, 0});
    (void)t.sent();
    t.push(ev::PartyCreateResult{c.result});
    t.drain();
    EXPECT_EQ(t.app->world.windows.party_friends.open, c.window_open);
    EXPECT_EQ(chat_log(*t.app), c.log);
    EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::PartyCreation));
    const auto sent = t.sent_requests();
    if (c.result == 0 && c.asked == Asked::ForAnInvitation) {
      EXPECT_EQ(sent, std::vector<std::vector<std::uint8_t>>{
                          network::sender::build_req_join_party_packet(kBob)});
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST(PartyEvents, ListRefreshKeepsStayingMembersAndOptions) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::PartyListReceived{"Heroes", {party_data("Ann", kAnn, true)}});
  t.push(ev::PartyMemberHpChanged{kAnn, 40, 90});
  t.push(ev::PartyMemberMoved{kAnn, 12, 34});
  t.push(ev::PartyOptionsChanged{1, 1, 0});
  t.push(ev::PartyListReceived{"Heroes",
                               {party_data("Ann", kAnn, false), party_data("Bob", kBob, true)}});
  t.drain();
  ASSERT_TRUE(state.party.has_value());
  const auto& party = *state.party;
  EXPECT_EQ(party.name, "Heroes");
  EXPECT_EQ(party.exp_option, 1);
  EXPECT_EQ(party.item_pickup_rule, 1);
  ASSERT_EQ(party.members.size(), 2U);
  const auto& ann = party.members[0];
  EXPECT_EQ(ann.hp, 40);
  EXPECT_EQ(ann.max_hp, 90);
  EXPECT_TRUE(ann.has_position);
  EXPECT_EQ(ann.x, 12);
  EXPECT_EQ(ann.y, 34);
  EXPECT_EQ(ann.leader, 0);
  EXPECT_EQ(ann.status, 1);
  const auto& bob = party.members[1];
  EXPECT_FALSE(bob.hp.has_value());
  EXPECT_FALSE(bob.has_position);
  EXPECT_EQ(bob.leader, 1);
}

TEST(PartyEvents, PositionsAtOrBeyondTheSignBitClearTheMember) {
  for (const auto& [x, y, known] :
       {std::tuple{65535, 10, false}, std::tuple{10, 32768, false}, std::tuple{32767, 5, true}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EventApp t;
    t.push(ev::PartyListReceived{"P", {party_data("Ann", kAnn, true)}});
    t.push(ev::PartyMemberMoved{kAnn, 1, 1});
    t.push(
        ev::PartyMemberMoved{kAnn, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
    t.drain();
    ASSERT_EQ(t.app->game.game_state.party->members.size(), 1U);
    const auto& ann = t.app->game.game_state.party->members[0];
    EXPECT_EQ(ann.has_position, known);
    if (known) {
      EXPECT_EQ(ann.x, x);
    }
  }
}

TEST(PartyEvents, MemberAddedCreatesAPartyAndComparesMaps) {
  struct Case {
    std::optional<std::string> current;
    std::string member_map;
    bool known;
  };
  const Case cases[] = {
      {"Prontera.gat", "prontera", true},
      {"prontera", "geffen.gat", false},
      {std::nullopt, "", true},
      {std::nullopt, "prontera.gat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member_map);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.session.current_map = c.current;
    t.push(ev::PartyMemberAdded{"Ann", c.member_map, kAnn, 3, 4, true, false});
    t.drain();
    ASSERT_TRUE(state.party.has_value());
    EXPECT_EQ(state.party->name, "");
    ASSERT_EQ(state.party->members.size(), 1U);
    EXPECT_EQ(state.party->members[0].has_position, c.known);
    EXPECT_EQ(state.party->members[0].status, 0);
  }
}

TEST(PartyEvents, RemovalOfThePlayerDropsThePartyOfOthersOnlyTheMember) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own);
    EventApp t;
    party_log_in(t);
    auto& state = t.app->game.game_state;
    t.app->world.windows.party_friends.open = true;
    t.push(ev::PartyListReceived{
        "P", {party_data("Me", kOwnAccount, true), party_data("Ann", kAnn, false)}});
    t.push(ev::PartyMemberRemoved{"x", own ? kOwnAccount : kAnn, 0});
    t.drain();
    EXPECT_EQ(t.app->world.windows.party_friends.open, !own);
    if (own) {
      EXPECT_FALSE(state.party.has_value());
    } else {
      ASSERT_TRUE(state.party.has_value());
      ASSERT_EQ(state.party->members.size(), 1U);
      EXPECT_EQ(state.party->members[0].account_id, kOwnAccount);
    }
    EXPECT_TRUE(chat_log(*t.app).empty());
  }
}

// The server's switch 0 and the player's own setting each refuse at once
// with the answer the dialog's "no" gives; with neither the player is asked.
TEST(PartyEvents, InvitationIsRefusedBySwitchZeroOrTheSettingOrAsked) {
  struct Case {
    bool server_switch;
    bool setting;
  };
  for (const auto [server_switch, setting] :
       {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "switch " << server_switch << ", setting " << setting);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.prefs.refuse_party_invite = setting;
    t.push(ev::ConfigReceived{server_switch, 0});
    t.push(ev::PartyInviteReceived{"Heroes", 77});
    t.drain();
    const auto& dialog = t.app->world.windows.confirm_dialog.state;
    EXPECT_TRUE(chat_log(*t.app).empty());
    if (server_switch || setting) {
      EXPECT_EQ(t.sent_requests(), std::vector<std::vector<std::uint8_t>>{
                                       network::sender::build_join_party_reply_packet(77, 0)});
      EXPECT_FALSE(dialog.has_value());
      EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Ok).has_value());
      continue;
    }
    EXPECT_TRUE(t.sent_requests().empty());
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->message, "Join party \"Heroes\"?");
    auto answer = state.confirms.dispatch(ConfirmResult::Ok);
    ASSERT_TRUE(answer.has_value());
    const auto* reply = answer->get<ev::AnswerPartyInvite>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->party_id, 77U);
  }
}

TEST(PartyEvents, InvitationAnswersAreWritten) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0, "Ann is already in a party."},     {1, "Ann rejected the party invitation."},
      {2, "Ann joined the party."},          {3, "The party is full."},
      {4, "Ann is already a party member."}, {7, "Party invitation to Ann failed."},
  };
  for (const auto& [answer, line] : cases) {
    EventApp t;
    t.act(ev::InviteToPartyByName{"Ann"});
    t.push(ev::PartyInviteAnswered{"Ann", answer});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{std::string("system: ") + line});
    EXPECT_FALSE(t.app->game.game_state.party.has_value());
  }
}

TEST(PartyEvents, OptionsAndSwitchesAreStored) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::PartyExpOptionChanged{1});  // no party: nothing
  t.push(ev::ConfigReceived{true, 3});
  t.push(ev::ConfigReceived{true, 9});  // no such switch
  t.drain();
  EXPECT_FALSE(state.party.has_value());
  EXPECT_EQ(state.config_switches, (std::array<std::uint8_t, 5>{0, 0, 0, 1, 0}));
  t.push(ev::PartyListReceived{"P", {}});
  t.push(ev::PartyExpOptionChanged{5});
  t.drain();
  EXPECT_EQ(state.party->exp_option, 1);
}

TEST(PartyEvents, PartyChatNamesTheSender) {
  EventApp t;
  t.app->game.game_state.world.entities.insert(
      testing::standing_unit(kBob, game::EntityType::Player, 0, 1, 1));
  t.app->game.game_state.world.entities.get_mut(kBob)->name = "Bob";
  // Cid's unit is keyed by its character and known by its account.
  constexpr std::uint32_t kCid = 150020;
  t.app->game.game_state.world.entities.insert(
      testing::standing_unit(kCid, game::EntityType::Player, 0, 2, 2));
  t.app->game.game_state.world.entities.get_mut(kCid)->name = "Cid";
  t.app->game.game_state.world.entities.register_account_id(2000020, kCid);
  t.push(ev::PartyListReceived{"P", {party_data("Ann", kAnn, true)}});
  t.push(ev::PartyChatReceived{"hi", kAnn});
  t.push(ev::PartyChatReceived{"yo", kBob});
  t.push(ev::PartyChatReceived{"ola", 2000020});
  t.push(ev::PartyChatReceived{"Zed : hey", 999});
  t.drain();
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "(0.173 0.576 0.859 1.000) 2: Ann : hi",
                                  "(0.173 0.576 0.859 1.000) 2: Bob : yo",
                                  "(0.173 0.576 0.859 1.000) 2: Cid : ola",
                                  "(0.173 0.576 0.859 1.000) 2: Zed : hey",
                              }));
}

}  // namespace
}  // namespace kelvanor::client_core::events_party_test
