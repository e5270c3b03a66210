// The quest records that the quest messages carry: list entries, whole
// quests with their hunting objectives, and hunt progress.
//
// Plain values: built on the network thread, moved with their event, read on
// the main thread. Nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::game {

struct QuestListEntry {
  std::uint32_t quest_id = 0;
  bool active = false;
};

// One hunting objective of a quest.
struct QuestObjective {
  std::string name;  // the monster's name
  std::uint32_t mob_id = 0;
  std::uint32_t count = 0;  // hunted so far
  std::int16_t goal = 0;    // to hunt; 0 when the quest messages do not carry it
};

// A whole quest: its id, times and objectives.
struct QuestMissionData {
  std::vector<QuestObjective> objectives;
  std::uint32_t quest_id = 0;
  std::uint32_t start_time = 0;          // 0 when the message does not carry it
  std::optional<std::int32_t> end_time;  // present only when the message's value is above 0
};

// New hunt progress of one objective.
struct QuestHuntEntry {
  std::uint32_t quest_id = 0;
  std::uint32_t monster_id = 0;
  std::int16_t count = 0;
  std::int16_t goal = 0;
};

}  // namespace kelvanor::game
