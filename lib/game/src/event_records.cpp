#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/skill.hpp>

#include <fmt/format.h>

namespace kelvanor::game::event {

using models::enums::SkillEnum;
using models::enums::SkillTargetType;

std::string SkillInfo::icon_path() const { return game::skill::skill_icon_path(skill); }

std::vector<SkillInfo> skill_list_from_rows(std::span<const SkillRow> rows) {
  std::vector<SkillInfo> skills;
  skills.reserve(rows.size());
  for (const SkillRow& row : rows) {
    const auto skill = SkillEnum::try_from_value(row.skill_id);
    if (!skill) continue;
    const auto target = SkillTargetType::try_from_value(row.target_code);
    if (!target) {
      common::logger("kelvanor_game::event")
          ->warn("skill list: {} has the unknown target type {}; left out", *skill,
                 row.target_code);
      continue;
    }
    skills.push_back(SkillInfo{.skill = *skill,
                               .level = row.level,
                               .sp = row.sp,
                               .range = row.range,
                               .upgradable = row.upgradable != 0,
                               .target_type = *target});
  }
  return skills;
}

std::string_view FameKind::display_name() const noexcept {
  switch (member_) {
    case Blacksmith:
      return "Blacksmith";
    case Alchemist:
      return "Alchemist";
    case TaeKwon:
      return "TaeKwon";
  }
  return "Unknown";
}

std::string FameKind::point_line(std::int32_t gained, std::int32_t total) const {
  return fmt::format("[{} Point] You gained {} point(s), for a total of {}.", display_name(),
                     gained, total);
}

}  // namespace kelvanor::game::event
