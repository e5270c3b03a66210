// The zone server's short notices applied through the event drain: numbered
// messages, whisper settings, user counts, manner points, boss information,
// NPC chat lines, progress bars, skill messages, talkie boxes and status
// checks.
#include "events/waits.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using testing::set_messages;

TEST(SystemMessageEvents, NumberedMessagesAreErrorsOrNotices) {
  struct Row {
    std::uint16_t number;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {1221, {"error: unable to trade here"}},
      {1222, {"error: second error"}},
      {1220, {"notice: plain notice"}},
      {999, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EventApp t;
    set_messages(*t.app,
                 {{1220, "plain notice"}, {1221, "unable to trade here"}, {1222, "second error"}});
    test_support::LogCapture log;
    t.push(ev::MessageNumberReceived{row.number});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.log);
    const auto debug = log.texts(spdlog::level::debug);
    const bool logged =
        std::find(debug.begin(), debug.end(),
                  fmt::format("Unknown server msg id {}", row.number)) != debug.end();
    EXPECT_EQ(logged, row.log.empty());
  }
}

TEST(SystemMessageEvents, MapNoticesUseTheirMessageAndColour) {
  struct Row {
    std::uint16_t kind;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {0, {"(1.000 0.000 0.000 1.000) 0: no memo here"}},
      {1, {"(0.000 1.000 1.000 1.000) 0: pvp on"}},
      {2, {"(0.000 1.000 1.000 1.000) 0: siege on"}},
      {3, {"(0.000 1.000 1.000 1.000) 0: siege off"}},
      {4, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    EventApp t;
    set_messages(*t.app,
                 {{500, "no memo here"}, {501, "pvp on"}, {1334, "siege on"}, {1335, "siege off"}});
    t.push(ev::MapNotice{row.kind});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.log);
  }
}

TEST(SystemMessageEvents, UserCountGoesThroughTheMessageTableElseABuiltInLine) {
  EventApp with_table;
  set_messages(*with_table.app, {{178, "%d players online"}});
  with_table.push(ev::UserCountReceived{-5});
  with_table.drain();
  EXPECT_EQ(chat_log(*with_table.app), std::vector<std::string>{"notice: -5 players online"});

  EventApp without_table;
  without_table.push(ev::UserCountReceived{-5});
  without_table.drain();
  EXPECT_EQ(chat_log(*without_table.app),
            std::vector<std::string>{"notice: There are -5 Players Currently Connected."});
}

