// The unit auras and unit effects: the four refreshers (level, boss,
// detection, PK rank; `App::refresh_*` in auras.cpp) and the events that
// show one-shot or keyed effects on units: effects by number, the old
// effect kinds, spirit spheres, PK ranks, blade stops and resurrection.
//
// Threads: main thread. Failure: an unknown unit or effect number changes
// nothing (a unit's old spirit spheres still go).
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::client_core::events::auras {

// The effects shown on one unit that live until it goes or longer than
// kLastingEffectMs: beyond these the oldest gives way.
inline constexpr std::size_t kMaxShownEffectsPerUnit = 8;
inline constexpr std::uint32_t kLastingEffectMs = 60'000;

// The effects that cover the whole map: each exists once, until the map's
// effects are reset.
[[nodiscard]] bool is_map_wide(models::enums::EffectId id);

// The level aura a player of `class_id` wears, by its family and the
// `show_level_aura` setting. Classes that are no job take the family of the
// job they are the mounted body of, and the normal family otherwise.
[[nodiscard]] std::span<const models::enums::EffectId> level_aura_effects(std::uint16_t class_id,
                                                                          bool show_level_aura);

void on_effect_shown(App& app, EventLoop& loop, ev::EffectShown& p);
void on_old_effect_shown(App& app, EventLoop& loop, ev::OldEffectShown& p);
void on_spirits_changed(App& app, EventLoop& loop, ev::SpiritsChanged& p);
void on_rank_shown(App& app, EventLoop& loop, ev::UnitRankShown& p);
void on_blade_stopped(App& app, EventLoop& loop, ev::BladeStopped& p);
void on_unit_resurrected(App& app, EventLoop& loop, ev::UnitResurrected& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::EffectShown, on_effect_shown>(),       arm<ev::OldEffectShown, on_old_effect_shown>(),
    arm<ev::SpiritsChanged, on_spirits_changed>(), arm<ev::UnitRankShown, on_rank_shown>(),
    arm<ev::BladeStopped, on_blade_stopped>(),     arm<ev::UnitResurrected, on_unit_resurrected>(),
};

}  // namespace kelvanor::client_core::events::auras
