// Quest, family, cut-in and sound events applied through the event drain,
// and the answers of every confirmation question event handling asks: the
// event each answer yields with the values it kept.
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_quest_family_test {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::ConfirmResult;

const std::string kWhiteChat = "(1.000 1.000 1.000 1.000) 1: ";

// What an answer yields, as "<kind> <kept values> <answer>".
std::string yielded(std::optional<GameEvent> event) {
  if (!event) return "nothing";
  const auto kind = static_cast<int>(event->kind());
  if (const auto* p = event->get_if<ev::AnswerPartyInvite>()) {
    return fmt::format("{} {} {}", kind, p->party_id, p->answer);
  }
  if (const auto* p = event->get_if<ev::AnswerFriendRequest>()) {
    return fmt::format("{} {} {} {}", kind, p->account_id, p->character_id, p->answer);
  }
  if (const auto* p = event->get_if<ev::AnswerGuildInvite>()) {
    return fmt::format("{} {} {}", kind, p->guild_id, p->answer);
  }
  if (const auto* p = event->get_if<ev::AnswerGuildAlliance>()) {
    return fmt::format("{} {} {}", kind, p->account_id, p->answer);
  }
  if (const auto* p = event->get_if<ev::BeginStoragePasswordSetup>()) {
    return fmt::format("{} {}", kind, p->mode);
  }
  if (const auto* p = event->get_if<ev::AnswerAdoption>()) {
    return fmt::format("{} {}", kind, p->answer);
  }
  if (const auto* p = event->get_if<ev::AnswerMarriageProposal>()) {
    return fmt::format("{} {} {} {}", kind, p->account_id, p->character_id, int{p->answer});
  }
  return fmt::format("{} unexpected", kind);
}

TEST(ConfirmAnswers, EveryQuestionYieldsItsEventWithTheKeptValues) {
  struct Row {
    const char* question;
    std::function<void(EventApp&)> ask;
    std::string yes;
    std::string no;
  };
  const Row rows[] = {
      {"party invitation",
       [](EventApp& t) {
         t.push(ev::PartyInviteReceived{"Crew", 9});
       },
       "282 9 1", "282 9 0"},
      {"friend request",
       [](EventApp& t) {
         t.push(ev::FriendRequestReceived{"Ana", 11, 22});
       },
       "298 11 22 1", "298 11 22 0"},
      {"guild invitation",
       [](EventApp& t) {
         t.push(ev::GuildInviteReceived{"Order", 7});
       },
       "322 7 1", "322 7 0"},
      {"alliance offer",
       [](EventApp& t) {
         t.push(ev::GuildAllianceRequested{"Other", 33});
       },
       "324 33 1", "324 33 0"},
      {"storage password", [](EventApp& t) { t.push(ev::StoragePasswordRequested{0}); }, "160 0",
       "nothing"},
      {"adoption",
       [](EventApp& t) {
         t.push(ev::AdoptionRequested{"Mom", 44, 55});
       },
       "444 1", "444 0"},
      {"marriage",
       [](EventApp& t) {
         t.push(ev::MarriageProposed{"Bob", 66, 77});
       },
       "438 0 0 1", "438 0 0 0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.question);
    for (const auto answer : {ConfirmResult::Ok, ConfirmResult::Cancel}) {
      EventApp t;
      row.ask(t);
      t.drain();
      auto& dialog = t.app->world.windows.confirm_dialog;
      ASSERT_TRUE(dialog.state.has_value());
      EXPECT_TRUE(dialog.state->has_cancel);
      EXPECT_EQ(yielded(t.app->game.game_state.confirms.dispatch(answer)),
                answer == ConfirmResult::Ok ? row.yes : row.no);
      EXPECT_EQ(yielded(t.app->game.game_state.confirms.dispatch(answer)), "nothing")
          << "answered once";
    }
  }
}

TEST(ConfirmAnswers, ASecondQuestionDropsTheFirstUnanswered) {
  EventApp t;
  auto& confirms = t.app->game.game_state.confirms;
  t.push(ev::MarriageProposed{"Bob", 66, 77});
  t.push(ev::AdoptionRequested{"Mom", 44, 55});
  t.drain();
  EXPECT_EQ(t.app->world.windows.confirm_dialog.state->message,
            "Mom wishes to adopt you. Do you accept?");
  EXPECT_EQ(yielded(confirms.dispatch(ConfirmResult::Ok)), "444 1");
  EXPECT_EQ(yielded(confirms.dispatch(ConfirmResult::Ok)), "nothing");
  EXPECT_TRUE(confirms.adoption.pending);
  EXPECT_EQ(confirms.adoption.first, 44U);
  EXPECT_EQ(confirms.adoption.second, 55U);
}

// The account id, character id and answer of every marriage reply sent.
std::vector<std::array<std::uint32_t, 3>> marriage_replies(EventApp& t) {
  std::vector<std::array<std::uint32_t, 3>> out;
  for (const auto& b : t.sent_requests()) {
    EXPECT_EQ(b.size(), 14U);
    if (b.size() != 14U || b[0] != 0xe3 || b[1] != 0x01) continue;
    auto u32 = [&b](std::size_t at) {
      return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
             static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    out.push_back({u32(2), u32(6), u32(10)});
  }
  return out;
}

TEST(FamilyEvents, TheMarriageAnswerRepliesWithTheLatestProposalsIds) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::AnswerMarriageProposal{0, 0, true});
  t.drain();
  EXPECT_TRUE(marriage_replies(t).empty()) << "nothing pending";

  t.push(ev::MarriageProposed{"Bob", 66, 77});
  t.push(ev::MarriageProposed{"Cid", 88, 99});
  t.drain();
  EXPECT_EQ(t.app->world.windows.confirm_dialog.state->message,
            "Cid wishes to marry you. Do you accept?");
  auto answer = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(answer.has_value());
  testing::receive(*t.app, t.loop, std::move(*answer));
  EXPECT_EQ(marriage_replies(t), (std::vector<std::array<std::uint32_t, 3>>{{88, 99, 1}}));
  EXPECT_FALSE(state.confirms.marriage.pending);

  t.push(ev::AnswerMarriageProposal{0, 0, false});
  t.drain();
  EXPECT_TRUE(marriage_replies(t).empty()) << "consumed";
}

TEST(FamilyEvents, SpouseProposalFlagCongratulationsAndAdoptionLines) {
  EventApp t;
  auto& state = t.app->game.game_state;
  state.world.entities.insert(testing::standing_unit(150001, game::EntityType::Player, 0, 1, 1));
  t.push(ev::CoupleNameReceived{"Bob"});
  t.push_kind(ev::GameEventKind::MarriageStarted);
  t.push(ev::Congratulated{150001});
  t.drain();
  EXPECT_EQ(state.spouse_name, "Bob");
  EXPECT_TRUE(state.actions.marriage_proposal_pending);
  const auto spawned = t.app->world.effect_queue.take_requests();
  ASSERT_EQ(spawned.size(), 1U);
  EXPECT_EQ(spawned[0].id, models::enums::EffectId::Colorpaper);

  t.push(ev::Divorced{"Bob"});
  for (const std::int32_t result : {0, 1, 2, 3, 42}) t.push(ev::AdoptionMessage{result});
  t.drain();
  EXPECT_TRUE(state.spouse_name.empty());
  EXPECT_EQ(chat_log(*t.app),
            (std::vector<std::string>{
                "system: You have divorced Bob.", "system: You cannot adopt more than 1 child.",
                "system: You must be at least character level 70 in order to adopt someone.",
                "system: You cannot adopt a married person.", "system: Adoption failed.",
                "system: Adoption failed."}));
}

// The proposal raised by the player's click sends the request, whether it
// comes through the event drain or with the frame's intents.
TEST(FamilyEvents, ProposalSendsTheMarriageRequest) {
  for (const bool as_intent : {false, true}) {
    SCOPED_TRACE(as_intent ? "with the intents" : "through the drain");
    EventApp t;
    t.app->network.packet_version = 20120410;
    if (as_intent) {
      std::vector<GameEvent> intents;
      intents.push_back(GameEvent::make(ev::ProposeMarriage{150001}));
      t.app->handle_ui_events(std::move(intents), t.loop);
    } else {
      t.push(ev::ProposeMarriage{150001});
      t.drain();
    }
    EXPECT_EQ(t.sent_requests(),
              std::vector<std::vector<std::uint8_t>>{
                  network::sender::build_marry_request_packet(150001, 20120410)});
  }
}

TEST(CutinEvents, SlotsTakeNamesAndSlot255EmptiesAll) {
  EventApp t;
  auto& cutins = t.app->game.game_state.cutins;
  t.push(ev::IllustrationShown{"kafra_01", 0});
  t.push(ev::IllustrationShown{"../x", 2});
  t.push(ev::IllustrationShown{"other", 3});
  t.drain();
  using Slots = std::array<std::optional<std::string>, 3>;
  EXPECT_EQ(cutins, (Slots{"kafra_01", std::nullopt, "../x"})) << "slot 3 changes nothing";

  t.push(ev::IllustrationShown{"", 0});
  t.drain();
  EXPECT_EQ(cutins, (Slots{std::nullopt, std::nullopt, "../x"}));

  cutins = Slots{"a", "b", "c"};
  t.push(ev::IllustrationShown{"ignored", 255});
  t.drain();
  EXPECT_EQ(cutins, Slots{});
}

TEST(SoundEvents, PlayOnceRepeatOrStop) {
  EventApp t;
  testing::give_small_map(*t.app);
  auto& state = t.app->game.game_state;
  state.world.entities.insert(testing::standing_unit(5, game::EntityType::Npc, 0, 0, 0));
  auto& repeats = state.schedulers.repeat_sounds;
  const auto requests = [&t] { return t.app->world.sound_queue.drain(); };

  t.push(ev::SoundRequested{"../x.wav", 0, 99, 1});
  t.drain();
  auto played = requests();
  ASSERT_EQ(played.size(), 1U);
  EXPECT_EQ(played[0].name, "../x.wav") << "the name is passed on as received";
  EXPECT_TRUE(std::holds_alternative<game::sound::Ui>(played[0].placement)) << "unit out of view";
  EXPECT_TRUE(repeats.entries().empty()) << "interval 0 plays once";

  t.push(ev::SoundRequested{"bell.wav", 1500, 5, 1});
  t.push(ev::SoundRequested{"chime.wav", 1500, 5, 0});
  t.drain();
  played = requests();
  ASSERT_EQ(played.size(), 2U);
  const auto* at = std::get_if<game::sound::World>(&played[0].placement);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->position, *t.app->entity_world_pos(5));
  EXPECT_FLOAT_EQ(at->depth, 0.0F);
  ASSERT_EQ(repeats.entries().size(), 1U) << "act 0 does not repeat";
  EXPECT_EQ(repeats.entries()[0].name, "bell.wav");
  EXPECT_EQ(repeats.entries()[0].unit_id, 5U);
  EXPECT_FLOAT_EQ(repeats.entries()[0].interval, 1.5F);

  t.push(ev::SoundRequested{"bell.wav", 1500, 5, 2});
  t.drain();
  EXPECT_TRUE(requests().empty()) << "stopping plays nothing";
  EXPECT_TRUE(repeats.entries().empty());
}

