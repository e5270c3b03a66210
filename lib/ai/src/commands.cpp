// The owner's commands: taking them from the slots, queueing them and
// carrying them out.
#include <kelvanor/ai/companion_ai.hpp>

#include "engine_support.hpp"

#include <utility>

namespace kelvanor::ai {

namespace {

// A long walk goes by halves: beyond this step sum the companion aims at
// the midpoint first.
constexpr std::int64_t kLongWalk = 16;
constexpr std::uint32_t kFollowSpacingMs = 500;

}  // namespace

CompanionAi CompanionAi::new_(std::uint8_t kind) {
  CompanionAi engine;
  engine.kind_ = kind;
  return engine;
}

void CompanionAi::on_map_change() {
  patrolling = false;
  patrol_throttle = false;
  unreachable.clear();
  if (state == AiState::Patrol) state = AiState::Idle;
}

bool CompanionAi::follow_allowed() const {
  return !follow_throttle || clock - follow_time >= kFollowSpacingMs;
}

void CompanionAi::follow_owner(std::vector<AiIntent>& intents) {
  if (!follow_allowed()) return;
  follow_throttle = true;
  follow_time = clock;
  intents.push_back(AiIntent{.kind = AiIntent::MoveToOwner});
}

void CompanionAi::take_commands(const AiContext& context, std::vector<AiIntent>& intents) {
  auto immediate = std::exchange(command_slot, std::nullopt);
  auto reserved = std::exchange(reserved_slot, std::nullopt);
  if (immediate) {
    // An immediate order replaces every plan, including one reserved in
    // the same step.
    queue.clear();
    process_command(*immediate, context, intents);
    return;
  }
  if (reserved && queue.size() < kQueueLimit) queue.push_back(std::move(*reserved));
}

void CompanionAi::process_command(const OwnerCommand& command, const AiContext& context,
                                  std::vector<AiIntent>& intents) {
  namespace oc = owner_command;
  standby = false;
  const auto companion = engine::companion_cell(context);
  const bool moving = context.companion_motion == 1;

  if (const auto* patrol = std::get_if<oc::Patrol>(&command)) {
    const Cell cell{patrol->x, patrol->y};
    patrolling = true;
    patrol_a = return_point = companion;
    patrol_b = dest = cell;
    target = 0;
    cmd_skill = 0;
    emit_move(cell, companion, intents);
    state = AiState::Patrol;
    return;
  }
  patrolling = false;

  if (const auto* move = std::get_if<oc::Move>(&command)) {
    const Cell cell{move->x, move->y};
    if (cell == dest && moving) return;
    Cell aim = cell;
    if (step_sum(companion, cell) >= kLongWalk) {
      // The same order waits at the front: the Idle state takes it again
      // once the companion stands on the midpoint.
      queue.push_front(command);
      aim = midpoint(cell, companion);
    }
    emit_move(aim, companion, intents);
    dest = aim;
    state = AiState::MoveTo;
    target = 0;
    cmd_skill = 0;
  } else if (std::holds_alternative<oc::Stop>(command)) {
    if (context.companion_motion != 0) intents.push_back(engine::move_intent(companion));
    state = AiState::Idle;
    target = 0;
    dest = {};
    cmd_skill = 0;
  } else if (const auto* attack = std::get_if<oc::Attack>(&command)) {
    cmd_skill = 0;
    target = attack->target;
    state = AiState::Chase;
  } else if (const auto* search = std::get_if<oc::MoveSearch>(&command)) {
    const Cell cell{search->x, search->y};
    if (!(cell == dest && moving)) emit_move(cell, companion, intents);
    dest = cell;
    target = 0;
    state = AiState::MoveSearch;
  } else if (std::holds_alternative<oc::Hold>(command)) {
    target = 0;
    dest = {};
    state = AiState::Hold;
  } else if (const auto* on_target = std::get_if<oc::SkillOnTarget>(&command)) {
    cmd_level = on_target->level;
    cmd_skill = on_target->skill_id;
    target = on_target->target;
    state = AiState::Chase;
  } else if (const auto* on_ground = std::get_if<oc::SkillOnGround>(&command)) {
    const Cell cell{on_ground->x, on_ground->y};
    emit_move(cell, companion, intents);
    dest = cell;
    cmd_skill = on_ground->skill_id;
    cmd_level = on_ground->level;
    state = AiState::MoveCast;
  } else if (std::holds_alternative<oc::Standby>(command)) {
    if (state == AiState::Standby) {
      state = AiState::Idle;
      standby = false;
    } else {
      if (const auto owner = engine::owner_cell(context)) {
        if (cell_distance(*owner, companion) < engine::kOwnerFar) follow_owner(intents);
        dest = *owner;
      }
      state = AiState::Standby;
      standby = true;
    }
    target = 0;
    cmd_skill = 0;
  }
}

}  // namespace kelvanor::ai
