#include <kelvanor/ai/skill_table.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::ai {

namespace {

using models::enums::SkillEnum;

struct PurposeSkillRow {
  SkillEnum skill;
  std::int32_t companion;  // homunculus family, -1 the mercenary
  SkillPurpose purpose;
};

struct BuffDurationRow {
  SkillEnum skill;
  std::int32_t per_level;
  std::int32_t level1, level2, level3, level4, level5;
};

struct CastWaitRow {
  SkillEnum skill;
  std::int32_t base;
  std::int32_t per_level;
};

struct BossRow {
  std::uint16_t id;
};

#include "avoided_bosses_table.inc"
#include "companion_skills_table.inc"

constexpr std::int32_t kMercenaryRows = -1;

std::uint16_t skill_id(SkillEnum skill) { return static_cast<std::uint16_t>(skill.id()); }

constexpr auto kBossIds = [] {
  std::array<std::uint16_t, std::size(kAvoidedBosses)> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kAvoidedBosses[i].id;
  return ids;
}();

}  // namespace

std::vector<std::uint16_t> purpose_skills(bool mercenary, std::int32_t family,
                                          SkillPurpose purpose) {
  const auto companion = mercenary ? kMercenaryRows : family;
  std::vector<std::uint16_t> out;
  for (const auto& row : kPurposeSkills) {
    if (row.companion == companion && row.purpose == purpose) out.push_back(skill_id(row.skill));
  }
  return out;
}

std::uint32_t buff_duration(std::uint16_t skill, std::uint8_t level) {
  for (const auto& row : kBuffDurations) {
    if (skill_id(row.skill) != skill) continue;
    const std::array<std::int32_t, 5> by_level{row.level1, row.level2, row.level3, row.level4,
                                               row.level5};
    const auto value = by_level[std::clamp<std::size_t>(level, 1, by_level.size()) - 1];
    return static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(row.per_level) * level;
  }
  return 0;
}

std::uint32_t cast_wait(std::uint16_t skill, std::uint8_t level) {
  for (const auto& row : kCastWaits) {
    if (skill_id(row.skill) == skill) {
      return static_cast<std::uint32_t>(row.base) +
             static_cast<std::uint32_t>(row.per_level) * level;
    }
  }
  return 0;
}

bool is_avoided_boss(std::uint16_t class_id) {
  return std::find(kBossIds.begin(), kBossIds.end(), class_id) != kBossIds.end();
}

}  // namespace kelvanor::ai