TEST(QuestEvents, AddedQuestsAreAnnouncedByTitle) {
  EventApp t;
  auto& state = t.app->game.game_state;
  game::QuestMissionData mission;
  mission.quest_id = 1001;
  t.push(ev::QuestAdded{mission});
  t.drain();
  state.tables.quests.quests[1002].title = "Hunt Porings";
  mission.quest_id = 1002;
  t.push(ev::QuestAdded{mission});
  t.drain();
  EXPECT_EQ(chat_log(*t.app),
            (std::vector<std::string>{kWhiteChat + "Quest added : Unknown Quest",
                                      kWhiteChat + "Quest added : Hunt Porings"}));
  ASSERT_EQ(state.quests.quests().size(), 2U);

  t.push(ev::QuestActiveChanged{1001, false});
  t.push(ev::QuestRemoved{1002});
  t.drain();
  ASSERT_EQ(state.quests.quests().size(), 1U);
  EXPECT_FALSE(state.quests.quests()[0].active);

  t.push(ev::QuestListReceived{{{7, true}, {8, false}}});
  t.drain();
  ASSERT_EQ(state.quests.quests().size(), 2U) << "the list replaces the log";
  EXPECT_EQ(state.quests.quests()[1].quest_id, 8U);
}

TEST(QuestEvents, HuntProgressIsAnnouncedOnlyWhenTheCountGrows) {
  EventApp t;
  auto& state = t.app->game.game_state;
  state.tables.quests.quests[1002].title = "Hunt Porings";
  game::QuestMissionData mission;
  mission.quest_id = 1002;
  mission.objectives = {{"Poring", 1002, 3, 10}, {"Lunatic", 1063, 0xFFFF, 5}};
  t.push(ev::QuestMissionsReceived{{mission}});
  t.push(ev::QuestHuntUpdated{{{1002, 1002, 3, 10},  // unchanged
                               {1002, 1002, 4, 10},  // grew
                               {1002, 1063, 0, 5},   // -1 to 0 as 16-bit values
                               {1002, 9999, 9, 9},   // no such monster
                               {5, 1002, 9, 9}}});   // no such quest
  t.drain();
  EXPECT_EQ(
      chat_log(*t.app),
      (std::vector<std::string>{kWhiteChat + "Mission [Hunt Porings], you killed Poring. (4/10)",
                                kWhiteChat + "Mission [Hunt Porings], you killed Lunatic. (0/5)"}));
  EXPECT_EQ(state.quests.get(1002)->objectives[0].count, 4U);

  state.tables.quests.quests.clear();
  t.push(ev::QuestHuntUpdated{{{1002, 1002, 5, 10}}});
  t.drain();
  EXPECT_EQ(chat_log(*t.app).back(), kWhiteChat + "Mission [], you killed Poring. (5/10)")
      << "no title without the quest table";
}

