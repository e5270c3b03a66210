// Which body motion a unit plays when it executes a skill, whose skill a
// skill is (player, mercenary or homunculus), and the stance pose table.
//
// Owns: `skill_motion_type`, `skill_caster`, `skill_pose`, `SkillPose`.
// Pure functions over constant tables: any thread.
// Failure: none; a skill missing from a table gets its stated fallback.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::game::skill_action {

// The motion type a skill plays when a unit executes it: 0 to 7 and 9 from a
// fixed table; every other skill gives `kMotionByJob` (the motion then
// depends on the unit's job).
inline constexpr std::uint8_t kMotionByJob = 8;
[[nodiscard]] std::uint8_t skill_motion_type(models::enums::SkillEnum skill);

// 2 for a homunculus skill, 1 for a mercenary skill, 0 for any other.
[[nodiscard]] std::uint8_t skill_caster(models::enums::SkillEnum skill);

// A stance pose. What the two numbers and the value mean is not settled:
// nothing reads them yet.
struct SkillPose {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  float value = 0;

  friend bool operator==(const SkillPose&, const SkillPose&) = default;
};

// The pose of the five stance skills; none for every other skill.
[[nodiscard]] std::optional<SkillPose> skill_pose(models::enums::SkillEnum skill);

}  // namespace kelvanor::game::skill_action
