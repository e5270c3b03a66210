// Which effects a skill shows: on its caster when the cast begins or the skill
// is used, at the cell a ground skill is placed on, on its target when its
// result arrives, and with every displayed hit. Pure lookups over constant
// tables keyed by the skill's place in SkillEnum; every effect list is a
// static list the caller spawns through the effect queue.
//
// Threads: constant data, any thread.
// Failure: nothing fails; a skill without an entry answers an empty list,
// false or none.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::effects::skill_effects {

// A static list of effects, possibly empty.
using EffectList = std::span<const models::enums::EffectId>;

// The skill value of a plain attack in a scheduled hit.
inline constexpr std::uint16_t kPlainAttack = 65535;

// The effects of one displayed hit.
struct HitEffects {
  // The generic hit effect (0 to 2 entries).
  EffectList primary;
  // The skill's own hit effects.
  EffectList on_hit;
  // The caller turns the target a quarter on every hit; `on_hit` is then
  // empty.
  bool spins_target = false;

  // The entries of `primary`, then those of `on_hit`.
  [[nodiscard]] std::vector<models::enums::EffectId> iter() const;
};

// What a skill's result shows on its target.
struct TargetSkillEffects {
  // Played on the target when the result arrives (0 to 4 entries).
  EffectList on_target;
  // Played along the line from caster to target (0 or 1 entry).
  EffectList trail;
  // Played with the damage hits (0 or 1 entry).
  EffectList on_hit;
  // Seconds added to the moment the damage hits are shown.
  float hit_delay = 0.0F;
};

// The effects played on the caster when a cast begins.
[[nodiscard]] EffectList begin_cast_effect(models::enums::SkillEnum skill);

// Whether the skill is aimed at a ground cell.
[[nodiscard]] bool is_ground_cast(models::enums::SkillEnum skill);

// The aura of the seven-wind stance; the level is clamped to 1..7.
[[nodiscard]] models::enums::EffectId sevenwind_aura(std::uint16_t level);

// The effect played on the caster when the skill's damage result arrives.
[[nodiscard]] EffectList fire_glyph_effect(models::enums::SkillEnum skill);

// Whether the skill's caster effects play when it is used rather than with
// its damage result.
[[nodiscard]] bool caster_cast_on_use(models::enums::SkillEnum skill);

// The effects played on the caster when the skill is used.
[[nodiscard]] EffectList caster_skill_effects(models::enums::SkillEnum skill);

// Which thrown potion a pitcher skill shows (the thrown item's count); none
// for any other skill.
[[nodiscard]] std::optional<std::uint8_t> potion_throw_index(models::enums::SkillEnum skill,
                                                             std::uint16_t level);

// The effect played at the target cell when a ground skill is placed.
[[nodiscard]] EffectList ground_placed_effect(models::enums::SkillEnum skill, std::uint16_t level);

[[nodiscard]] TargetSkillEffects target_skill_effects(models::enums::SkillEnum skill);

// The effects of one hit with damage above 0. `skill` is none for a plain
// attack; `attacker_job` is the attacker's JobName place (0 when unknown);
// `hit_index` counts the skill's hits from 0.
[[nodiscard]] HitEffects derive_hit_effect(std::optional<models::enums::SkillEnum> skill,
                                           bool critical, std::uint8_t attacker_job, bool self_hit,
                                           std::uint16_t hit_index);

// Whether a damage result of the skill shows none of its visuals.
[[nodiscard]] bool suppresses_visuals_on_damage(models::enums::SkillEnum skill,
                                                std::int32_t damage);

}  // namespace kelvanor::effects::skill_effects
