// The effects that show one landed hit: which effects a hit of a skill (or a
// plain attack) plays on its target. This form answers from a table that
// starts empty and is filled by whoever knows the effects of a skill; the
// full per-skill rules come with the skill effect tables.
//
// Threads: main thread only (the table is not locked).
// Failure: nothing fails; a skill without an entry shows no effect.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace kelvanor::effects::skill_effects {

// The skill value of a plain attack.
inline constexpr std::uint16_t kPlainAttack = 65535;

struct HitEffects {
  std::vector<models::enums::EffectId> first;
  std::vector<models::enums::EffectId> second;
  // The target turns a quarter when the hit lands.
  bool turn = false;

  // Every effect id, the first list then the second.
  [[nodiscard]] std::vector<models::enums::EffectId> iter() const;

  friend bool operator==(const HitEffects&, const HitEffects&) = default;
};

// The effects of one hit of `skill` (kPlainAttack for a plain attack).
[[nodiscard]] HitEffects derive_hit_effect(std::uint16_t skill, bool critical,
                                           std::uint8_t attacker_job, bool self_hit,
                                           std::uint16_t hit_index);

// The table `derive_hit_effect` answers from, by skill value.
[[nodiscard]] std::map<std::uint16_t, HitEffects>& hit_effect_table();

}  // namespace kelvanor::effects::skill_effects
