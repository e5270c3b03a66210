#include <kelvanor/effects/casting_effects.hpp>

namespace kelvanor::effects::skill_effects {

namespace {

using models::enums::SkillEnum;

// The mercenary skills whose casts look like these player skills.
SkillEnum player_equivalent(SkillEnum skill) {
  if (skill == SkillEnum::MsBowlingbash) return SkillEnum::KnBowlingbash;
  if (skill == SkillEnum::MlBrandish) return SkillEnum::KnBrandishspear;
  if (skill == SkillEnum::MlSpiralpierce) return SkillEnum::LkSpiralpierce;
  return skill;
}

}  // namespace

CastingEffects casting_skill(SkillEnum skill) {
  CastingEffects out;
  const SkillEnum look = player_equivalent(skill);
  const bool charged = look == SkillEnum::KnBrandishspear || look == SkillEnum::KnBowlingbash ||
                       look == SkillEnum::LkSpiralpierce;
  out.hide_cast_bar = charged || look == SkillEnum::TkHighjump;
  out.no_cast_circle = charged;
  return out;
}

}  // namespace kelvanor::effects::skill_effects
