// The intents of the chat, party, party-settings and friends windows: the
// configuration flags, whispers, the party and the friend list.
#include "events/intents.hpp"
#include "support/awaited.hpp"
#include "support/intent_fixture.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_intents_social_test {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
using ev::GameEventKind;
using Fixture = testing::IntentFixture;
using testing::intent_of;
using Bytes = Fixture::Bytes;
constexpr std::uint32_t kVersion = Fixture::kVersion;
constexpr std::uint32_t kOwnAccount = 2000001;

std::uint16_t config_of(std::uint8_t type, std::uint8_t value) {
  return static_cast<std::uint16_t>(type << 8 | value);
}

// A party of two led by `leader`; the player's own session account.
void in_party(App& app, std::uint32_t leader) {
  network::Session session;
  session.account_id = kOwnAccount;
  app.game.game_state.session.login_session = session;
  game::party::Party party("Amigos");
  party.exp_option = 1;
  party.item_pickup_rule = 1;
  party.item_division_rule = 0;
  for (const std::uint32_t aid : {kOwnAccount, 2000002U}) {
    game::party::PartyMember member;
    member.account_id = aid;
    member.leader = aid == leader ? 1 : 0;
    party.upsert_member(member);
  }
  app.game.game_state.party = std::move(party);
}

TEST(SocialIntents, EachRowSendsItsRequest) {
  struct Case {
    const char* name;
    std::function<GameEvent()> intent;
    std::vector<Bytes> expected;
  };
  const Case cases[] = {
      {"party invitation answered",
       intent_of(ev::AnswerPartyInvite{77, 1}),
       {sender::build_join_party_reply_packet(77, 1)}},
      {"party left",
       [] { return GameEvent::from_kind(GameEventKind::LeaveParty); },
       {sender::build_leave_party_packet()}},
      {"member expelled",
       intent_of(ev::ExpelPartyMember{"Bia", 2000002}),
       {sender::build_expel_party_member_packet(2000002, "Bia")}},
      {"experience sharing",
       intent_of(ev::SetPartyExpShare{1}),
       {sender::build_change_party_exp_option_packet(1)}},
      {"party chat", intent_of(ev::SendPartyChat{"ola"}), {sender::build_party_chat_packet("ola")}},
      {"party made with rules",
       intent_of(ev::CreateParty{"Amigos", 1, 0}),
       {sender::build_make_party2_packet("Amigos", 1, 0)}},
      {"leader changed",
       intent_of(ev::ChangePartyLeader{2000002}),
       {sender::build_change_party_leader_packet(2000002)}},
      {"invited by name",
       intent_of(ev::InviteToPartyByName{"Bia"}),
       {sender::build_party_invite_by_name_packet("Bia", kVersion)}},
      {"friend asked",
       intent_of(ev::AddFriend{"Bia"}),
       {sender::build_add_friend_packet("Bia", kVersion)}},
      {"friend request answered",
       intent_of(ev::AnswerFriendRequest{2000002, 150002, 1}),
       {sender::build_ack_add_friend_packet(2000002, 150002, 1)}},
      {"friend removed",
       intent_of(ev::RemoveFriend{2000002, 150002}),
       {sender::build_delete_friend_packet(2000002, 150002)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    std::vector<GameEvent> list;
    list.push_back(c.intent());
    fixture.run(std::move(list));
    EXPECT_EQ(fixture.sent(), c.expected);
    EXPECT_TRUE(fixture.app().world.sound_queue.drain().empty());
  }
}

// The configuration request carries the kind minus 1, at every kind the
// event's high byte can carry; the bytes are written out by hand (id 0x02d8,
// the type and the value as 32-bit numbers).
TEST(SocialIntents, ConfigurationTypeIsTheKindMinusOne) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t value;
    Bytes expected;
  };
  const Case cases[] = {
      {0, 1, {0xD8, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
      {1, 1, {0xD8, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
      {2, 0, {0xD8, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {4, 1, {0xD8, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
      {255, 255, {0xD8, 0x02, 0xFE, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Fixture fixture;
    fixture.run_one(ev::SetConfig{config_of(c.kind, c.value)});
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{c.expected});
  }
}

// Each whisper's answer is awaited, in the order they went out.
TEST(SocialIntents, WhispersAreSentAndAwaitedInOrder) {
  Fixture fixture;
  fixture.run_one(ev::SendWhisper{"Old", "antes"});
  fixture.run_one(ev::SendWhisper{"Bia", "oi"});
  EXPECT_EQ(fixture.sent(), (std::vector<Bytes>{sender::build_whisper_packet("Old", "antes"),
                                                sender::build_whisper_packet("Bia", "oi")}));
  std::vector<std::pair<std::string, std::string>> awaited;
  for (const auto& wait : fixture.app().game.game_state.session.waits.awaited()) {
    if (wait.stage == ServerWait::Stage::Whisper) {
      awaited.emplace_back(wait.named.name.value_or(""), wait.kept.text);
    }
  }
  EXPECT_EQ(awaited,
            (std::vector<std::pair<std::string, std::string>>{{"Old", "antes"}, {"Bia", "oi"}}));
}

TEST(SocialIntents, WhisperStartsInTheChatWindow) {
  Fixture fixture;
  auto& chat = fixture.app().world.windows.chat;
  chat.focused_field = 317;
  fixture.run_one(ev::StartWhisperTo{"Bia"});
  EXPECT_EQ(chat.whisper_name.text, "Bia");
  // The input opens; its next build focuses the message field.
  EXPECT_TRUE(chat.input_active);
  EXPECT_TRUE(chat.focus_request);
  EXPECT_TRUE(fixture.sent().empty());
}

TEST(SocialIntents, InvitationMakesAPartyFirstOutsideOne) {
  // Without a selected character, outside a party.
  {
    Fixture fixture;
    fixture.run_one(ev::InviteToParty{2000002});
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_make_party_packet("Party")});
    const auto* creation = testing::awaited_record(fixture.app(), ServerWait::Stage::PartyCreation);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->kept.invite, std::optional<std::uint32_t>{2000002});
  }
  // Named after the selected character.
  {
    Fixture fixture;
    ev::CharacterInfo ana;
    ana.name = "Ana";
    fixture.app().account.selected_character = ana;
    fixture.run_one(ev::InviteToParty{2000002});
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_make_party_packet("Ana")});
  }
  // In a party: the invitation itself, nothing remembered.
  {
    Fixture fixture;
    in_party(fixture.app(), kOwnAccount);
    fixture.run_one(ev::InviteToParty{2000003});
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_req_join_party_packet(2000003)});
    EXPECT_FALSE(testing::awaited_record(fixture.app(), ServerWait::Stage::PartyCreation));
    EXPECT_TRUE(testing::awaited_record(fixture.app(), ServerWait::Stage::PartyInvitation));
  }
}

TEST(SocialIntents, PartySettingsWindowByMode) {
  struct Case {
    const char* name;
    std::function<void(App&)> setup;
    std::uint8_t mode;
    bool editable;
    std::array<std::uint8_t, 3> options;
  };
  const Case cases[] = {
      {"leader, mode 1", [](App& app) { in_party(app, kOwnAccount); }, 1, true, {1, 1, 0}},
      {"member, mode 1", [](App& app) { in_party(app, 2000002); }, 1, false, {1, 1, 0}},
      {"member, mode 0", [](App& app) { in_party(app, 2000002); }, 0, true, {1, 1, 0}},
      {"no party", nullptr, 1, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    if (c.setup) c.setup(fixture.app());
    auto& window = fixture.app().world.windows.party_helper;
    window.name.text = "old name";
    window.name.cursor = 8;
    fixture.run_one(ev::TogglePartyMemberMenu{c.mode});
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.mode, c.mode);
    EXPECT_EQ(window.editable, c.editable);
    EXPECT_EQ((std::array<std::uint8_t, 3>{window.exp_share ? std::uint8_t{1} : std::uint8_t{0},
                                           window.item_pickup, window.item_share}),
              c.options);
    EXPECT_TRUE(window.name.text.empty());
    EXPECT_EQ(window.name.cursor, 0U);
  }
  // The same mode twice opens then closes; another mode switches and stays.
  Fixture fixture;
  auto& window = fixture.app().world.windows.party_helper;
  fixture.run_one(ev::TogglePartyMemberMenu{1});
  fixture.run_one(ev::TogglePartyMemberMenu{2});
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.mode, 2);
  fixture.run_one(ev::TogglePartyMemberMenu{2});
  EXPECT_FALSE(window.open);
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_social_test