TEST(SystemMessageEvents, WhisperSettingAnswers) {
  struct Answer {
    std::optional<std::string> pending;
    ev::WhisperSettingResult result;
  };
  struct Row {
    const char* name;
    std::vector<std::string> blocked_before;
    std::vector<Answer> answers;
    std::vector<std::string> blocked_after;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"blocking twice keeps the name once",
       {},
       {{"Bob", {false, false, 0}}, {"Bob", {false, false, 0}}},
       {"Bob"},
       {"system: Blocked whispers from Bob.", "system: Blocked whispers from Bob."}},
      {"unblocking a name not in the list still reports it",
       {"Ann"},
       {{"Bob", {true, false, 0}}},
       {"Ann"},
       {"system: Unblocked whispers from Bob."}},
      {"unblocking removes the name",
       {"Bob", "Ann"},
       {{"Bob", {true, false, 0}}},
       {"Ann"},
       {"system: Unblocked whispers from Bob."}},
      {"an answer for one name without a pending name", {}, {{{}, {false, false, 0}}}, {}, {}},
      {"full list", {}, {{"Bob", {false, false, 2}}}, {}, {"error: Your block list is full."}},
      {"other failure",
       {},
       {{"Bob", {false, false, 3}}},
       {},
       {"error: Could not change whisper setting for Bob."}},
      {"everyone accepted", {}, {{{}, {true, true, 0}}}, {}, {"system: Accepting all whispers."}},
      {"everyone blocked", {}, {{{}, {false, true, 0}}}, {}, {"system: Blocking all whispers."}},
      {"everyone failed",
       {},
       {{{}, {true, true, 1}}},
       {},
       {"system: Could not change your whisper setting."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.whisper_blocks = row.blocked_before;
    for (const auto& answer : row.answers) {
      // The command for everyone awaits its answer; the one for a name
      // only with a name.
      if (answer.result.all_players) {
        testing::await_also(*t.app, ServerWait::Stage::WhisperBlockAll);
      } else if (answer.pending) {
        testing::await_also(*t.app, ServerWait::Stage::WhisperBlock, {.name = answer.pending});
      }
      t.push(answer.result);
      t.drain();
      EXPECT_TRUE(t.app->game.game_state.session.waits.awaited().empty());
    }
    EXPECT_EQ(state.whisper_blocks, row.blocked_after);
    EXPECT_EQ(chat_log(*t.app), row.log);
  }
}

TEST(SystemMessageEvents, FixedNoticeLines) {
  struct Row {
    const char* name;
    GameEvent event;
    std::vector<std::string> log;
  };
  Row rows[] = {
      {"manner sent",
       GameEvent::make(ev::MannerPointGiveResult{0}),
       {"notice: The manner point was sent successfully."}},
      {"manner blocked by a GM",
       GameEvent::make(ev::MannerPointGiveResult{3}),
       {"error: A GM has blocked your chat because of your ill-mannered behaviour."}},
      {"manner anti-spam",
       GameEvent::make(ev::MannerPointGiveResult{4}),
       {"error: The anti-spam system has blocked your chat."}},
      {"manner result 7", GameEvent::make(ev::MannerPointGiveResult{7}), {}},
      {"manner received",
       GameEvent::make(ev::MannerPointReceived{"Ana", false}),
       {"notice: You received a minus manner point from Ana."}},
      {"memo saved",
       GameEvent::make(ev::MemoResult{0}),
       {"system: Saved location as a Memo Point for Warp skill."}},
      {"memo level",
       GameEvent::make(ev::MemoResult{1}),
       {"error: Skill Level is not high enough."}},
      {"memo unlearned", GameEvent::make(ev::MemoResult{9}), {"error: You haven't learned Warp."}},
      {"account name",
       GameEvent::make(ev::AccountNameReceived{"Ana", 5}),
       {"system: Account 5: Ana"}},
      {"account without name",
       GameEvent::make(ev::AccountNameReceived{"", 5}),
       {"system: Account 5: name unavailable."}},
      {"known skill message",
       GameEvent::make(ev::SkillMessage{23}),
       {"(1.000 0.608 0.608 1.000) 0: Max HP +100%."}},
      {"unknown skill message", GameEvent::make(ev::SkillMessage{26}), {}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    // The account's name answers the request for it.
    if (const auto* name = row.event.get_if<ev::AccountNameReceived>()) {
      t.act(ev::RequestAccountName{name->aid});
    }
    testing::receive(*t.app, t.loop, std::move(row.event));
    EXPECT_EQ(chat_log(*t.app), row.log);
  }
}

TEST(SystemMessageEvents, SkillMessagesAlsoPopUpAndUnknownOnesAreLogged) {
  EventApp t;
  test_support::LogCapture log;
  t.push(ev::SkillMessage{40});
  t.push(ev::SkillMessage{-3});
  t.drain();
  const auto& tips = t.app->game.game_state.poptips.tips;
  ASSERT_EQ(tips.size(), 1U);
  EXPECT_EQ(tips[0].text, "The coating protected the equipment from Full Strip.");
  const auto debug = log.texts(spdlog::level::debug);
  EXPECT_NE(std::find(debug.begin(), debug.end(), "Unknown skill msg -3"), debug.end());
}

TEST(SystemMessageEvents, BossInformationSetsOrClearsTheMarker) {
  struct Row {
    ev::BossInfoReceived info;
    std::optional<BossMarker> marker;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {{"Boss", 10, 20, 0, 12, 3}, {}, {"notice: Boss will respawn in 12 minute(s)."}},
      {{"Boss", 10, 20, 0, 0, 2}, BossMarker{"Boss", 10, 20}, {"notice: Boss is on this map."}},
      {{"Boss", 10, 20, 0, 0, 1}, BossMarker{"Boss", 10, 20}, {}},
      {{"Boss", 10, 20, 0, 0, 0}, {}, {"notice: There is no MVP monster on this map."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.info.info_type);
    EventApp t;
    t.app->game.game_state.tracked_boss = BossMarker{"Old", 1, 1};
    t.push(row.info);
    t.drain();
    EXPECT_EQ(t.app->game.game_state.tracked_boss, row.marker);
    EXPECT_EQ(chat_log(*t.app), row.log);
  }
}

TEST(SystemMessageEvents, NpcChatIsWrittenInItsColourAndBubblesOverAKnownUnit) {
  EventApp t;
  auto& units = t.app->game.game_state.world.entities;
  units.insert(
      game::Entity::new_(50, game::EntityType::Npc, 100, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150));
  units.register_account_id(7000, 50);
  // Red 0x80, green 0xFF, blue 0x40, from the lowest byte up.
  t.push(ev::NpcChatReceived{"Guard : halt", 7000, 0x0040FF80});
  t.push(ev::NpcChatReceived{"Ghost : boo", 999, 0x000000FF});
  t.drain();
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "(0.502 1.000 0.251 1.000) 0: Guard : halt",
                                  "(1.000 0.000 0.000 1.000) 0: Ghost : boo",
                              }));
  ASSERT_TRUE(units.get(50)->chat_bubble.has_value());
  EXPECT_EQ(units.get(50)->chat_bubble->text, "Guard : halt");
}

