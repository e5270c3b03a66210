// A skill the server says was used on a unit: with damage (the caster's
// motion, the hits timed to its hit frame, arrows, effects from caster to
// target, caster replays) or without (heals, supports, the marriage skills'
// bubbles and the auto-counter stance).
//
// Threads: main thread. Failure: an unknown caster or target skips the
// steps that need it; an event without a known skill is logged and dropped.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::client_core::events::skill_damage {

// One end of a skill's trail: the centre of the unit's cell (its drawn
// position rounded), 10 units above the ground there (the ground outside
// the height grid counts as 0); none for an unknown unit.
[[nodiscard]] std::optional<std::array<float, 3>> trail_endpoint(
    const game::EntityCollection& units, const formats::MapCoordinates& coordinates,
    const formats::gat::GatFile& grid, std::uint32_t unit);

// The moon effect of a level: the first moon grows to the second at level
// 2 and to the third from level 3; every other effect is kept.
[[nodiscard]] models::enums::EffectId moon_for_level(models::enums::EffectId id,
                                                     std::int16_t level);

// The heal effect that shows a heal of `amount`.
[[nodiscard]] models::enums::EffectId heal_effect_for(std::int16_t amount);

void on_skill_damaged(App& app, EventLoop& loop, const ev::SkillDamaged& p);
void on_skill_used_on_unit(App& app, EventLoop& loop, const ev::SkillUsedOnUnit& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::SkillDamaged, on_skill_damaged>(),
    arm<ev::SkillUsedOnUnit, on_skill_used_on_unit>(),
};

}  // namespace kelvanor::client_core::events::skill_damage
