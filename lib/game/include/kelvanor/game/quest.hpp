// The quest records that the quest messages carry (list entries, whole
// quests with their hunting objectives, hunt progress), the character's
// quest log they fill, and the sprite action of a quest marker.
//
// The records are built on the network thread and moved with their event;
// the log lives on the main thread. Nothing here fails.
#pragma once

#include <kelvanor/game/keyed_list.hpp>

#include <cstddef>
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

// A quest of the character's log.
struct Quest {
  std::vector<QuestObjective> objectives;
  std::uint32_t start_time = 0;
  std::uint32_t end_time = 0;
  std::uint32_t quest_id = 0;
  bool active = true;
};

struct QuestRows {
  using Row = Quest;
  using Key = std::uint32_t;
  // Far more than a character's log holds, so that only a server sending
  // ever new ids reaches it.
  static constexpr std::size_t kBound = 4096;
  [[nodiscard]] static Key key_of(const Quest& quest) { return quest.quest_id; }
  static void warn_full(const Quest& refused);
};

// The character's quests in the order they became known, by quest id. An id
// the log does not hold changes nothing unless an operation says otherwise.
// Lookups by id go through an index beside the list, so that a list of n
// quests fills the log in time linear in n. At most kMaxQuests are held: a
// quest beyond it is dropped, with one warning for the log's lifetime.
class QuestLog {
 public:
  static constexpr std::size_t kMaxQuests = QuestRows::kBound;

  // The quests in order, read as the list they are.
  [[nodiscard]] const KeyedList<QuestRows>& quests() const { return quests_; }

  // Appends an active quest; a held id keeps the held quest.
  void add(const QuestMissionData& mission);
  // Replaces the objectives and times of a held quest (its active flag
  // stays), else appends it active.
  void set_mission(const QuestMissionData& mission);
  // Sets the flag of a held quest, else appends an empty quest with it.
  void set_list_entry(std::uint32_t quest_id, bool active);
  void set_active(std::uint32_t quest_id, bool active);
  // The first objective of the monster gets the new count (and the goal
  // when the entry carries one).
  void update_hunt(const QuestHuntEntry& hunt);
  bool remove(std::uint32_t quest_id) { return quests_.remove(quest_id) != 0; }
  [[nodiscard]] const Quest* get(std::uint32_t quest_id) const { return quests_.find(quest_id); }
  void clear() { quests_.clear(); }

 private:
  KeyedList<QuestRows> quests_;
};

namespace quest {
// The sprite action of a quest marker over an NPC: 81 for types below 1,
// else 81 + the type.
[[nodiscard]] std::uint16_t marker_sprite_action(std::int16_t marker_type);
}  // namespace quest

}  // namespace kelvanor::game
