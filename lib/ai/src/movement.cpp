// Where the companion walks on its own: the patrol, the idle stroll around
// the owner and the side steps of a fight.
#include <kelvanor/ai/companion_ai.hpp>

#include "engine_support.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::ai {

namespace {

// No move is sent further than this (cell distance from the companion).
constexpr std::int32_t kMoveReach = 24;
constexpr std::int64_t kPatrolLeg = 16;
constexpr std::uint32_t kPatrolSpacingMs = 500;
constexpr std::uint32_t kIdleWalkSpacingMs = 2000;
constexpr std::int32_t kIdleWalkStride = 3;
// The dance only runs while target and owner are this close (square
// distance).
constexpr std::int64_t kDanceOwnerReach = 12;

// The eight directions of the idle stroll, one per 2 s of engine time.
constexpr std::array<Cell, 8> kIdleWalkDirections{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

}  // namespace

void CompanionAi::emit_move(Cell dest, Cell from, std::vector<AiIntent>& intents) {
  if (cell_distance(dest, from) <= kMoveReach) intents.push_back(engine::move_intent(dest));
}

void CompanionAi::on_patrol_cmd(const AiContext& context, std::vector<AiIntent>& intents) {
  if (const auto id = command_target(context); id != 0) {
    target = id;
    state = AiState::Chase;
  }
  const auto companion = engine::companion_cell(context);
  if (companion == dest) {
    dest = std::exchange(return_point, companion);
    emit_move(dest, companion, intents);
    return;
  }
  if (context.companion_motion == 1) return;
  if (patrol_throttle && clock - patrol_time < kPatrolSpacingMs) return;
  patrol_throttle = true;
  patrol_time = clock;
  Cell aim = dest;
  while (step_sum(companion, aim) >= kPatrolLeg) aim = midpoint(aim, companion);
  emit_move(aim, companion, intents);
}

void CompanionAi::idle_walk(const AiContext& context, std::vector<AiIntent>& intents) {
  if (context.use_idle_walk == 0) return;
  if (engine::hp_percent(context) <= context.aggro_hp) return;
  if (engine::sp_percent(context) <= std::max(context.aggro_sp, context.idle_walk_sp)) return;
  if (context.companion_motion != 0) return;
  if (clock - last_idle_walk < kIdleWalkSpacingMs) return;
  const auto owner = engine::owner_cell(context);
  if (!owner) return;
  const auto direction = kIdleWalkDirections[(clock / kIdleWalkSpacingMs) % 8];
  const Cell offset{direction.x * kIdleWalkStride, direction.y * kIdleWalkStride};
  last_idle_walk = clock;
  if (cell_distance(offset, Cell{}) >= engine::move_bounds(context)) return;
  emit_move({owner->x + offset.x, owner->y + offset.y}, engine::companion_cell(context), intents);
}

void CompanionAi::dance_step(const AiContext& context, std::vector<AiIntent>& intents) {
  if (!context.use_dance_attack) return;
  if (std::int64_t{context.sp} < context.dance_min_sp) return;
  const auto family = homunculus_family(context.companion_type);
  if (!family || (*family != 0 && *family != 3)) return;
  if (!context.do_not_chase) return;
  const auto* unit = engine::find_actor(context, target);
  const auto owner = engine::owner_cell(context);
  if (unit == nullptr || !owner) return;
  const auto target_cell = engine::cell_of(*unit);
  if (square_distance(target_cell, *owner) > kDanceOwnerReach) return;
  dance_side = !dance_side;
  const auto companion = engine::companion_cell(context);
  const auto next =
      dance_side ? adjust_cw(companion, target_cell) : adjust_ccw(companion, target_cell);
  // Side steps stay near the owner rather than near the companion.
  if (cell_distance(*owner, next) < engine::move_bounds(context)) {
    intents.push_back(engine::move_intent(next));
  }
}

}  // namespace kelvanor::ai
