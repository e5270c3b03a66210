#include <kelvanor/common/log.hpp>
#include <kelvanor/game/quest.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game {
namespace {

Quest quest_of(const QuestMissionData& mission) {
  Quest quest;
  quest.objectives = mission.objectives;
  quest.start_time = mission.start_time;
  quest.end_time = mission.end_time ? static_cast<std::uint32_t>(*mission.end_time) : 0;
  quest.quest_id = mission.quest_id;
  return quest;
}

}  // namespace

void QuestRows::warn_full(const Quest& refused) {
  // A server sending ever new ids would otherwise take all memory.
  common::logger("kelvanor_game::quest")
      ->warn("{} quests in the log: quest {} and any further new quest are dropped", kBound,
             refused.quest_id);
}

void QuestLog::add(const QuestMissionData& mission) {
  if (!quests_.find(mission.quest_id)) quests_.append(quest_of(mission));
}

void QuestLog::set_mission(const QuestMissionData& mission) {
  const bool held = quests_.update(mission.quest_id, [&mission](Quest& quest) {
    const bool active = quest.active;
    quest = quest_of(mission);
    quest.active = active;
  });
  if (!held) quests_.append(quest_of(mission));
}

void QuestLog::set_list_entry(std::uint32_t quest_id, bool active) {
  if (quests_.update(quest_id, [active](Quest& quest) { quest.active = active; })) return;
  Quest quest;
  quest.quest_id = quest_id;
  quest.active = active;
  quests_.append(std::move(quest));
}

void QuestLog::set_active(std::uint32_t quest_id, bool active) {
  quests_.update(quest_id, [active](Quest& quest) { quest.active = active; });
}

void QuestLog::update_hunt(const QuestHuntEntry& hunt) {
  quests_.update(hunt.quest_id, [&hunt](Quest& quest) {
    const auto objective =
        std::find_if(quest.objectives.begin(), quest.objectives.end(),
                     [&hunt](const QuestObjective& o) { return o.mob_id == hunt.monster_id; });
    if (objective == quest.objectives.end()) return;
    // A count below 0 is no count at all.
    objective->count = static_cast<std::uint32_t>(std::max<std::int16_t>(hunt.count, 0));
    if (hunt.goal != 0) objective->goal = hunt.goal;
  });
}

namespace quest {

std::uint16_t marker_sprite_action(std::int16_t marker_type) {
  return marker_type < 1 ? 81 : static_cast<std::uint16_t>(81 + marker_type);
}

}  // namespace quest
}  // namespace kelvanor::game
