// The companion side of the client core: what the frame hands the
// homunculus' and the mercenary's decision engines (their context pieces:
// unit views, skills, skill ranges, friend classes, the settings copy), the
// skill changes event handling applies to a companion's list, and the one
// call that runs an engine.
//
// Threads: main thread only. Failure: nothing here fails; unknown skills
// and ids fall back to the values each function names.
#pragma once

#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/config.hpp>
#include <kelvanor/ai/context.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

struct AppCompanion {
  using EngineTick =
      std::function<std::vector<ai::AiIntent>(ai::CompanionAi&, float, const ai::AiContext&)>;
  // Runs one companion engine for a frame; tests put a stand-in engine here.
  EngineTick tick_engine = [](ai::CompanionAi& engine, float dt, const ai::AiContext& context) {
    return engine.tick(dt, context);
  };
  // The mercenary's waiting command was reported as waiting for its unit:
  // once per command, not every frame while the unit is out of sight.
  bool mercenary_wait_reported = false;
};

namespace game_updates::companion {

// The engine's motion code of a unit state: standing 0, moving 1,
// attacking 2, casting 3, sitting 4, hurt 5, skill 6, dead 7.
[[nodiscard]] std::uint8_t motion_code(game::EntityState state);

// A fractional cell coordinate rounded to the nearest cell and clamped to
// 0..65535 (NaN gives 0).
[[nodiscard]] std::uint32_t rounded_cell(float coordinate);

// The engine's view of one unit.
[[nodiscard]] ai::ActorView actor_view(const game::Entity& unit);

// One engine skill per skill of the list, in order.
[[nodiscard]] std::vector<ai::CompanionSkill> companion_skills(
    std::span<const game::skill::SkillData> skills);

// The range of the first skill whose id is `skill_id`, sign-extended; 9 when
// the list lacks it.
[[nodiscard]] std::int32_t skill_range(std::span<const game::skill::SkillData> skills,
                                       std::uint16_t skill_id);

// The owner and the party members are the companion's own; a listed id has
// its listed class; anyone else is a stranger.
[[nodiscard]] ai::FriendClass friend_class_of(
    std::uint32_t id, std::uint32_t owner_id, std::span<const std::uint32_t> party_ids,
    const std::map<std::uint32_t, ai::FriendClass>& friends);

// Copies the settings of one kind into the context's settings members
// (generated from client/data/companion_settings.txt): the mercenary lacks
// the healing, dance floor, guard and avoidance settings and gets fixed
// values in their place.
void apply_settings(const ai::HomunConfig& settings, ai::AiContext& context);
void apply_settings(const ai::MercConfig& settings, ai::AiContext& context);

// The companion type of a class: class - base for a class above the base,
// else 1 (base 6000 for the homunculus, 6016 for the mercenary).
[[nodiscard]] std::uint16_t companion_type(std::uint16_t class_id, std::uint16_t base);

}  // namespace game_updates::companion

namespace events::companion {

// Gives the first skill of the list that is `skill` the new level, SP cost,
// range and upgradable flag; nothing changes without one. Returns
// `upgradable` either way.
std::uint8_t update_skill(std::vector<game::skill::SkillData>& skills,
                          models::enums::SkillEnum skill, std::int16_t level, std::uint16_t sp,
                          std::uint16_t range, std::uint8_t upgradable);

}  // namespace events::companion
}  // namespace kelvanor::client_core
