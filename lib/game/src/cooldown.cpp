#include <kelvanor/game/cooldown.hpp>

#include <algorithm>

namespace kelvanor::game::cooldown {

const float* CooldownTracker::end_of(SkillEnum skill) const {
  const auto found = std::find_if(skill_ends_.begin(), skill_ends_.end(),
                                  [skill](const auto& entry) { return entry.first == skill; });
  return found == skill_ends_.end() ? nullptr : &found->second;
}

bool CooldownTracker::is_on_cooldown(SkillEnum skill, float now) const {
  const auto* end = end_of(skill);
  return now < global_end || (end && now < *end);
}

float CooldownTracker::remaining_secs(SkillEnum skill, float now) const {
  float remaining = std::max(global_end - now, 0.0f);
  if (const auto* end = end_of(skill)) remaining = std::max(remaining, *end - now);
  return remaining;
}

void CooldownTracker::set_skill_cooldown(SkillEnum skill, CooldownStart start) {
  const float end = start.now + start.duration;
  const auto found = std::find_if(skill_ends_.begin(), skill_ends_.end(),
                                  [skill](const auto& entry) { return entry.first == skill; });
  if (found == skill_ends_.end()) {
    skill_ends_.emplace_back(skill, end);
  } else if (end > found->second) {
    found->second = end;
  }
}

}  // namespace kelvanor::game::cooldown