TEST(QuestEvents, MarkersAndCompassMarks) {
  EventApp t;
  auto& state = t.app->game.game_state;
  auto& markers = state.sprites.quest_markers;
  t.push(ev::QuestMarkShown{50, 12, 34, 1, 2});
  t.push(ev::QuestMarkShown{51, 1, 2, 3, 0});  // colour 0: nothing
  t.drain();
  ASSERT_EQ(markers.size(), 1U);
  EXPECT_EQ(markers.at(50), (QuestMarker{12, 34, 1, 2}));

  t.push(ev::QuestMarkShown{50, 5, 6, 2, 3});
  t.drain();
  EXPECT_EQ(markers.at(50), (QuestMarker{5, 6, 2, 3})) << "replaced";
  t.push(ev::QuestMarkShown{50, 5, 6, 9999, 3});
  t.drain();
  EXPECT_TRUE(markers.empty()) << "type 9999 removes it whatever the colour";

  t.advance(std::chrono::seconds(10));
  t.push(ev::CompassShown{50, 0xFF0000, 40, 41, 3, 0});
  t.push(ev::CompassShown{50, 0x00FF00, 42, 43, 4, 1});
  t.drain();
  const auto& marks = state.minimap_marks.iter();
  ASSERT_EQ(marks.size(), 2U);
  ASSERT_TRUE(marks.at(3).expires_at.has_value());
  EXPECT_FLOAT_EQ(*marks.at(3).expires_at, 25.0F);
  EXPECT_EQ(marks.at(3).colour, 0xFF0000U);
  EXPECT_FALSE(marks.at(4).expires_at.has_value());
  t.push(ev::CompassShown{50, 0, 0, 0, 3, 2});
  t.drain();
  EXPECT_EQ(marks.size(), 1U);
}

}  // namespace
}  // namespace kelvanor::client_core::events_quest_family_test
