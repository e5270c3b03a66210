// What every rule of the companion engine reads of its context: units by
// id, tactic rows, the two lookups (an unset lookup answers like an empty
// list), the owner's and the companion's cells and the settings that depend
// on whether the owner walks.
#pragma once

#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/measures.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::ai::engine {

// The owner is near below this cell distance, far from the second on.
inline constexpr std::int32_t kOwnerNear = 4;
inline constexpr std::int32_t kOwnerFar = 21;

[[nodiscard]] const ActorView* find_actor(const AiContext& context, std::uint32_t id);
[[nodiscard]] const Tactic& resolve(const AiContext& context, std::uint32_t class_id);
[[nodiscard]] FriendClass friend_class(const AiContext& context, std::uint32_t id);
[[nodiscard]] std::uint32_t skill_range(const AiContext& context, std::uint16_t skill);

// The owner, the party and friends (1, 2, 13); close friends (1, 2).
[[nodiscard]] bool is_friendly(FriendClass friend_class);
[[nodiscard]] bool is_close_friend(FriendClass friend_class);

// What a unit attacking `target` attacks (see `Candidate::relation`).
[[nodiscard]] std::int32_t relation(const AiContext& context, std::optional<std::uint32_t> target);

[[nodiscard]] Cell cell_of(const ActorView& actor);
[[nodiscard]] Cell companion_cell(const AiContext& context);
[[nodiscard]] std::optional<Cell> owner_cell(const AiContext& context);

[[nodiscard]] bool owner_moving(const AiContext& context);
[[nodiscard]] std::int32_t move_bounds(const AiContext& context);
[[nodiscard]] std::int32_t aggro_distance(const AiContext& context);

[[nodiscard]] std::int32_t hp_percent(const AiContext& context);
[[nodiscard]] std::int32_t sp_percent(const AiContext& context);
// HP and SP above the aggression thresholds and not standing by.
[[nodiscard]] bool aggressive(const CompanionAi& engine, const AiContext& context);

[[nodiscard]] AiIntent move_intent(Cell cell);

}  // namespace kelvanor::ai::engine
