#include "mercenary_equivalent.hpp"

#include <kelvanor/effects/casting_effects.hpp>

namespace kelvanor::effects::skill_effects {

using models::enums::SkillEnum;

CastingEffects casting_skill(SkillEnum skill) {
  CastingEffects out;
  const SkillEnum look = mercenary_equivalent(skill);
  out.effects = begin_cast_effect(look);
  // Charged thrusts show their own charge instead of a bar and circles.
  const bool charged = look == SkillEnum::KnBrandishspear || look == SkillEnum::KnBowlingbash ||
                       look == SkillEnum::LkSpiralpierce;
  out.hide_cast_bar = charged || look == SkillEnum::TkHighjump;
  out.no_cast_circle = charged;
  return out;
}

}  // namespace kelvanor::effects::skill_effects
