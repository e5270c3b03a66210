// The local character's learned skills, the skills equipment grants for the
// moment, and the small rules of the skill tree window and the hotkey bar:
// the selected use level, the icon path and the automatic answer to a
// level-1 Teleport's destination list.
//
// Owns: `SkillData`, `SkillList`, `ItemSkillGrant` and its packing, `ItemSkills`,
// `skill_icon_path`, `teleport_lvl1_destination`. Threads: main thread. Failure: none; a skill the
// list does not hold changes nothing.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/models/enums/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::event {
struct SkillInfo;
}  // namespace kelvanor::game::event

namespace kelvanor::game::skill {

using event::SkillInfo;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;

// The icon of a skill: the item icon named by its constant name in lower
// case ("al_teleport").
[[nodiscard]] std::string skill_icon_path(SkillEnum skill);

struct SkillData {
  SkillEnum skill{SkillEnum::NvBasic};
  std::int16_t level = 0;       // less than 1: not learned
  std::int16_t use_level_ = 0;  // the level the player selected
  std::uint16_t sp = 0;
  std::uint16_t range = 0;
  std::uint8_t upgradable = 0;
  SkillTargetType target_type{SkillTargetType::Passive};

  // 0 when not learned, else the selected level within 1..level.
  [[nodiscard]] std::int16_t use_level() const;
  std::int16_t increment_use_level();
  void decrement_use_level();
  [[nodiscard]] std::string icon_path() const { return skill_icon_path(skill); }
};

// The rows of the learned skills, one per skill: as many as the game knows
// skills, so that every list a server sends fits.
struct SkillRows {
  using Row = SkillData;
  using Key = SkillEnum;
  static constexpr std::size_t kBound = SkillEnum::kCount;
  [[nodiscard]] static Key key_of(const SkillData& data) { return data.skill; }
  static void warn_full(const SkillData& refused);
};

class SkillList {
 public:
  // Replaces the list, each skill used at its level; the icon paths in order.
  // A skill the list names twice is held once, with its later row.
  std::vector<std::string> apply_skill_list(std::span<const SkillInfo> skills);
  // Updates or appends the skill; its icon path.
  std::string apply_skill_added(const SkillInfo& info);
  void update_skill(SkillEnum skill, std::int16_t level, std::uint16_t sp, std::uint16_t range,
                    std::uint8_t upgradable);
  void add_skill(const SkillData& data);
  // Raises or lowers the selected use level of the skill (nothing when the
  // list does not hold it).
  void step_use_level(SkillEnum skill, bool up);
  // Replaces the list; as above, at most one entry per skill.
  void set_skills(std::vector<SkillData> skills);
  // The skill's entry, or none; entries change only through the operations
  // above.
  [[nodiscard]] const SkillData* get_skill_mut(SkillEnum skill) const {
    return skills_.find(skill);
  }
  // The entries in the server's order, read as the list they are.
  [[nodiscard]] const KeyedList<SkillRows>& skills() const { return skills_; }

 private:
  KeyedList<SkillRows> skills_;
};

// One grant of a skill by an item: the level, the SP cost, the attack range
// and the target type.
struct ItemSkillGrant {
  std::uint16_t level = 0;
  std::uint16_t sp = 0;
  std::uint16_t range = 0;
  SkillTargetType target_type{SkillTargetType::Target};

  friend bool operator==(const ItemSkillGrant&, const ItemSkillGrant&) = default;
};

// The grant value `ItemSkills` keeps: the level in bits 0-15, the SP cost in
// 16-31, the range in 32-47 and the target type's place in its enumeration
// in 48-55.
[[nodiscard]] std::uint64_t pack_item_skill_grant(const ItemSkillGrant& grant);
// The reverse; a target type place past the enumeration reads as Target.
[[nodiscard]] ItemSkillGrant unpack_item_skill_grant(std::uint64_t grant);

// Skills granted by equipment: the grant value (`pack_item_skill_grant`,
// the level in its low 16 bits) by the skill's numeric id.
class ItemSkills {
 public:
  void insert(SkillEnum skill, std::uint64_t grant);
  [[nodiscard]] std::optional<std::uint64_t> get(SkillEnum skill) const;
  void clear() { grants_.clear(); }

 private:
  common::ServerKeyedMap<std::uint32_t, std::uint64_t> grants_;
};

// The destination to choose at once for a level-1 Teleport: the only name
// of the list when it reads "random" (or "random.gat"); else none.
[[nodiscard]] std::optional<std::string> teleport_lvl1_destination(
    SkillEnum skill, std::span<const std::string> destinations);

}  // namespace kelvanor::game::skill