// Cases: the zone's bar messages (a start of so many seconds, or a cancel),
// each followed by frames of 1/60 s, and the frames (counted from the
// first message) after which the bar's end went to the zone.
TEST(SystemMessageEvents, ProgressBarCountsTheSecondsItsMessageGives) {
  struct Step {
    std::optional<std::uint32_t> start_s;  // none: a cancel
    int frames;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> ended_after;
  };
  const Case cases[] = {
      {"time 0 runs one second", {{0, 90}}, {60}},
      {"time 3 ends in the frame its sum reaches 3 s", {{3, 240}}, {180}},
      {"a second bar starts again from 0 and ends once", {{3, 100}, {1, 100}}, {160}},
      {"a cancel ends the bar once", {{3, 10}, {std::nullopt, 5}, {std::nullopt, 200}}, {10}},
      {"a cancel while idle sends nothing", {{std::nullopt, 10}}, {}},
  };
  for (const auto& c : cases) {
    EventApp t;
    const auto done = network::sender::build_progress_done_packet(t.app->network.packet_version);
    int frame = 0;
    std::vector<int> ended_after;
    const auto note_ends = [&] {
      for (const auto& request : t.sent_requests()) {
        EXPECT_EQ(request, done) << c.name;
        ended_after.push_back(frame);
      }
    };
    for (const auto& step : c.steps) {
      if (step.start_s) {
        // The bar's colour is not used.
        t.push(ev::ProgressStarted{0x00FF00, *step.start_s});
      } else {
        t.push_kind(game::event::GameEventKind::ProgressCanceled);
      }
      t.drain();
      note_ends();
      for (int i = 0; i < step.frames; ++i) {
        t.app->continue_attack(1.0F / 60.0F);
        ++frame;
        note_ends();
      }
    }
    EXPECT_EQ(ended_after, c.ended_after) << c.name;
    EXPECT_FALSE(t.app->game.game_state.session.progress_bar) << c.name;
  }
}

TEST(SystemMessageEvents, TalkieBoxTextsFindVisibleThenHiddenTrapUnits) {
  EventApp t;
  auto& world = t.app->game.game_state.world;
  world.skill_units.insert_or_assign(1, TrapUnit{3, 4, 0x99, {30.0F, 0.0F, 40.0F}});
  world.traps.insert_or_assign(1, TrapUnit{3, 4, 0x99, {-1.0F, -1.0F, -1.0F}});
  world.traps.insert_or_assign(2, TrapUnit{5, 6, 0x99, {50.0F, 0.0F, 60.0F}});
  world.talk_boxes[2] = TalkBoxBubble{.position = {}, .text = "old", .age = 3.0F};
  test_support::LogCapture log;
  t.push(ev::TalkboxTextReceived{"visible", 1});
  t.push(ev::TalkboxTextReceived{"hidden", 2});
  t.push(ev::TalkboxTextReceived{"", 2});
  t.push(ev::TalkboxTextReceived{"nowhere", 3});
  t.drain();
  ASSERT_EQ(world.talk_boxes.size(), 2U);
  EXPECT_EQ(world.talk_boxes[1].text, "visible");
  EXPECT_EQ(world.talk_boxes[1].position, (std::array{30.0F, 0.0F, 40.0F}));
  EXPECT_EQ(world.talk_boxes[2].text, "hidden");
  EXPECT_EQ(world.talk_boxes[2].position, (std::array{50.0F, 0.0F, 60.0F}));
  EXPECT_EQ(world.talk_boxes[2].age, 0.0F);
  const auto debug = log.texts(spdlog::level::debug);
  EXPECT_NE(std::find(debug.begin(), debug.end(), "Talkie Box 3 has no known position"),
            debug.end());
}

// The answer to the check of a name is titled with it; a second answer,
// which nobody asked for, writes nothing.
TEST(SystemMessageEvents, StatusCheckIsTitledWithTheNameAsked) {
  EventApp t;
  testing::await_also(*t.app, ServerWait::Stage::StatusCheck, {.name = "Ana"});
  t.push(ev::GmStatusReceived{});
  t.drain();
  t.push(ev::GmStatusReceived{});
  t.drain();
  EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::StatusCheck));
  const auto& lines = testing::system_texts(t.app->world.windows.chat);
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0], "== Ana ==");
  for (const auto i : {1, 2, 3, 4}) EXPECT_EQ(lines[i].substr(0, 2), "  ") << i;
}

TEST(SystemMessageEvents, AWindowsSystemLineReachesTheChatThroughTheIntents) {
  EventApp t;
  std::vector<GameEvent> intents;
  intents.push_back(GameEvent::make(ev::SystemMessage{"Cannot withdraw: inventory is full."}));
  t.app->handle_ui_events(std::move(intents), t.loop);
  EXPECT_EQ(testing::system_texts(t.app->world.windows.chat),
            std::vector<std::string>{"Cannot withdraw: inventory is full."});
}

}  // namespace
}  // namespace kelvanor::client_core
