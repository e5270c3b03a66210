// What a skill's cast shows: the effects played on the caster when the cast
// begins and the two switches that leave out its cast bar and its casting
// circles. Mercenary skills look like the player skill they copy.
//
// Threads: pure lookups, any thread.
// Failure: nothing fails; a skill without entries gives no effects and both
// switches clear.
#pragma once

#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

namespace kelvanor::effects::skill_effects {

struct CastingEffects {
  // Played on the caster when the cast begins, cancelled when it ends.
  EffectList effects;
  // The overhead cast bar is not drawn for this cast.
  bool hide_cast_bar = false;
  // The cast-begin handler spawns no casting circle.
  bool no_cast_circle = false;
};

[[nodiscard]] CastingEffects casting_skill(models::enums::SkillEnum skill);

}  // namespace kelvanor::effects::skill_effects
