// Enemy choice: which units the companion may fight and which one it picks.
#include <kelvanor/ai/companion_ai.hpp>

#include "engine_support.hpp"

namespace kelvanor::ai {

namespace {

using engine::cell_of;
using engine::find_actor;
using engine::friend_class;
using engine::is_friendly;
using engine::relation;
using engine::resolve;

// A unit's given-up mark lasts this long.
constexpr std::uint32_t kUnreachableMs = 30000;

std::int32_t target_activity(std::uint8_t motion) {
  if (motion == 2) return 3;
  return motion == 1 ? 1 : 0;
}

// Whether a unit's chase setting keeps the companion from walking after
// it: only what is already within attack range is taken then.
bool reach_limited(const AiContext& context, const Tactic& row) {
  if (row.chase == ChaseTactic::Always) return false;
  return row.chase == ChaseTactic::Never || context.do_not_chase;
}

// Snipe classes rank like the attack classes.
std::int32_t target_priority(std::int32_t class_, bool active) {
  if (class_ >= 10 && class_ <= 12) class_ -= 8;
  switch (class_) {
    case 2:
      return 1;
    case 3:
      return active ? 4 : 2;
    case 4:
      return active ? 5 : 3;
    case 7:
    case 8:
    case 9:
      return active ? class_ : 0;
    case 13:
      return active ? 7 : 1;
    case 15:
      return active ? 15 : 14;
    default:
      return 0;
  }
}

std::int32_t distance_to_unit(const AiContext& context, std::uint32_t id) {
  const auto* unit = find_actor(context, id);
  return unit != nullptr ? cell_distance(engine::companion_cell(context), cell_of(*unit)) : 0;
}

}  // namespace

std::vector<Candidate> CompanionAi::enemy_list(const AiContext& context, bool patrol,
                                               std::int32_t mode) const {
  std::vector<Candidate> out;
  std::optional<Cell> centre =
      patrol ? engine::companion_cell(context) : engine::owner_cell(context);
  if (!centre) return out;
  const auto aggro_dist = engine::aggro_distance(context);
  const auto bounds = engine::move_bounds(context);
  const bool sp_full = context.max_sp != 0 && engine::sp_percent(context) == 100;
  const auto companion = engine::companion_cell(context);

  for (const auto& actor : context.actors) {
    const bool rival_player = context.pvp_mode && actor.player != 0 &&
                              actor.id != context.owner_id && actor.id != context.companion_id &&
                              !is_friendly(friend_class(context, actor.id));
    if (actor.hostile == 0 && !rival_player) continue;
    if (actor.id == context.companion_id || actor.motion == 7) continue;

    Candidate candidate;
    candidate.id = actor.id;
    candidate.activity = target_activity(actor.motion);
    const bool attacking = actor.motion == 2;
    const bool held_back = actor.motion == 1 && context.do_not_attack_moving;

    const PvpTactic* player_row = nullptr;
    if (context.pvp_mode && actor.player != 0) {
      player_row = context.pvp_tactic(friend_class(context, actor.id));
    }
    const Tactic& row = resolve(context, actor.class_);
    candidate.class_ = to_number(player_row != nullptr ? player_row->basic : row.basic);
    candidate.cast = to_number(player_row != nullptr ? player_row->cast : row.cast);
    if (candidate.class_ == to_number(BasicTactic::TankMob)) {
      candidate.class_ = aggro_count(context) > static_cast<float>(context.auto_mob_count) ? 3 : -1;
    }
    candidate.relation = relation(context, actor.target);

    const auto class_ = candidate.class_;
    const bool may_attack = (class_ >= 1 && class_ <= 4) || class_ >= 10;
    const bool last_full_sp = class_ != 14 || sp_full || !context.attack_last_full_sp;
    const bool aggressive = mode == 1 && !held_back && may_attack && last_full_sp;
    const bool defending = class_ >= 1 && (mode == 0 || mode == 1) && candidate.relation > 0 &&
                           (attacking || candidate.cast == 1);
    const bool tank = mode == -1 && class_ == -1 && candidate.relation != 1;
    if (!aggressive && !defending && !tank) continue;
    if (!is_not_ks(context, actor.id)) continue;

    const auto cell = cell_of(actor);
    if (reach_limited(context, row) &&
        cell_distance(cell, companion) > static_cast<std::int64_t>(context.attack_range)) {
      continue;
    }
    if (mode == 0 || candidate.relation > 0) {
      if (square_distance(*centre, cell) > bounds) continue;
    } else if (cell_distance(*centre, cell) > aggro_dist) {
      continue;
    }
    out.push_back(candidate);
  }
  return out;
}

std::vector<Candidate> CompanionAi::friend_targets(const AiContext& context) const {
  std::vector<Candidate> out;
  for (const auto& fighter : context.actors) {
    if (fighter.id != context.owner_id &&
        !engine::is_close_friend(friend_class(context, fighter.id))) {
      continue;
    }
    if (fighter.motion != 2 || !fighter.target) continue;
    const auto* monster = find_actor(context, *fighter.target);
    if (monster == nullptr || monster->hostile == 0) continue;
    const Tactic& row = resolve(context, monster->class_);
    const auto basic = to_number(row.basic);
    if (basic < 2) continue;
    Candidate candidate;
    candidate.id = monster->id;
    candidate.activity = monster->motion == 7 ? -1 : target_activity(monster->motion);
    candidate.relation = relation(context, monster->target);
    candidate.class_ = basic;
    candidate.cast = to_number(row.cast);
    out.push_back(candidate);
  }
  return out;
}

std::uint32_t CompanionAi::select_enemy(const AiContext& context,
                                        const std::vector<Candidate>& candidates, std::int32_t mode,
                                        std::uint32_t current) const {
  std::int32_t best_priority = -1;
  std::int64_t best_distance = 100;
  if (mode == 1) {
    const auto* unit = find_actor(context, current);
    const Tactic& row = resolve(context, unit != nullptr ? unit->class_ : 0);
    bool active = false;
    if (unit != nullptr) {
      const auto t = unit->target.value_or(0);
      active = t == context.owner_id || t == context.companion_id ||
               is_friendly(friend_class(context, t));
    }
    const auto distance = distance_to_unit(context, current);
    if (distance < 3) return 0;
    best_priority = target_priority(to_number(row.basic), active);
    best_distance = std::int64_t{distance} - 3;
  }

  std::uint32_t best_id = 0;
  bool best_marked = true;
  for (const auto& candidate : candidates) {
    const bool marked = recently_unreachable(candidate.id);
    if (marked && !best_marked) continue;
    const bool active = candidate.relation > 0 && (candidate.activity == 3 || candidate.cast == 1);
    const auto priority = target_priority(candidate.class_, active);
    const auto distance = distance_to_unit(context, candidate.id);
    if (priority > best_priority || (priority == best_priority && distance < best_distance)) {
      best_id = candidate.id;
      best_priority = priority;
      best_distance = distance;
      best_marked = marked;
    }
  }
  return best_id;
}

bool CompanionAi::is_not_ks(const AiContext& context, std::uint32_t id) const {
  const auto* monster = find_actor(context, id);
  if (monster == nullptr || monster->player != 0) return true;
  const Tactic& row = resolve(context, monster->class_);
  if (monster->motion == 1 && (row.ks == KsTactic::Polite || context.do_not_attack_moving)) {
    return false;
  }
  const auto t = monster->target.value_or(0);
  if (t == context.owner_id) return true;
  if (row.ks == KsTactic::Always || engine::is_close_friend(friend_class(context, t))) return true;
  if (t == context.companion_id) return true;
  if (t != 0) {
    if (const auto* victim = find_actor(context, t); victim != nullptr && victim->player != 0) {
      return false;
    }
  }
  for (const auto& player : context.actors) {
    if (player.player == 0 || player.id == context.owner_id || player.id == context.companion_id) {
      continue;
    }
    if (player.target.value_or(0) == id && !is_friendly(friend_class(context, player.id))) {
      return false;
    }
  }
  return true;
}

float CompanionAi::aggro_count(const AiContext& context) const {
  const auto owner = engine::owner_cell(context);
  if (!owner) return 0.0F;
  const auto bounds = engine::move_bounds(context);
  float sum = 0.0F;
  for (const auto& actor : context.actors) {
    if (actor.hostile == 0) continue;
    const auto r = relation(context, actor.target);
    if (r != 1 && r != 2) continue;
    if (square_distance(*owner, cell_of(actor)) > bounds) continue;
    sum += resolve(context, actor.class_).weight;
  }
  return sum;
}

std::uint32_t CompanionAi::tank_count(const AiContext& context) const {
  std::uint32_t count = 0;
  for (const auto& actor : context.actors) {
    if (actor.hostile != 0 && resolve(context, actor.class_).basic == BasicTactic::Tank &&
        actor.target.value_or(0) == context.companion_id) {
      ++count;
    }
  }
  return count;
}

std::uint32_t CompanionAi::command_target(const AiContext& context) const {
  if (const auto id = select_enemy(context, friend_targets(context), 0); id != 0) return id;
  const std::int32_t mode = engine::aggressive(*this, context) ? 1 : 0;
  return select_enemy(context, enemy_list(context, patrolling, mode), 0);
}

void CompanionAi::mark_unreachable(std::uint32_t id) {
  std::erase_if(unreachable,
                [&](const auto& entry) { return clock - entry.second >= kUnreachableMs; });
  unreachable.insert_or_assign(id, clock);
}

bool CompanionAi::recently_unreachable(std::uint32_t id) const {
  const auto found = unreachable.find(id);
  return found != unreachable.end() && clock - found->second < kUnreachableMs;
}

}  // namespace kelvanor::ai
