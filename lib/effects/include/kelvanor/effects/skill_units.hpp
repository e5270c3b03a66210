// The effects of ground skill units: the effect that stands on a unit of a
// given type, the effect of a trap unit that goes off, and the sprites those
// effects draw, which the map load preloads.
//
// Threads: constant data, any thread.
// Failure: nothing fails; a unit type without an effect answers none.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects::skill_units {

// The effect standing on a ground unit of this type. `show_skill_effects` is
// the skill-effects display setting; it chooses the warp portal's look.
[[nodiscard]] std::optional<models::enums::EffectId> skill_unit_effect(std::uint8_t unit_type,
                                                                       bool show_skill_effects);

// The effect played where a trap unit of this type goes off.
[[nodiscard]] std::optional<models::enums::EffectId> trap_trigger_effect(std::uint8_t unit_type);

// The sprite paths (archive paths without extension) of every effect above,
// sorted by bytes, without repeats.
[[nodiscard]] std::vector<std::string_view> skill_unit_sprite_paths();

}  // namespace kelvanor::effects::skill_units
