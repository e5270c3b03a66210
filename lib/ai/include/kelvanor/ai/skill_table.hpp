// The skills a companion uses of its own accord: which skill serves which
// purpose for each kind of companion, how long a buff lasts, how long a
// used skill is held back, and the monsters the companion steps away from.
//
// Owns: `SkillPurpose`, `purpose_skills`, `buff_duration`, `cast_wait`,
// `is_avoided_boss`. Threads: fixed data, any thread.
// Failure: none; a skill without an entry lasts 0 ms and waits 0 ms.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::ai {

enum class SkillPurpose : std::uint8_t {
  OffensiveBuff,
  DefensiveBuff,
  HealOwner,
  HealSelf,
  Guard,
  Attack,
};

// The skill ids that serve the purpose for a homunculus family (0 to 3) or,
// with `mercenary`, for the mercenary, in order of preference.
[[nodiscard]] std::vector<std::uint16_t> purpose_skills(bool mercenary, std::int32_t family,
                                                        SkillPurpose purpose);
// How long after its lockout a buff learned at `level` is cast again.
[[nodiscard]] std::uint32_t buff_duration(std::uint16_t skill, std::uint8_t level);
// How long after a use the same skill is held back.
[[nodiscard]] std::uint32_t cast_wait(std::uint16_t skill, std::uint8_t level);

[[nodiscard]] bool is_avoided_boss(std::uint16_t class_id);

}  // namespace kelvanor::ai
