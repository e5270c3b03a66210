// The global skill delay and each skill's own cooldown end, on the client
// clock in seconds.
//
// Owns: `CooldownTracker`. Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <utility>
#include <vector>

namespace kelvanor::game::cooldown {

using models::enums::SkillEnum;

// A cooldown that starts now: named members, so the two times cannot swap.
struct CooldownStart {
  float now = 0;
  float duration = 0;
};

class CooldownTracker {
 public:
  // End of the global skill delay; the event handling sets it to now + the
  // delay.
  float global_end = 0;

  [[nodiscard]] bool is_on_cooldown(SkillEnum skill, float now) const;
  [[nodiscard]] float remaining_secs(SkillEnum skill, float now) const;
  // A shorter new cooldown never shortens a running one.
  void set_skill_cooldown(SkillEnum skill, CooldownStart start);

 private:
  [[nodiscard]] const float* end_of(SkillEnum skill) const;

  std::vector<std::pair<SkillEnum, float>> skill_ends_;
};

}  // namespace kelvanor::game::cooldown
