#include <kelvanor/game/mail.hpp>
#include <kelvanor/game/quest.hpp>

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
  EXPECT_EQ(log.get(2)->objectives.size(), 2u);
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
  EXPECT_EQ(log.quests.size(), 2u);
  log.clear();
  EXPECT_TRUE(log.quests.empty());

  const std::pair<std::int16_t, std::uint16_t> markers[] = {{0, 81}, {-3, 81}, {1, 82}, {2, 83}};
  for (const auto& [type, action] : markers) EXPECT_EQ(quest::marker_sprite_action(type), action);
}

}  // namespace
}  // namespace mail_quest_test
