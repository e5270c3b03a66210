// Hits the server announced ahead of time land at their moment: damage
// numbers, hit effects, hit sounds and the hurt reaction; skill motions
// replay on their casters when due.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <optional>
#include <vector>

namespace kelvanor::client_core {

namespace game_updates {

bool is_travelling_effect(models::enums::EffectId id) {
  static const std::bitset<models::enums::EffectId::kCount> travelling = [] {
    std::bitset<models::enums::EffectId::kCount> set;
    for (const auto name : travelling_effect_names()) {
      if (const auto found = models::enums::EffectId::try_from_string(name)) {
        set.set(found->index());
      }
    }
    return set;
  }();
  return travelling.test(id.index());
}

}  // namespace game_updates

namespace {

using game::EntityState;
using game::EntityType;
using game::scheduled_hit::ScheduledHit;

auto& timed_hits_log() {
  static const auto logger = common::logger("kelvanor_client_core::timed_hits");
  return logger;
}

// Damage values that mark a hit whose number is never shown.
constexpr std::int32_t kHiddenDamage = -30000;
constexpr std::int32_t kHiddenDamageAlt = -29999;
// Statuses under which a blocked hit on the player shows the guard effect.
constexpr std::uint16_t kParrying = 104;
constexpr std::uint16_t kKyrie = 19;
// Hurt motions: the action of monster-like units and the one of others.
constexpr std::size_t kMonsterHurtAction = 24;
constexpr std::size_t kPlayerHurtAction = 48;
// A replayed skill motion lasts this long.
constexpr float kReplaySeconds = 0.3F;

// A hit that spins its target: a quarter turn and two directions.
void turn_quarter(game::Entity& unit) {
  unit.facing_angle += 90.0F;
  if (unit.facing_angle > 360.0F) unit.facing_angle -= 360.0F;
  unit.body_direction = static_cast<std::uint8_t>((unit.body_direction + 2) & 7);
}

// Seconds of the unit's hurt motion in its sprite, when it has one.
std::optional<float> hurt_length(const App& app, std::uint32_t id, const game::Entity& unit) {
  const auto& sprites = app.game.game_state.sprites.unit_sprites;
  const auto sprite = sprites.find(id);
  if (sprite == sprites.end() || !sprite->second) return std::nullopt;
  const bool monster_like = unit.type == EntityType::Npc || unit.type == EntityType::Monster ||
                            unit.type == EntityType::Homunculus;
  const std::size_t action = monster_like ? kMonsterHurtAction : kPlayerHurtAction;
  const auto& act = sprite->second->body_animation;
  if (action >= act.actions.size() || act.actions[action].frames.empty()) return std::nullopt;
  const float factor = action < act.intervals.size() ? act.intervals[action] : 1.0F;
  const auto frames = static_cast<float>(act.actions[action].frames.size());
  return frames * 24.0F * std::max(factor, 1.0F) / 1000.0F;
}

// One due hit on `target`. Hits of units show the hurt reaction and their
// sound only when someone else struck; hits of ground skill units never
// hurt and always sound.
void process_hit(App& app, std::uint32_t target, const ScheduledHit& hit, bool unit_hit) {
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  const auto player = units.player_id();
  const auto* attacker = hit.attacker != 0 ? units.get(hit.attacker) : nullptr;

  const std::int32_t shown =
      hit.form == game::scheduled_hit::kFormWithTotal ? hit.total : hit.damage;
  const bool concerns_player = player && (*player == target || *player == hit.attacker);
  if (hit.damage != kHiddenDamage && hit.damage != kHiddenDamageAlt &&
      (app.screens.config.display.show_other_damage || concerns_player) &&
      (shown != 0 || state.prefs.miss_text)) {
    const bool guarded =
        shown == 0 && player && *player == target && attacker != nullptr &&
        attacker->type == EntityType::Monster &&
        (state.character.has_status(kParrying) || state.character.has_status(kKyrie));
    if (guarded) {
      app.world.effect_queue.spawn_on(models::enums::EffectId::Guard, target);
    } else {
      const std::uint32_t anchor = shown != 0 || hit.attacker == 0 ? target : hit.attacker;
      const auto* hit_unit = units.get(target);
      state.damage_numbers.emit(anchor, hit_unit != nullptr ? hit_unit->facing_angle : 0.0F, hit,
                                hit_unit != nullptr && hit_unit->type == EntityType::Player,
                                attacker != nullptr && attacker->type == EntityType::Player);
    }
  }

  app.spawn_hit_effect(target, hit);
  if (hit.damage < 1) return;
  if (!unit_hit || hit.attacker != target) {
    app.queue_hit_sound(target, hit.attacker, hit.skill != effects::skill_effects::kPlainAttack);
  }
  if (!unit_hit || hit.form == game::scheduled_hit::kFormNoTotal) return;
  auto* unit = units.get_mut(target);
  if (unit == nullptr) return;
  // The quarter turn of a spinning skill comes with its hit effect, once per
  // hit: turning here as well would make it a half turn.
  unit->enter_hurt(hit.damage_motion, hurt_length(app, target, *unit));
}

}  // namespace

void App::process_scheduled_hits() {
  const float now = now_s();
  auto& state = game.game_state;
  std::vector<std::uint32_t> ids;
  ids.reserve(state.world.entities.iter().size());
  for (const auto& unit : state.world.entities.iter()) ids.push_back(unit.id);
  for (const std::uint32_t id : ids) {
    auto* unit = state.world.entities.get_mut(id);
    if (unit == nullptr) continue;
    for (const auto& hit : unit->pending_hits.drain_ready(now)) process_hit(*this, id, hit, true);
  }

  auto& queues = state.world.scheduled_hits;
  std::vector<std::uint32_t> targets;
  targets.reserve(queues.size());
  for (const auto& [target, queue] : queues) targets.push_back(target);
  for (const std::uint32_t target : targets) {
    const auto queue = queues.find(target);
    if (queue == queues.end()) continue;
    for (const auto& hit : queue->second.drain_ready(now)) process_hit(*this, target, hit, false);
  }
  std::erase_if(queues, [](const auto& entry) { return entry.second.empty(); });
}

void App::fire_caster_replays() {
  const float now = now_s();
  for (auto& unit : game.game_state.world.entities.iter()) {
    const auto id = unit.id;
    auto& replays = unit.skill_repeats;
    if (replays.empty()) continue;
    std::optional<game::SkillEnum> last;
    std::size_t drained = 0;
    std::erase_if(replays, [&](const game::SkillRepeat& replay) {
      if (replay.due > now) return false;
      last = replay.skill;
      ++drained;
      return true;
    });
    if (!last || last->id() == effects::skill_effects::kPlainAttack) continue;
    timed_hits_log()->info(
        "Caster replay fired for entity {}: state={}, drained {} replays, {} remaining", id,
        game::to_string(unit.state), drained, replays.size());
    if (unit.state == EntityState::Dead) continue;
    unit.enter_state(EntityState::SkillExec);
    unit.state_timer = kReplaySeconds;
    unit.skill_in_use = *last;
    unit.action_length = kReplaySeconds;
  }
}

void App::spawn_hit_effect(std::uint32_t target, const ScheduledHit& hit) {
  if (hit.damage <= 0) return;
  auto& state = game.game_state;
  auto& units = state.world.entities;
  std::optional<models::enums::SkillEnum> skill;
  if (hit.skill != effects::skill_effects::kPlainAttack) {
    const auto found = models::enums::SkillEnum::try_from_value(hit.skill);
    if (!found) {
      timed_hits_log()->debug("No hit effect for skill {}: no such skill", hit.skill);
      return;
    }
    skill = *found;
  }
  const auto* attacker = units.get(hit.attacker);
  // The hit rules compare the job's place in the enumeration: its class
  // value's low byte would put the transcendent classes among the Taekwon
  // line.
  std::uint8_t job = 0;
  if (attacker != nullptr) {
    if (const auto name = models::enums::JobName::try_from_value(attacker->class_)) {
      job = static_cast<std::uint8_t>(name->index());
    }
  }

  const auto skill_unit = state.world.skill_units.find(target);
  const bool is_skill_unit = skill_unit != state.world.skill_units.end();
  const auto point = [](const formats::Vec3& v) { return effects::WorldPoint{v.x, v.y, v.z}; };
  std::optional<effects::WorldPoint> target_at;
  if (const auto at = entity_world_pos(target)) {
    target_at = point(*at);
  } else if (is_skill_unit) {
    target_at = skill_unit->second.position;
  }
  std::optional<effects::WorldPoint> attacker_at;
  if (const auto at = entity_world_pos(hit.attacker)) attacker_at = point(*at);

  const bool self_hit = hit.attacker == target;
  const auto effects =
      effects::skill_effects::derive_hit_effect(skill, hit.critical, job, self_hit, hit.index);
  if (effects.spins_target) {
    if (auto* unit = units.get_mut(target)) turn_quarter(*unit);
  }
  auto& queue = world.effect_queue;
  for (const auto id : effects.iter()) {
    if (!self_hit && target_at && attacker_at && game_updates::is_travelling_effect(id)) {
      queue.spawn_trail(id, *attacker_at, *target_at);
    } else if (is_skill_unit) {
      queue.spawn_at(id, skill_unit->second.position);
    } else {
      queue.spawn_on(id, target);
    }
  }
}

}  // namespace kelvanor::client_core
