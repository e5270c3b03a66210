#include <kelvanor/game/mail.hpp>
#include <kelvanor/game/quest.hpp>

#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

namespace mail_quest_test {
namespace {

using kelvanor::game::MailAttachment;
using kelvanor::game::MailEntry;
using kelvanor::game::MailState;
using kelvanor::game::QuestHuntEntry;
using kelvanor::game::QuestLog;
using kelvanor::game::QuestMissionData;
using kelvanor::game::QuestObjective;
namespace mail = kelvanor::game::mail;
namespace quest = kelvanor::game::quest;

TEST(MailState, PagesAndModes) {
  MailState state;
  const std::pair<std::size_t, std::size_t> pages[] = {{0, 1}, {1, 1},  {7, 1},
                                                       {8, 2}, {14, 2}, {15, 3}};
  for (const auto& [count, expected] : pages) {
    state.mails.assign(count, MailEntry{});
    EXPECT_EQ(state.page_count(), expected) << count;
  }
  state.mails.assign(8, MailEntry{});
  state.page = 1;
  EXPECT_EQ(state.clamp_page(), 1u);
  EXPECT_EQ(state.page, 1u);
  state.mails.pop_back();
  EXPECT_EQ(state.clamp_page(), 0u);
  EXPECT_EQ(state.page, 0u);

  state.composed = std::pair<std::string, std::string>{"Hi", "Body"};
  state.compose_value = 9;
  state.attached_item = MailAttachment{3, 501, 2, true};
  state.pending_attachment = MailAttachment{4, 502, 1, true};
  state.compose_mode = state.send_waiting = state.mailbox_open = true;
  state.opened_mail = kelvanor::game::OpenedMail{};
  state.switch_to_inbox();
  EXPECT_FALSE(state.composed || state.attached_item || state.pending_attachment);
  EXPECT_FALSE(state.compose_mode || state.send_waiting);
  EXPECT_EQ(state.compose_value, 0u);
  EXPECT_TRUE(state.mailbox_open);
  EXPECT_TRUE(state.opened_mail);
  EXPECT_EQ(state.mails.size(), 7u);
  state.clear();
  EXPECT_TRUE(state.mails.empty());
  EXPECT_FALSE(state.opened_mail || state.mailbox_open);
}

TEST(MailState, DatesInUtc) {
  const std::pair<std::uint32_t, const char*> dates[] = {
      {0, ""},
      {1, "01/01/70 00:00"},
      {86399, "01/01/70 23:59"},
      {951782400, "29/02/00 00:00"},  // a leap day
      {1700000000, "14/11/23 22:13"},
      {4294967295u, "07/02/06 06:28"},  // the last second a mail can carry (2106)
  };
  for (const auto& [seconds, text] : dates) EXPECT_EQ(mail::format_mail_date(seconds), text);
}

QuestMissionData mission(std::uint32_t id, std::vector<QuestObjective> objectives) {
  QuestMissionData data;
  data.quest_id = id;
  data.objectives = std::move(objectives);
  data.start_time = 100;
  data.end_time = 200;
  return data;
}

TEST(QuestLog, Operations) {
  QuestLog log;
  log.add(mission(1, {{"Poring", 1002, 0, 10}}));
  log.add(mission(1, {}));  // held: the new one is discarded
  ASSERT_EQ(log.get(1)->objectives.size(), 1u);
  EXPECT_EQ(log.get(1)->end_time, 200u);
  EXPECT_TRUE(log.get(1)->active);

  // A list entry for an unknown quest creates it; a later mission keeps the flag.
  log.set_list_entry(2, false);
  EXPECT_TRUE(log.get(2)->objectives.empty());
  EXPECT_FALSE(log.get(2)->active);
  log.set_mission(mission(2, {{"Lunatic", 1063, 0, 5}, {"Poring", 1002, 0, 3}}));
  ASSERT_EQ(log.get(2)->objectives.size(), 2u);
  EXPECT_FALSE(log.get(2)->active);
  log.set_mission(mission(3, {}));
  EXPECT_TRUE(log.get(3)->active);

  log.update_hunt(QuestHuntEntry{2, 1002, 2, 0});
  EXPECT_EQ(log.get(2)->objectives[1].count, 2u);
  EXPECT_EQ(log.get(2)->objectives[1].goal, 3);
  log.update_hunt(QuestHuntEntry{2, 1002, 3, 4});
  EXPECT_EQ(log.get(2)->objectives[1].goal, 4);
  log.update_hunt(QuestHuntEntry{2, 9999, 7, 0});  // not listed: ignored
  log.update_hunt(QuestHuntEntry{9, 1002, 7, 0});
  EXPECT_EQ(log.get(2)->objectives[0].count, 0u);

  log.set_active(2, true);
  EXPECT_TRUE(log.get(2)->active);
  log.set_active(9, true);
  EXPECT_FALSE(log.get(9));
  EXPECT_TRUE(log.remove(1));
  EXPECT_FALSE(log.remove(1));
  EXPECT_EQ(log.quests().size(), 2u);
  log.clear();
  EXPECT_TRUE(log.quests().empty());

  const std::pair<std::int16_t, std::uint16_t> markers[] = {{0, 81}, {-3, 81}, {1, 82}, {2, 83}};
  for (const auto& [type, action] : markers) EXPECT_EQ(quest::marker_sprite_action(type), action);
}

// The index beside the list follows every change: quests after a removed
// one are still found, and a list after a clear starts afresh.
TEST(QuestLog, FindsEveryHeldQuestAfterRemovalsAndClears) {
  QuestLog log;
  for (std::uint32_t id = 1; id <= 6; ++id) log.set_list_entry(id, id % 2 == 0);
  EXPECT_TRUE(log.remove(2));
  EXPECT_TRUE(log.remove(5));
  std::vector<std::uint32_t> order;
  for (const auto& quest : log.quests()) order.push_back(quest.quest_id);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 3, 4, 6}));
  for (const std::uint32_t id : order) {
    ASSERT_NE(log.get(id), nullptr) << id;
    EXPECT_EQ(log.get(id)->quest_id, id);
  }
  log.set_mission(mission(6, {{"Poring", 1002, 0, 10}}));
  EXPECT_EQ(log.quests().back().objectives.size(), 1u);
  EXPECT_TRUE(log.quests().back().active) << "the list entry's flag stays";

  log.clear();
  EXPECT_EQ(log.get(1), nullptr);
  log.set_list_entry(9, true);
  ASSERT_EQ(log.quests().size(), 1u);
  EXPECT_EQ(log.get(9), &log.quests().front());
}

