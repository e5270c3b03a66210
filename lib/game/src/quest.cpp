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

Quest* QuestLog::find(std::uint32_t quest_id) {
  const auto found = index_.find(quest_id);
  return found == index_.end() ? nullptr : &quests_[found->second];
}

const Quest* QuestLog::get(std::uint32_t quest_id) const {
  const auto found = index_.find(quest_id);
  return found == index_.end() ? nullptr : &quests_[found->second];
}

void QuestLog::append(Quest quest) {
  if (quests_.size() >= kMaxQuests) {
    // A server sending ever new ids would otherwise take all memory.
    if (!std::exchange(bound_reported_, true)) {
      common::logger("kelvanor_game::quest")
          ->warn("{} quests in the log: quest {} and any further new quest are dropped", kMaxQuests,
                 quest.quest_id);
    }
    return;
  }
  index_.emplace(quest.quest_id, quests_.size());
  quests_.push_back(std::move(quest));
}

void QuestLog::add(const QuestMissionData& mission) {
  if (!find(mission.quest_id)) append(quest_of(mission));
}

void QuestLog::set_mission(const QuestMissionData& mission) {
  auto* held = find(mission.quest_id);
  if (!held) {
    append(quest_of(mission));
    return;
  }
  const bool active = held->active;
  *held = quest_of(mission);
  held->active = active;
}

void QuestLog::set_list_entry(std::uint32_t quest_id, bool active) {
  if (auto* held = find(quest_id)) {
    held->active = active;
    return;
  }
  Quest quest;
  quest.quest_id = quest_id;
  quest.active = active;
  append(std::move(quest));
}

void QuestLog::set_active(std::uint32_t quest_id, bool active) {
  if (auto* held = find(quest_id)) held->active = active;
}

void QuestLog::update_hunt(const QuestHuntEntry& hunt) {
  auto* held = find(hunt.quest_id);
  if (!held) return;
  const auto objective =
      std::find_if(held->objectives.begin(), held->objectives.end(),
                   [&hunt](const QuestObjective& o) { return o.mob_id == hunt.monster_id; });
  if (objective == held->objectives.end()) return;
  // A count below 0 is no count at all.
  objective->count = static_cast<std::uint32_t>(std::max<std::int16_t>(hunt.count, 0));
  if (hunt.goal != 0) objective->goal = hunt.goal;
}

bool QuestLog::remove(std::uint32_t quest_id) {
  const auto found = index_.find(quest_id);
  if (found == index_.end()) return false;
  const std::size_t place = found->second;
  index_.erase(found);
  quests_.erase(quests_.begin() + static_cast<std::ptrdiff_t>(place));
  for (std::size_t i = place; i < quests_.size(); ++i) index_[quests_[i].quest_id] = i;
  return true;
}

void QuestLog::clear() {
  quests_.clear();
  index_.clear();
}

namespace quest {

std::uint16_t marker_sprite_action(std::int16_t marker_type) {
  return marker_type < 1 ? 81 : static_cast<std::uint16_t>(81 + marker_type);
}

}  // namespace quest
}  // namespace kelvanor::game
