// The built-in tables that name the sound file of a game moment: a hit, the
// use of a skill, the start of a cast, a thrown projectile. File names are
// exactly what the audio facade receives ("\" is one backslash character;
// several names hold Korean text in UTF-8).
//
// Owns: the hit-sound functions, `SkillCue` and the skill cue lookups.
// Pure functions over constant tables: any thread.
// Failure: none; a skill without a cue gives none.
#pragma once

#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/game/sound.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game::sound::tables {

// How a skill cue is queued.
enum class CuePlacement : std::uint8_t {
  Interface,         // an interface sound
  InterfaceAtDepth,  // an interface sound at the cue's depth (quieter)
  AtUnit,            // at the acting unit, or an interface sound when it is not in view
};

struct SkillCue {
  std::string_view file;
  CuePlacement placement = CuePlacement::Interface;
  float depth = 0;  // world units, for InterfaceAtDepth

  friend bool operator==(const SkillCue&, const SkillCue&) = default;
};

// "_enemy_hit_normal<k>.wav", k = (variant AND 3) + 1.
[[nodiscard]] std::string skill_hit_sound(std::uint32_t variant);

// The hit sound of the attacker's weapon type (the number the weapon view
// maps to). Bare hands (type 0 or 255) vary by `variant` unless the
// bare-hand flag is set.
[[nodiscard]] std::string weapon_hit_sound(std::uint8_t weapon_type, std::uint32_t variant,
                                           bool bare_hand);

[[nodiscard]] std::optional<SkillCue> skill_use_sound(models::enums::SkillEnum skill);
[[nodiscard]] std::optional<SkillCue> skill_cast_begin_sound(models::enums::SkillEnum skill);
// Queued as an interface sound by the caller.
[[nodiscard]] std::optional<std::string_view> skill_projectile_sound(
    models::enums::SkillEnum skill);

// Queues a cue as its placement says; `unit_position` is the acting unit's
// world position when it is in view.
void queue_skill_cue(SoundQueue& queue, const SkillCue& cue,
                     const std::optional<formats::Vec3>& unit_position);

}  // namespace kelvanor::game::sound::tables
