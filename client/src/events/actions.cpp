#include "events/actions.hpp"

#include "events/combat_helpers.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/movement.hpp>
#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kelvanor::client_core::events::actions {

namespace {

namespace ev = game::event;
using game::EntityState;
using game::EntityType;
using models::enums::ActionType;

// An attack motion of m ms plays at m / 432 of its animation's speed; only
// a bow's motion may be longer than 864 ms.
constexpr float kMotionUnitMs = 432.0F;
constexpr std::int32_t kMotionLimitMs = 864;
constexpr std::uint8_t kBowWeapon = 11;
// The shortest attack state without an animation, and the pickup's without
// one.
constexpr float kShortestAttackSeconds = 0.5F;
constexpr float kPickupSeconds = 0.5F;
// The pickup motion of players and mercenaries: action group 3, first
// direction.
constexpr std::size_t kPickupAction = 24;
// How far a standing Star Gladiator's camera may be (sitting, it may look
// from the sky).
constexpr float kStarGladiatorCameraDistance = 1500.0F;

std::array<std::uint16_t, 2> cell_of(const game::Entity& unit) {
  const auto position = unit.movement.position();
  return {common::saturating_cast<std::uint16_t>(std::round(position.x)),
          common::saturating_cast<std::uint16_t>(std::round(position.y))};
}

// Seconds that action row `row` of `act` plays at `factor`: its frames at
// the row's frame delay of at least one 24 ms step (one step without a
// delay); none for a row without frames.
std::optional<float> action_seconds(const formats::act::ActFile& act, std::size_t row,
                                    float factor) {
  if (row >= act.actions.size() || act.actions[row].frames.empty()) return std::nullopt;
  float delay = 1.0F;
  if (row < act.intervals.size() && act.intervals[row] >= 1.0F) delay = act.intervals[row];
  const auto frames = static_cast<float>(act.actions[row].frames.size());
  return frames * delay * formats::act::kFrameStepMs * factor / 1000.0F;
}

const formats::act::ActFile* body_animation(const App& app, std::uint32_t id) {
  const auto& sprites = app.game.game_state.sprites.unit_sprites;
  const auto found = sprites.find(id);
  if (found == sprites.end() || !found->second) return nullptr;
  return &found->second->body_animation;
}

bool is_attack(ActionType action) {
  switch (action) {
    case ActionType::Attack:
    case ActionType::AttackNomotion:
    case ActionType::AttackRepeat:
    case ActionType::AttackMultiple:
    case ActionType::AttackMultipleNomotion:
    case ActionType::AttackCritical:
      return true;
    default:
      return false;
  }
}

void attack(App& app, const ev::UnitActed& act, float now, float start) {
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  const ActionType action = act.action;
  const auto target_cell = app.attack_target_cell(act.target_gid);

  const std::uint32_t random = app.game.random.next();
  auto* attacker = units.get_mut(act.gid);
  if (attacker != nullptr) attacker->roll_attack_variant(random);

  const std::int32_t motion_ms = act.attack_mt;
  float factor = 1.0F;
  if (motion_ms > 0) {
    const bool bow = attacker != nullptr && attacker->weapon_type == kBowWeapon;
    const std::int32_t limited = bow ? motion_ms : std::min(motion_ms, kMotionLimitMs);
    factor = static_cast<float>(limited) / kMotionUnitMs;
  }
  const float motion_secs = static_cast<float>(motion_ms) / 1000.0F;

  std::optional<std::array<std::uint16_t, 2>> arrow_start;
  if (attacker != nullptr) {
    std::optional<float> animation_secs;
    if (const auto* animation = body_animation(app, act.gid)) {
      const auto group = attacker->resolved_attack_action_index(*animation);
      const std::size_t row = group * 8 + (attacker->body_direction & 7U);
      animation_secs = action_seconds(*animation, row, factor);
    }
    const auto own_cell = cell_of(*attacker);
    if (target_cell) {
      if (const auto direction = game::movement::direction_from_positions(
              own_cell[0], own_cell[1], (*target_cell)[0], (*target_cell)[1])) {
        attacker->set_body_direction(*direction);
      }
    }
    const float duration = animation_secs ? *animation_secs
                                          : std::max(motion_secs - std::max(now - start, 0.0F),
                                                     kShortestAttackSeconds);
    if (attacker->state != EntityState::Dead) {
      attacker->enter_state(EntityState::Attacking);
      attacker->state_timer = duration;
      // The client core plays the attack at this speed for this long.
      attacker->core_value = factor;
      attacker->action_length = duration;
    }
    attacker->current_target = act.target_gid;
    if (attacker->weapon_type == kBowWeapon) arrow_start = own_cell;
  }
  if (units.player_id() == act.gid) app.send_queued_move();

  const bool multiple =
      action == ActionType::AttackMultiple || action == ActionType::AttackMultipleNomotion;
  // No swing is split into more hits than may wait on one unit.
  const std::uint16_t hits = multiple && act.count >= 2
                                 ? static_cast<std::uint16_t>(std::min<std::size_t>(
                                       act.count, game::scheduled_hit::ScheduledHitQueue::kMaxHits))
                                 : 1;
  if (arrow_start && target_cell) {
    app.spawn_arrow_projectile((*arrow_start)[0], (*arrow_start)[1], (*target_cell)[0],
                               (*target_cell)[1], motion_ms, hits);
  }

  game::scheduled_hit::Swing swing;
  swing.damage = act.damage;
  swing.second_damage =
      attacker != nullptr && attacker->type == EntityType::Player ? act.left_damage : 0;
  swing.target = act.target_gid;
  swing.damage_motion = static_cast<float>(act.attacked_mt) / 1000.0F;
  swing.first_hit_time = start + std::max(motion_secs, 0.0F);
  swing.hit_count = hits;
  swing.no_total =
      action == ActionType::AttackNomotion || action == ActionType::AttackMultipleNomotion;
  swing.critical = action == ActionType::AttackCritical;

  game::scheduled_hit::ScheduledHitQueue* queue = nullptr;
  if (auto* target = units.get_mut(act.target_gid)) {
    queue = &target->pending_hits;
  } else if (state.world.skill_units.contains(act.target_gid)) {
    queue = &state.world.scheduled_hits[act.target_gid];
  }
  if (queue == nullptr) return;
  for (auto hit : swing.schedule()) {
    hit.attacker = act.gid;
    if (!events::combat_helpers::queue_hit(app, *queue, hit)) break;
  }
}

void pick_up(App& app, std::uint32_t id) {
  auto* unit = app.game.game_state.world.entities.get_mut(id);
  if (unit == nullptr || unit->state == EntityState::Dead) return;
  unit->enter_state(EntityState::Pickup);
  std::optional<float> length;
  if (unit->type == EntityType::Player || unit->type == EntityType::Mercenary) {
    if (const auto* animation = body_animation(app, id)) {
      length = action_seconds(*animation, kPickupAction, 1.0F);
    }
  }
  unit->state_timer = length.value_or(kPickupSeconds);
}

void sit(App& app, std::uint32_t id) {
  auto* unit = app.game.game_state.world.entities.get_mut(id);
  if (unit == nullptr) return;
  unit->change_state(EntityState::Sitting);
  unit->state_timer = 0;
}

void stand(App& app, std::uint32_t id) {
  auto& state = app.game.game_state;
  auto* unit = state.world.entities.get_mut(id);
  if (unit == nullptr) return;
  unit->change_state(EntityState::Standing);
  unit->state_timer = 0;
  if (state.world.entities.player_id() != id) return;
  state.doridori.clear();
  const auto job = models::enums::JobName::try_from_value(unit->class_);
  if (!job || *job != models::enums::JobName::StarGladiator || !app.view.renderer) return;
  // The goal too, or the camera would ease back out.
  auto& camera = app.view.renderer->camera();
  camera.distance = std::min(camera.distance, kStarGladiatorCameraDistance);
  camera.goal_distance = std::min(camera.goal_distance, kStarGladiatorCameraDistance);
}

void lucky_dodge(App& app, std::uint32_t target) {
  auto& state = app.game.game_state;
  const auto* unit = state.world.entities.get(target);
  game::damage_number::DamageNumber number;
  number.target = target;
  number.amount = 0;
  number.kind = game::damage_number::kLucky;
  number.angle = unit != nullptr ? unit->facing_angle : 0.0F;
  state.damage_numbers.add(number);
}

}  // namespace

void on_unit_acted(App& app, EventLoop& /*loop*/, const ev::UnitActed& p) {
  const std::uint32_t now_ms = app.now_ms();
  const float now = app.now_s();
  auto& clock = app.game.game_state.session.server_clock;
  clock.correct(p.start_time, now_ms);
  // Never in the future, even right after the estimate moved forward.
  const float start = std::min(clock.start_time(p.start_time, now_ms), now);

  if (is_attack(p.action)) {
    attack(app, p, now, start);
    return;
  }
  switch (p.action) {
    case ActionType::Itempickup:
      pick_up(app, p.gid);
      break;
    case ActionType::Sit:
      sit(app, p.gid);
      break;
    case ActionType::Stand:
      stand(app, p.gid);
      break;
    case ActionType::AttackLucky:
      lucky_dodge(app, p.target_gid);
      break;
    default:  // splash, skill and the later kinds show nothing here
      break;
  }
}

}  // namespace kelvanor::client_core::events::actions
