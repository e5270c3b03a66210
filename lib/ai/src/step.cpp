// The engine's step loop and the rule of each state.
#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/skill_table.hpp>

#include "engine_support.hpp"

#include <limits>

namespace kelvanor::ai {

namespace {

using engine::cell_of;
using engine::companion_cell;
using engine::find_actor;
using engine::kOwnerFar;
using engine::kOwnerNear;
using engine::owner_cell;

constexpr std::uint32_t kStepMs = 140;
constexpr int kMaxStepsPerTick = 4;
// The largest float below 2^32: anything above it converts to the maximum.
constexpr float kLargestElapsedMs = 4294967040.0F;
constexpr std::uint32_t kSkillConfirmMs = 1500;
constexpr std::uint8_t kSkillRetries = 2;
constexpr std::int32_t kLostDistance = 20;
constexpr std::uint32_t kChaseStepsBeforeGivingUp = 8;
constexpr std::int32_t kStandbyReach = 3;
constexpr std::uint32_t kTankCheckMs = 1500;
constexpr std::int32_t kAvoidStride = 2;

std::uint32_t elapsed_ms(float seconds) {
  const float ms = seconds * 1000.0F;
  if (!(ms > 0.0F)) return 0;  // negative or NaN
  if (ms > kLargestElapsedMs) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(ms);
}

std::int32_t distance_to(const AiContext& context, const ActorView& unit) {
  return cell_distance(companion_cell(context), cell_of(unit));
}

bool within(std::int32_t distance, std::uint32_t range) {
  return std::int64_t{distance} <= std::int64_t{range};
}

// Whether a tactic row lets the companion walk after its target.
bool chase_allowed(const AiContext& context, const Tactic& row) {
  if (row.chase == ChaseTactic::Never) return false;
  return row.chase == ChaseTactic::Always || !context.do_not_chase;
}

}  // namespace

std::vector<AiIntent> CompanionAi::tick(float dt, const AiContext& context) {
  std::vector<AiIntent> intents;
  acc += elapsed_ms(dt);
  if (acc < kStepMs) return intents;
  for (int i = 0; i < kMaxStepsPerTick; ++i) {
    acc -= kStepMs;
    clock += kStepMs;
    step(context, intents);
    if (acc < kStepMs) break;
  }
  // A backlog beyond four steps is dropped rather than caught up later.
  if (acc >= kStepMs) acc = 0;
  return intents;
}

void CompanionAi::step(const AiContext& context, std::vector<AiIntent>& intents) {
  take_commands(context, intents);
  check_skill_success(context);
  if (do_auto_buffs(context, 3, intents)) return;
  switch (state) {
    case AiState::Idle:
      run_idle(context, intents);
      break;
    case AiState::Follow:
      run_follow(context, intents);
      break;
    case AiState::Chase:
      run_chase(context, intents);
      break;
    case AiState::Fight:
      run_fight(context, intents);
      break;
    case AiState::TankChase:
      run_tank_chase(context, intents);
      break;
    case AiState::TankHit:
      run_tank_hit(context, intents);
      break;
    case AiState::MoveTo:
      if (companion_cell(context) == dest) state = AiState::Idle;
      break;
    case AiState::MoveSearch:
      if (const auto id = command_target(context); id != 0) {
        target = id;
        state = AiState::Chase;
      } else if (companion_cell(context) == dest) {
        state = AiState::Idle;
      }
      break;
    case AiState::Patrol:
      on_patrol_cmd(context, intents);
      break;
    case AiState::Hold:
      run_hold(context, intents);
      break;
    case AiState::MoveCast:
      run_move_cast(context, intents);
      break;
    case AiState::Standby:
      run_standby(context, intents);
      break;
  }
}

void CompanionAi::check_skill_success(const AiContext& context) {
  if (!verify) return;
  if (context.sp < sp_at_cast || context.companion_motion == 3 || context.companion_motion == 6) {
    verify = false;
    retry = 0;
    return;
  }
  if (clock - cast_clock <= kSkillConfirmMs) return;
  verify = false;
  if (retry < kSkillRetries) {
    // Not seen going off: the skill may be chosen again at once.
    ++retry;
    cast_pending = false;
    skill_lockout = clock;
  }
}

void CompanionAi::drop_target() {
  state = AiState::Idle;
  target = 0;
  dest = {};
}

std::uint32_t CompanionAi::range(const AiContext& context) const {
  return cmd_skill != 0 ? engine::skill_range(context, cmd_skill) : context.attack_range;
}

void CompanionAi::run_idle(const AiContext& context, std::vector<AiIntent>& intents) {
  if (!queue.empty()) {
    const auto command = queue.front();
    queue.pop_front();
    process_command(command, context, intents);
    return;
  }
  target = 0;
  cmd_skill = 0;
  berserk = false;
  if (avoid_boss(context, intents)) return;

  if (clock >= skill_lockout) {
    if (auto_heal(context, intents) || guard_owner(context, intents) ||
        do_auto_buffs(context, 1, intents)) {
      return;
    }
  }

  const bool passive = context.owner_motion == 4
                           ? !(context.do_not_use_rest && !context.super_passive)
                           : context.super_passive;
  if (!passive) {
    if (const auto id = select_enemy(context, friend_targets(context), 0); id != 0) {
      target = id;
      state = AiState::Chase;
      return;
    }
    const bool aggressive = engine::aggressive(*this, context);
    if (const auto id =
            select_enemy(context, enemy_list(context, patrolling, aggressive ? 1 : 0), 0);
        id != 0) {
      target = id;
      state = AiState::Chase;
      return;
    }
    if (aggressive && std::int64_t{tank_count(context)} < context.tank_monster_limit) {
      if (const auto id = select_enemy(context, enemy_list(context, patrolling, -1), 0); id != 0) {
        target = id;
        state = AiState::TankChase;
        return;
      }
    }
  }

  if (patrolling) {
    dest = patrol_b;
    return_point = patrol_a;
    state = AiState::Patrol;
    on_patrol_cmd(context, intents);
    return;
  }
  const auto owner = owner_cell(context);
  if (owner && cell_distance(*owner, companion_cell(context)) < kOwnerNear) {
    idle_walk(context, intents);
  } else {
    state = AiState::Follow;
  }
}

bool CompanionAi::avoid_boss(const AiContext& context, std::vector<AiIntent>& intents) {
  if (!context.use_avoid) return false;
  const auto companion = companion_cell(context);
  const auto reach = engine::aggro_distance(context);
  const ActorView* boss = nullptr;
  for (const auto& actor : context.actors) {
    if (actor.hostile != 0 && is_avoided_boss(actor.class_) &&
        cell_distance(cell_of(actor), companion) <= reach) {
      boss = &actor;
      break;
    }
  }
  const auto owner = owner_cell(context);
  if (boss == nullptr || !owner) return false;
  // Away from the boss and towards the owner, two cells per axis.
  auto stride = [](std::int32_t self, std::int32_t boss_at, std::int32_t owner_at) {
    return kAvoidStride *
           sign(sign(std::int64_t{self} - boss_at) + sign(std::int64_t{owner_at} - self));
  };
  state = AiState::Idle;
  target = 0;
  intents.push_back(engine::move_intent({companion.x + stride(companion.x, boss->x, owner->x),
                                         companion.y + stride(companion.y, boss->y, owner->y)}));
  return true;
}

void CompanionAi::run_follow(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto owner = owner_cell(context);
  if (!owner) return;
  const auto distance = cell_distance(*owner, companion_cell(context));
  if (distance < kOwnerNear) {
    state = AiState::Idle;
    return;
  }
  if (context.companion_motion != 0 || distance >= kOwnerFar) return;
  follow_owner(intents);
}

void CompanionAi::run_chase(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto* unit = find_actor(context, target);
  if (unit == nullptr || distance_to(context, *unit) > kLostDistance ||
      !is_not_ks(context, target)) {
    drop_target();
    return;
  }
  if (context.companion_motion != 1) {
    if (chase_count <= kChaseStepsBeforeGivingUp) {
      ++chase_count;
    } else {
      mark_unreachable(target);
      chase_count = 0;
      drop_target();
      return;
    }
  }
  if (context.opportunistic_targeting && !context.super_passive && cmd_skill == 0) {
    const auto mode = engine::aggressive(*this, context) ? 1 : 0;
    const auto id = select_enemy(context, enemy_list(context, patrolling, mode), 1, target);
    if (id != 0) target = id;
  }
  unit = find_actor(context, target);
  if (unit == nullptr) return;
  if (within(distance_to(context, *unit), range(context))) {
    state = AiState::Fight;
    chase_count = 0;
    return;
  }
  if (!chase_allowed(context, engine::resolve(context, unit->class_))) return;
  const auto cell = cell_of(*unit);
  if (cell == dest) return;
  dest = cell;
  emit_move(dest, companion_cell(context), intents);
}

void CompanionAi::run_fight(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto* unit = find_actor(context, target);
  if (unit == nullptr || distance_to(context, *unit) > kLostDistance || unit->motion == 7) {
    state = AiState::Idle;  // the next idle step forgets the target
    return;
  }
  if (!within(distance_to(context, *unit), range(context))) {
    state = AiState::Chase;
    engaged = false;
    dest = cell_of(*unit);
    emit_move(dest, companion_cell(context), intents);
    return;
  }
  if (!engaged) {
    engaged = true;
    engage_pos = companion_cell(context);
  }
  if (context.use_berserk_mobbed > 0 &&
      aggro_count(context) > static_cast<float>(context.use_berserk_mobbed)) {
    berserk = true;
  }
  if (berserk && do_auto_buffs(context, 2, intents)) return;
  if (target != last_target) {
    uses_on_target = 0;
    retry = 0;
    last_target = target;
  }
  if (cmd_skill != 0) {
    intents.push_back(AiIntent{
        .kind = AiIntent::UseSkill, .level = cmd_level, .skill = cmd_skill, .target = target});
    cmd_skill = 0;
    if (target == context.companion_id || kind_ == kMercenary) drop_target();
    return;
  }
  if (context.use_attack_skill && clock >= skill_lockout && attack_skill(context, intents)) return;
  emit_attack(context.companion_id, context.attack_delay, intents);
  dance_step(context, intents);
}

void CompanionAi::run_tank_chase(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto* unit = find_actor(context, target);
  if (unit == nullptr || distance_to(context, *unit) > kLostDistance) {
    if (chase_count > kChaseStepsBeforeGivingUp) mark_unreachable(target);
    chase_count = 0;
    drop_target();
    return;
  }
  if (context.companion_motion == 1 || chase_count <= kChaseStepsBeforeGivingUp) {
    if (within(distance_to(context, *unit), range(context))) {
      chase_count = 0;
      if (!is_not_ks(context, target)) {
        drop_target();
        return;
      }
      state = AiState::TankHit;
      run_tank_hit(context, intents);
      return;
    }
    ++chase_count;
    if (chase_allowed(context, engine::resolve(context, unit->class_))) {
      dest = cell_of(*unit);
      emit_move(dest, companion_cell(context), intents);
    }
    return;
  }
  // Standing still for nine steps without reaching it.
  mark_unreachable(target);
  chase_count = 0;
  drop_target();
}

void CompanionAi::run_tank_hit(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto* unit = find_actor(context, target);
  if (unit == nullptr || unit->motion == 7 || distance_to(context, *unit) > kLostDistance) {
    drop_target();
    return;
  }
  if (unit->target.value_or(0) == context.companion_id) {
    state = AiState::Idle;  // drawn off
    return;
  }
  if (clock - tank_check < kTankCheckMs) return;
  tank_check = clock;
  if (!within(distance_to(context, *unit), range(context))) {
    state = AiState::TankChase;
  } else {
    emit_attack(context.companion_id, context.attack_delay, intents);
  }
}

void CompanionAi::run_hold(const AiContext& context, std::vector<AiIntent>& intents) {
  if (target == 0) {
    target = command_target(context);
    return;
  }
  const auto* unit = find_actor(context, target);
  if (unit == nullptr || !within(distance_to(context, *unit), context.attack_range)) {
    target = 0;
    return;
  }
  emit_attack(context.companion_id, context.attack_delay, intents);
}

void CompanionAi::run_move_cast(const AiContext& context, std::vector<AiIntent>& intents) {
  if (!within(cell_distance(companion_cell(context), dest),
              engine::skill_range(context, cmd_skill))) {
    return;  // still walking there
  }
  intents.push_back(AiIntent{.kind = AiIntent::UseSkillOnGround,
                             .level = cmd_level,
                             .skill = cmd_skill,
                             .x = static_cast<std::uint32_t>(dest.x),
                             .y = static_cast<std::uint32_t>(dest.y)});
  state = AiState::Idle;
  cmd_skill = 0;
}

void CompanionAi::run_standby(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto owner = owner_cell(context);
  if (!owner) return;
  const auto distance = cell_distance(*owner, companion_cell(context));
  if (distance < kOwnerNear) return;
  if (context.companion_motion == 1 && cell_distance(dest, *owner) <= kStandbyReach) return;
  if (distance < kOwnerFar) follow_owner(intents);
  dest = *owner;
}

}  // namespace kelvanor::ai
