// The player skill whose visuals a mercenary skill borrows.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

namespace kelvanor::effects::skill_effects {

// The skill itself when it borrows nothing.
[[nodiscard]] models::enums::SkillEnum mercenary_equivalent(models::enums::SkillEnum skill);

}  // namespace kelvanor::effects::skill_effects
