// Whispers, guild chat and the friend list applied through the event drain.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events_social_test {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::ConfirmResult;

TEST(SocialEvents, IncomingWhispersAndGuildChatAreLogged) {
  EventApp t;
  t.push(ev::GuildChatReceived{"Ann : gvg at 8"});
  t.push(ev::WhisperReceived{"Bob", "psst"});
  t.drain();
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{
                                  "(0.427 0.996 0.012 1.000) 3: Ann : gvg at 8",
                                  "(1.000 1.000 0.000 1.000) 4: (From Bob) : psst",
                              }));
  EXPECT_EQ(t.app->world.windows.chat.recent_whispers, std::vector<std::string>{"Bob"});
}

TEST(SocialEvents, RecentWhisperNamesKeepSevenEachOnce) {
  ui_component::game::ChatWindow chat;
  for (const char* name : {"A", "B", "A", "C", "D", "E", "F", "G", "H", ""}) {
    chat.remember_whisper(name);
  }
  EXPECT_EQ(chat.recent_whispers, (std::vector<std::string>{"H", "G", "F", "E", "D", "C", "A"}));
}

TEST(SocialEvents, WhisperResultNamesThePendingAddressee) {
  struct Case {
    std::uint8_t result;
    bool pending;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {0, true, {"(1.000 1.000 0.000 1.000) 4: (To Bob) : hello"}},
      {1, true, {"error: (Bob) The target character is not logged in."}},
      {2, true, {"error: (Bob) The target character is ignoring whispers."}},
      {3, true, {"error: (Bob) The target character is ignoring everyone."}},
      {9, true, {"error: (Bob) Failed to send whisper."}},
      // Nobody whispered: nothing is written.
      {0, false, {}},
      {2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result * 10 + c.pending);
    EventApp t;
    if (c.pending) t.act(ev::SendWhisper{"Bob", "hello"});
    t.push(ev::WhisperResult{c.result});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), c.log);
    EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::Whisper));
  }
}

TEST(SocialEvents, FriendListChanges) {
  EventApp t;
  const auto& friends = t.app->game.game_state.friends.friends();
  t.push(ev::FriendListReceived{{{"Ann", 1, 11, false}, {"Bob", 2, 22, false}}});
  t.push(ev::FriendStateChanged{2, 22, true});
  t.push(ev::FriendStateChanged{3, 33, true});  // unknown: nothing
  t.drain();
  ASSERT_EQ(friends.size(), 2U);
  EXPECT_FALSE(friends[0].online);
  EXPECT_TRUE(friends[1].online);

  t.act(ev::AddFriend{"Annie"});
  t.act(ev::AddFriend{"Cid"});
  t.push(ev::FriendAdded{"Annie", 1, 11, 0});
  t.push(ev::FriendAdded{"Cid", 3, 33, 0});
  t.push(ev::FriendRemoved{2, 22});
  t.drain();
  ASSERT_EQ(friends.size(), 2U);
  EXPECT_EQ(friends[0].name, "Annie");
  EXPECT_TRUE(friends[0].online);
  EXPECT_EQ(friends[1].name, "Cid");
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{"system: You are now friends with Annie.",
                                                        "system: You are now friends with Cid."}));
}

// A zone that sends 100,000 acceptances of new people nobody asked for:
// the list holds exactly its bound, the next is not listed and the chat
// says nothing of it, with one warning; past the bound a listed friend is
// still found and updated, and an acceptance the player asked for is
// answered in the chat without being listed.
TEST(SocialEvents, UnaskedAcceptancesStayWithinTheFriendListBound) {
  test_support::LogCapture log(spdlog::level::warn);
  EventApp t;
  constexpr std::uint32_t kAcceptances = 100'000;
  constexpr std::uint32_t kAccount = 3'000'000;
  constexpr std::uint32_t kCharacter = 150'000;
  const auto bound = static_cast<std::uint32_t>(game::friends::FriendList::kMaxFriends);
  for (std::uint32_t i = 0; i < kAcceptances; ++i) {
    t.push(ev::FriendAdded{"P" + std::to_string(i), kAccount + i, kCharacter + i, 0});
  }
  t.drain();
  const auto& friends = t.app->game.game_state.friends;
  EXPECT_EQ(friends.friends().size(), bound);
  EXPECT_EQ(friends.index_of(kAccount + bound - 1, kCharacter + bound - 1), bound - 1);
  EXPECT_EQ(friends.index_of(kAccount + bound, kCharacter + bound), std::nullopt);
  const auto lines = testing::system_texts(t.app->world.windows.chat);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), fmt::format("You are now friends with P{}.", bound - 1));
  const auto warnings = log.texts(spdlog::level::warn);
  EXPECT_EQ(std::ranges::count_if(warnings,
                                  [](const std::string& line) {
                                    return line.find("friends in the list") != std::string::npos;
                                  }),
            1);

  t.push(ev::FriendStateChanged{kAccount + 1, kCharacter + 1, false});
  t.act(ev::AddFriend{"P2 renamed"});
  t.act(ev::AddFriend{"Zed"});
  t.push(ev::FriendAdded{"P2 renamed", kAccount + 2, kCharacter + 2, 0});
  t.push(ev::FriendAdded{"Zed", 9, 99, 0});
  t.drain();
  EXPECT_EQ(friends.friends().size(), bound);
  EXPECT_FALSE(friends.friends()[1].online);
  EXPECT_EQ(friends.friends()[2].name, "P2 renamed");
  EXPECT_EQ(friends.index_of(9, 99), std::nullopt);
  EXPECT_EQ(testing::system_texts(t.app->world.windows.chat).back(),
            "You are now friends with Zed.");
  EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::FriendRequest));
}

TEST(SocialEvents, FriendAddFailuresAreWrittenAndChangeNothing) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {1, "Dan does not want to be friends with you."},
      {2, "Your friend list is full."},
      {3, "Dan's friend list is full."},
      {4, "Failed to add Dan as a friend."},
  };
  for (const auto& [result, line] : cases) {
    EventApp t;
    t.act(ev::AddFriend{"Dan"});
    t.push(ev::FriendAdded{"Dan", 4, 44, result});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{std::string("system: ") + line});
    EXPECT_TRUE(t.app->game.game_state.friends.friends().empty());
  }
}

TEST(SocialEvents, OnlyTheLastFriendRequestIsAnswerable) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::FriendRequestReceived{"Ann", 1, 11});
  t.push(ev::FriendRequestReceived{"Bob", 2, 22});
  t.drain();
  const auto& dialog = t.app->world.windows.confirm_dialog.state;
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->message, "Bob wishes to be friends with you. Accept?");
  auto answer = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(answer.has_value());
  const auto* reply = answer->get<ev::AnswerFriendRequest>();
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->account_id, 2U);
  EXPECT_EQ(reply->character_id, 22U);
  EXPECT_EQ(reply->answer, 1);
  EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Ok).has_value());
}

}  // namespace
}  // namespace kelvanor::client_core::events_social_test