// A list entry, a mission and an added quest beyond the bound are all dropped.
TEST(QuestLog, HoldsAtMostItsBoundWithOneWarning) {
  kelvanor::test_support::LogCapture capture(spdlog::level::warn);
  const auto bound = static_cast<std::uint32_t>(QuestLog::kMaxQuests);
  QuestLog log;
  for (std::uint32_t id = 1; id <= bound; ++id) log.set_list_entry(id, true);
  log.set_list_entry(bound + 1, true);
  log.set_mission(mission(bound + 2, {}));
  log.add(mission(bound + 3, {}));
  EXPECT_EQ(log.quests().size(), bound);
  EXPECT_EQ(log.get(bound + 1), nullptr);
  EXPECT_EQ(log.get(bound + 3), nullptr);
  // Held quests still change.
  log.set_mission(mission(bound, {{"Poring", 1002, 0, 10}}));
  EXPECT_EQ(log.get(bound)->objectives.size(), 1u);
  // Room made by a removal takes a new quest.
  EXPECT_TRUE(log.remove(1));
  log.set_list_entry(bound + 4, false);
  EXPECT_NE(log.get(bound + 4), nullptr);
  EXPECT_EQ(capture.texts(spdlog::level::warn),
            std::vector<std::string>{
                fmt::format("{} quests in the log: quest {} and any further new quest are dropped",
                            bound, bound + 1)});
}

}  // namespace
}  // namespace mail_quest_test
