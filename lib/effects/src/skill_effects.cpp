#include <kelvanor/effects/skill_effects.hpp>

namespace kelvanor::effects::skill_effects {

std::vector<models::enums::EffectId> HitEffects::iter() const {
  std::vector<models::enums::EffectId> ids = first;
  ids.insert(ids.end(), second.begin(), second.end());
  return ids;
}

HitEffects derive_hit_effect(std::uint16_t skill, bool /*critical*/, std::uint8_t /*attacker_job*/,
                             bool /*self_hit*/, std::uint16_t /*hit_index*/) {
  const auto& table = hit_effect_table();
  const auto found = table.find(skill);
  return found == table.end() ? HitEffects{} : found->second;
}

std::map<std::uint16_t, HitEffects>& hit_effect_table() {
  static std::map<std::uint16_t, HitEffects> table;
  return table;
}

}  // namespace kelvanor::effects::skill_effects
