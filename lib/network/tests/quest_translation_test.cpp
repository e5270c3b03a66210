#include <gtest/gtest.h>

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::quest_translation_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;

constexpr pk::PacketVer kPacketVer = 20120307;

std::vector<pk::PacketZcMissionHunt> three_hunts() {
  std::vector<pk::PacketZcMissionHunt> hunts(3);
  const char32_t* names[] = {U"Poring", U"Lunatic", U"Fabre"};
  for (std::size_t i = 0; i < 3; ++i) {
    hunts[i].mob_gid = static_cast<std::uint32_t>(1002 + i);
    hunts[i].hunt_count = static_cast<std::int16_t>(i + 1);
    hunts[i].mob_name = chars<24>(names[i]);
  }
  return hunts;
}

TEST(MissionObjectives, TakeTheCountedRecordsWithGoalZero) {
  const auto hunts = three_hunts();
  struct Case {
    std::int16_t count;
    std::size_t taken;
  };
  const Case cases[] = {{2, 2}, {3, 3}, {5, 3}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    const auto objectives = mission_objectives(hunts, c.count);
    ASSERT_EQ(objectives.size(), c.taken) << c.count;
    for (std::size_t i = 0; i < objectives.size(); ++i) {
      EXPECT_EQ(objectives[i].mob_id, 1002 + i);
      EXPECT_EQ(objectives[i].count, i + 1);
      EXPECT_EQ(objectives[i].goal, 0);
    }
  }
  EXPECT_EQ(mission_objectives(hunts, 1)[0].name, "Poring");
}

TEST(QuestTranslation, AddedQuestsEndTimeOnlyWhenAboveZero) {
  struct Case {
    std::int32_t end;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {{0, std::nullopt}, {-1, std::nullopt}, {1, 1}};
  for (const auto& c : cases) {
    pk::PacketZcAddQuest added;
    added.quest_id = 7;
    added.quest_end_time = c.end;
    added.count = 2;
    added.hunt = three_hunts();
    const auto mission = one<ev::QuestAdded>(added, kPacketVer).mission;
    EXPECT_EQ(mission.end_time, c.expected) << c.end;
    EXPECT_EQ(mission.quest_id, 7u);
    EXPECT_EQ(mission.objectives.size(), 2u);
  }
  // The event comes even with no objective.
  pk::PacketZcAddQuest none;
  none.count = -1;
  none.hunt = three_hunts();
  EXPECT_TRUE(one<ev::QuestAdded>(none, kPacketVer).mission.objectives.empty());
}

TEST(QuestTranslation, ListsProgressAndMarks) {
  pk::PacketZcAllQuestList list;
  pk::PacketZcQuestInfo info;
  info.quest_id = 7;
  info.active = true;
  list.quest_list = {info};
  list.quest_count = 99;  // not consulted
  const auto entries = one<ev::QuestListReceived>(list, kPacketVer).entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].quest_id, 7u);
  EXPECT_TRUE(entries[0].active);

  pk::PacketZcAllQuestMission missions;
  pk::PacketZcQuestMissionInfo mission;
  mission.quest_id = 8;
  mission.quest_end_time = 100;
  mission.count = 1;
  mission.hunt = three_hunts();
  missions.quest_mission_list = {mission};
  const auto got = one<ev::QuestMissionsReceived>(missions, kPacketVer).missions;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].quest_id, 8u);
  EXPECT_EQ(got[0].end_time, 100);
  ASSERT_EQ(got[0].objectives.size(), 1u);
  EXPECT_EQ(got[0].objectives[0].name, "Poring");

  pk::PacketZcUpdateMissionHunt hunt;
  pk::PacketMobHunting progress;
  progress.quest_id = 8;
  progress.mob_gid = 1002;
  progress.max_count = 10;
  progress.count = 4;
  hunt.mob_hunt_list = {progress};
  const auto hunted = one<ev::QuestHuntUpdated>(hunt, kPacketVer).entries;
  ASSERT_EQ(hunted.size(), 1u);
  EXPECT_EQ(hunted[0].monster_id, 1002u);
  EXPECT_EQ(hunted[0].count, 4);
  EXPECT_EQ(hunted[0].goal, 10);

  pk::PacketZcDelQuest removed;
  removed.quest_id = 8;
  EXPECT_EQ(one<ev::QuestRemoved>(removed, kPacketVer).quest_id, 8u);
  pk::PacketZcActiveQuest active;
  active.quest_id = 8;
  active.active = false;
  EXPECT_FALSE(one<ev::QuestActiveChanged>(active, kPacketVer).active);
  pk::PacketZcQuestNotifyEffect mark;
  mark.npc_id = 5;
  mark.x_pos = -1;
  mark.y_pos = 20;
  mark.effect = 3;
  mark.atype = 0x0102;
  const auto shown = one<ev::QuestMarkShown>(mark, kPacketVer);
  EXPECT_EQ(shown.type, 2);
  EXPECT_EQ(shown.x, -1);
  EXPECT_EQ(shown.effect, 3);
}

}  // namespace
}  // namespace kelvanor::network::handler::quest_translation_test
