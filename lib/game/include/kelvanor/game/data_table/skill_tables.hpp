// The skill tables read from the game archive at start-up: display names,
// description lines, the SP cost of each use level with the skills whose
// level the player may choose, and the skill tree layout of each job.
//
// Owns: four plain tables. Skills are keyed by their constant name
// (`SkillEnum::to_name`, "SM_BASH"), compared exactly; trees by job id.
// Threads: built and read on the main thread; a built table may be read from
// any thread.
// Failure: no load fails: a missing file gives an empty table and one info
// line; malformed lines are skipped. Unknown skills give none or false, and
// a display name falls back to the constant name.
#pragma once

#include <cstdint>
#include <kelvanor/game/data_table/archive_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvanor::models::enums {
class SkillEnum;
}  // namespace kelvanor::models::enums

namespace kelvanor::game::data_table {

using models::enums::SkillEnum;

struct SkillNameTable {
  std::unordered_map<std::string, std::string> names;

  [[nodiscard]] static SkillNameTable load(const formats::GrfArchive& archive);
  // The display name, else the constant name as given.
  [[nodiscard]] std::string display_name_or_internal(std::string_view constant_name) const;
};

namespace skill_name_table {
// The display name of the skill when a table is given and holds it, else its
// constant name ("SM_BASH").
[[nodiscard]] std::string format_skill_display_name(SkillEnum skill, const SkillNameTable* table);
}  // namespace skill_name_table

struct SkillDescriptionTable {
  std::unordered_map<std::string, std::vector<std::string>> descriptions;

  [[nodiscard]] static SkillDescriptionTable load(const formats::GrfArchive& archive);
  [[nodiscard]] const std::vector<std::string>* get_description(SkillEnum skill) const;
};

using SkillSpByLevel = std::unordered_map<std::string, std::vector<std::int16_t>>;

struct SkillUseLevelTable {
  // SP cost per use level, index 0 for level 1.
  SkillSpByLevel sp_by_level;
  // Skills that offer a level choice without SP costs in the file.
  std::unordered_set<std::string> forced_level_select;

  [[nodiscard]] static SkillUseLevelTable load(const formats::GrfArchive& archive);
  [[nodiscard]] static SkillUseLevelTable from_entries(SkillSpByLevel entries);
  // Called by the start-up right after loading (AL_TELEPORT when the
  // settings ask for its level choice).
  void force_level_select(SkillEnum skill);
  [[nodiscard]] bool supports_level_select(SkillEnum skill) const;
  // Levels 0 and 1 both read the first cost; none past the end of the list.
  [[nodiscard]] std::optional<std::int16_t> sp_at_level(SkillEnum skill, std::uint16_t level) const;
};

struct SkillTreeEntry {
  std::string skill_name;
  std::uint8_t first_number = 0;
  std::vector<std::uint8_t> middle_numbers;
  std::uint8_t last_number = 1;

  friend bool operator==(const SkillTreeEntry&, const SkillTreeEntry&) = default;
};

// A skill tab: the job whose skills it shows and its label.
using SkillTab = std::pair<std::uint16_t, std::string_view>;

struct SkillTreeTable {
  std::unordered_map<std::uint16_t, std::vector<SkillTreeEntry>> trees;

  [[nodiscard]] static SkillTreeTable load(const formats::GrfArchive& archive);
  // The tree file's text: job ids, each followed by a block in braces of
  // entry lines "SKILL#first#middle...#last#".
  [[nodiscard]] static SkillTreeTable parse(std::span<const std::uint8_t> bytes);
  [[nodiscard]] const std::vector<SkillTreeEntry>* get_tree(std::uint16_t job_id) const;
  // The skill tabs a job shows, first class first ("Novice" alone for any
  // job the table does not name).
  [[nodiscard]] static std::vector<SkillTab> job_skill_tabs(std::uint16_t job_id);
};

}  // namespace kelvanor::game::data_table
