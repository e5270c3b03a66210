#include "events/skill_damage.hpp"

#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/movement.hpp>
#include <kelvanor/game/skill_action.hpp>
#include <kelvanor/game/sound/tables.hpp>
#include <kelvanor/models/enums/action.hpp>

#include "core/cells.hpp"
#include "events/combat_helpers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace events::skill_damage {

namespace {

namespace ev = game::event;
using models::enums::ActionType;
using models::enums::EffectId;
using models::enums::SkillEnum;
using Point = std::array<float, 3>;
using Endpoints = std::pair<Point, Point>;

auto& skill_damage_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::skill_damage");
  return logger;
}

// A skill's motion never lasts less than this, however late its message.
constexpr float kShortestSkillMotion = 0.3F;
// Hits of one skill land this far apart, and so do a caster's replays.
constexpr float kHitSpacing = 0.2F;
// How long a falcon takes to reach its prey.
constexpr float kFalconDelay = 0.42F;
// Trails that run along the ground sit this much lower (world y grows
// downward) than the others.
constexpr float kGroundTrailLift = 10.0F;
// Weapon types that shoot arrows with the skills that show a shot.
constexpr std::uint8_t kBow = 11;
constexpr std::uint8_t kShotWeapons[] = {kBow, 13, 14};
constexpr std::uint8_t kShotMotion = 2;
constexpr std::uint8_t kPlainMotion = 0;

// Heal sizes.
constexpr std::int16_t kSmallHeal = 200;
constexpr std::int16_t kMediumHeal = 2000;
constexpr std::int16_t kLargeHeal = 4000;
constexpr game::damage_number::Rgb kFemaleAmountColour{0.33333334F, 0.69411767F, 1.0F};
constexpr game::damage_number::Rgb kRecoveryAmountColour{0.0F, 0.0F, 1.0F};

std::array<std::uint16_t, 2> cell_of(const game::Entity& unit) {
  const auto position = unit.movement.position();
  return {cells::nearest_cell(position.x), cells::nearest_cell(position.y)};
}

bool falcon_skill(SkillEnum skill) {
  return skill == SkillEnum::HtBlitzbeat || skill == SkillEnum::SnFalconassault;
}

bool owns_falcon(const App& app, std::uint32_t unit) {
  const auto& falcons = app.game.game_state.sprites.falcons;
  const auto found = falcons.find(unit);
  return found != falcons.end() && found->second;
}

bool multi_hit_action(ActionType action) {
  return action == ActionType::Skill || action == ActionType::AttackMultiple ||
         action == ActionType::AttackMultipleNomotion ||
         action == ActionType::AttackMultipleCritical;
}

bool replays_caster(SkillEnum skill) {
  return skill == SkillEnum::AsSonicblow || skill == SkillEnum::CgArrowvulcan ||
         skill == SkillEnum::ChChaincrush;
}

bool shoots_arrow(std::uint8_t motion, std::uint8_t weapon) {
  if (motion == kShotMotion) {
    return std::find(std::begin(kShotWeapons), std::end(kShotWeapons), weapon) !=
           std::end(kShotWeapons);
  }
  return motion == kPlainMotion && weapon == kBow;
}

Endpoints lifted(Endpoints ends) {
  ends.first[1] += kGroundTrailLift;
  ends.second[1] += kGroundTrailLift;
  return ends;
}

// The trail endpoints of one effect of a damage result: the two effects
// that run along the ground are lifted to it.
Endpoints damage_trail(EffectId id, const Endpoints& ends) {
  return id == EffectId::Frostdiver || id == EffectId::Grimtooth ? lifted(ends) : ends;
}

// The start of the caster's motion on the client's clock: the server's
// start time through the clock estimate, never in the future.
float skill_start(App& app, std::uint32_t server_start, std::uint32_t now_ms, float now) {
  auto& clock = app.game.game_state.session.server_clock;
  clock.correct(server_start, now_ms);
  return std::min(clock.start_time(server_start, now_ms), now);
}

void target_numbers(App& app, SkillEnum skill, std::uint32_t target, std::int16_t amount) {
  if (amount <= 0) return;
  game::damage_number::DamageNumber number;
  number.target = target;
  number.amount = amount;
  if (skill == SkillEnum::AlHeal || skill == SkillEnum::WeMale) {
    number.kind = game::damage_number::kHeal;
  } else if (skill == SkillEnum::WeFemale) {
    number.kind = game::damage_number::kAmount;
    number.colour = kFemaleAmountColour;
  } else if (skill == SkillEnum::MgSrecovery) {
    number.kind = game::damage_number::kAmount;
    number.colour = kRecoveryAmountColour;
  } else {
    return;
  }
  app.game.game_state.damage_numbers.add(number);
}

void marriage_bubble(App& app, SkillEnum skill, std::uint32_t caster, std::uint32_t target) {
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  const auto target_name = [&] {
    const auto* unit = units.get(target);
    return unit != nullptr && unit->name ? *unit->name : std::string();
  };
  if (skill == SkillEnum::WeMale) {
    units.set_chat_bubble(caster, fmt::format("{} !!  I will protect you", target_name()));
  } else if (skill == SkillEnum::WeFemale) {
    units.set_chat_bubble(caster, fmt::format("{} !!  I look up to you", target_name()));
  } else if (skill == SkillEnum::WeCallpartner && !state.spouse_name.empty()) {
    units.set_chat_bubble(caster, fmt::format("{} !!  I miss you", state.spouse_name));
  }
}

}  // namespace

std::optional<std::array<float, 3>> trail_endpoint(const game::EntityCollection& units,
                                                   const formats::MapCoordinates& coordinates,
                                                   const formats::gat::GatFile& grid,
                                                   std::uint32_t unit) {
  const auto* found = units.get(unit);
  if (found == nullptr) return std::nullopt;
  const auto cell = cell_of(*found);
  const auto point = combat_helpers::arrow_end_point(coordinates, grid, cell[0], cell[1]);
  return std::array<float, 3>{point.x, point.y, point.z};
}

EffectId moon_for_level(EffectId id, std::int16_t level) {
  if (id != EffectId::Hflimoon1) return id;
  if (level == 2) return EffectId::Hflimoon2;
  if (level >= 3) return EffectId::Hflimoon3;
  return id;
}

EffectId heal_effect_for(std::int16_t amount) {
  if (amount < kSmallHeal || amount >= kLargeHeal) return EffectId::Heal4;
  if (amount < kMediumHeal) return EffectId::Heal;
  return EffectId::Heal2;
}

void on_skill_damaged(App& app, EventLoop& /*loop*/, const ev::SkillDamaged& p) {
  if (!p.skill) {
    if (app.game.game_state.unknown_news_skills.first(p.skill_id)) {
      skill_damage_log()->warn(
          "SkillDamage from {} on {} names unknown skill {}; dropped, as is all news of it", p.aid,
          p.target_id, p.skill_id);
    }
    return;
  }
  app.handle_skill_damage(p);
}

void on_skill_used_on_unit(App& app, EventLoop& /*loop*/, const ev::SkillUsedOnUnit& p) {
  if (!p.skill) {
    if (app.game.game_state.unknown_news_skills.first(p.skill_id)) {
      skill_damage_log()->warn(
          "Skill use by {} on {} names unknown skill {}; dropped, as is all news of it", p.src_aid,
          p.target_aid, p.skill_id);
    }
    return;
  }
  const auto skill = *p.skill;
  const std::uint32_t caster = p.src_aid;
  const std::uint32_t target = p.target_aid;
  // Heals and levels alike travel as a signed 16-bit amount.
  const auto amount = static_cast<std::int16_t>(p.level);
  auto& state = app.game.game_state;
  auto& units = state.world.entities;

  if (skill != SkillEnum::MgSrecovery) {
    if (skill == SkillEnum::KnAutocounter && units.player_id() == caster) {
      app.start_autocounter_channel(caster);
      return;
    }
    units.show_skill_chat_bubble(caster, skill, state.loaded_skill_names());
  }
  units.apply_skill_no_damage(skill, caster, target);
  const auto ends = app.skill_trail_endpoints(caster, target);

  auto& queue = app.world.effect_queue;
  auto& holder = app.assets.effect_holder;
  for (auto id : effects::skill_effects::caster_skill_effects(skill)) {
    if (skill == SkillEnum::TkSevenwind) {
      // The new stance replaces an old one of the same kind.
      if (id == EffectId::Beginasura1) {
        id = effects::skill_effects::sevenwind_aura(static_cast<std::uint16_t>(amount));
      }
      if (id == EffectId::Landbody) holder.despawn_effect_on_entity(EffectId::Jumpbody, caster);
      holder.despawn_effect_on_entity(id, caster);
    } else if (id == EffectId::Landbody) {
      holder.despawn_effect_on_entity(EffectId::Jumpbody, caster);
      queue.spawn_on(id, caster);
      continue;
    }
    if (!ends) {
      queue.spawn_on(id, caster);
    } else if (id == EffectId::Throwitem2) {
      const auto potion =
          effects::skill_effects::potion_throw_index(skill, static_cast<std::uint16_t>(amount));
      queue.spawn_trail_with_count(id, ends->first, ends->second, potion.value_or(1));
    } else if (game_updates::is_travelling_effect(id)) {
      queue.spawn_trail(id, ends->first, ends->second);
    } else {
      queue.spawn_on(id, caster);
    }
  }

  const bool heal_sized = skill == SkillEnum::AlHeal || skill == SkillEnum::WeMale;
  for (auto id : effects::skill_effects::target_skill_effects(skill).on_target) {
    if (id == EffectId::Revive) {
      const auto* unit = units.get(target);
      if (unit == nullptr || unit->type != game::EntityType::Player) continue;
    }
    if (heal_sized && id == EffectId::Heal) id = heal_effect_for(amount);
    if (ends && game_updates::is_travelling_effect(id)) {
      queue.spawn_trail(id, ends->first, ends->second);
    } else {
      queue.spawn_on(id, target);
    }
  }

  target_numbers(app, skill, target, amount);
  marriage_bubble(app, skill, caster, target);
  if (const auto cue = game::sound::tables::skill_use_sound(skill)) {
    game::sound::tables::queue_skill_cue(app.world.sound_queue, *cue, app.entity_world_pos(target));
  }
}

}  // namespace events::skill_damage

float App::atk_keyframe_fraction(std::uint32_t unit, std::uint64_t action,
                                 std::uint8_t direction) const {
  constexpr float kUndetermined = 0.5F;
  const auto& sprites = game.game_state.sprites.unit_sprites;
  const auto sprite = sprites.find(unit);
  if (sprite == sprites.end() || !sprite->second) return kUndetermined;
  const auto& act = sprite->second->body_animation;
  if (act.actions.empty()) return kUndetermined;
  const std::size_t row = static_cast<std::size_t>((action * 8 + direction) % act.actions.size());
  const auto frames = act.actions[row].frames.size();
  if (frames == 0) return kUndetermined;
  const auto* found = game.game_state.world.entities.get(unit);
  const float keyframe = found != nullptr && found->type == game::EntityType::Player
                             ? found->player_attack_keyframe()
                             : static_cast<float>(formats::act::atk_keyframe_index(act, row));
  return keyframe / static_cast<float>(frames);
}

std::optional<std::pair<std::array<float, 3>, std::array<float, 3>>> App::skill_trail_endpoints(
    std::uint32_t caster, std::uint32_t target) const {
  const auto& session = game.game_state.session;
  if (!session.walk_grid || !session.coordinates) return std::nullopt;
  const auto& units = game.game_state.world.entities;
  const auto from =
      events::skill_damage::trail_endpoint(units, *session.coordinates, *session.walk_grid, caster);
  const auto to =
      events::skill_damage::trail_endpoint(units, *session.coordinates, *session.walk_grid, target);
  if (!from || !to) return std::nullopt;
  return std::pair{*from, *to};
}

void App::handle_skill_damage(const game::event::SkillDamaged& p) {
  using namespace events::skill_damage;  // NOLINT(google-build-using-namespace): this file's
                                         // helpers
  namespace fx = effects::skill_effects;
  if (!p.skill) return;
  const auto skill = *p.skill;
  const std::uint32_t caster_id = p.aid;
  const std::uint32_t target_id = p.target_id;
  auto& state = game.game_state;
  auto& units = state.world.entities;

  const std::uint32_t now_ms = this->now_ms();
  const float now = now_s();
  const float start = skill_start(*this, p.start_time, now_ms, now);

  // Counts and levels travel as signed 16-bit numbers.
  const auto count = static_cast<std::int16_t>(p.count);
  const auto level = static_cast<std::int16_t>(p.level);
  const std::uint16_t effective =
      multi_hit_action(p.action) && count >= 2 ? static_cast<std::uint16_t>(count) : 1;
  const bool critical =
      p.action == ActionType::AttackCritical || p.action == ActionType::AttackMultipleCritical;
  skill_damage_log()->info(
      "SkillDamage: skill={}, src_gid={}, count={}, action={}, effective_count={}", skill,
      caster_id, count, p.action, effective);

  units.show_skill_chat_bubble(caster_id, skill, state.loaded_skill_names());
  if (const auto sound = game::sound::tables::skill_projectile_sound(skill)) {
    world.sound_queue.ui(std::string(*sound));
  }

  const bool falcon = falcon_skill(skill) && owns_falcon(*this, caster_id);
  if (falcon) {
    if (const auto prey = entity_world_pos(target_id)) {
      start_falcon_flight(caster_id, renderer::Vec3{prey->x, prey->y, prey->z});
    }
  }

  auto* caster = units.get_mut(caster_id);
  const auto* target = units.get(target_id);
  if (caster != nullptr && target != nullptr) {
    const auto from = cell_of(*caster);
    const auto to = cell_of(*target);
    if (const auto direction =
            game::movement::direction_from_positions(from[0], from[1], to[0], to[1])) {
      caster->set_body_direction(*direction);
    }
  }

  float hit_delay = 0.0F;
  if (caster != nullptr) {
    const float lag = std::max(now - start, 0.0F);
    const float duration =
        std::max(static_cast<float>(p.attack_mt) / 1000.0F - lag, kShortestSkillMotion);
    caster->enter_skill_exec(duration, skill, effective);
    hit_delay =
        duration * atk_keyframe_fraction(caster_id, caster->action_index(), caster->body_direction);
  }

  if (caster != nullptr && target != nullptr && skill != SkillEnum::AcShower &&
      shoots_arrow(game::skill_action::skill_motion_type(skill), caster->weapon_type)) {
    const auto from = cell_of(*caster);
    const auto to = cell_of(*target);
    spawn_arrow_projectile(from[0], from[1], to[0], to[1],
                           common::saturating_cast<std::int32_t>(hit_delay * 1000.0F), effective);
  }

  const std::int32_t per_hit =
      effective >= 2 && p.damage > 0 ? p.damage / static_cast<std::int32_t>(effective) : p.damage;
  std::uint32_t form = game::scheduled_hit::kFormSingle;
  if (p.action == ActionType::AttackNomotion || p.action == ActionType::AttackMultipleNomotion) {
    form = game::scheduled_hit::kFormNoTotal;
  } else if (effective >= 2) {
    form = game::scheduled_hit::kFormWithTotal;
  }
  const auto target_effects = fx::target_skill_effects(skill);
  const float first_due =
      std::max(hit_delay, falcon ? kFalconDelay : 0.0F) + target_effects.hit_delay + now;
  if (auto* hit_unit = units.get_mut(target_id)) {
    for (std::uint16_t i = 0; i < effective; ++i) {
      game::scheduled_hit::ScheduledHit hit;
      hit.form = form;
      hit.total = p.damage;
      hit.damage = per_hit;
      hit.due = first_due + static_cast<float>(i) * kHitSpacing;
      hit.target = target_id;
      hit.attacker = caster_id;
      hit.damage_motion = static_cast<float>(p.attacked_mt) / 1000.0F;
      hit.skill = static_cast<std::uint16_t>(skill.id());
      hit.index = i;
      hit.last = i + 1 == effective;
      hit.critical = critical;
      if (!events::combat_helpers::queue_hit(*this, hit_unit->pending_hits, hit)) break;
    }
  }

  auto& queue = world.effect_queue;
  if (skill == SkillEnum::AlHeal) {
    queue.spawn_on(EffectId::Heal3, target_id);
  } else if (!fx::suppresses_visuals_on_damage(skill, p.damage)) {
    const bool ground = fx::is_ground_cast(skill);
    const auto ends = skill_trail_endpoints(caster_id, target_id);
    const auto count_byte = static_cast<std::uint8_t>(std::min<std::uint16_t>(effective, 255));
    if (!ground) {
      for (const auto id : fx::fire_glyph_effect(skill)) queue.spawn_on(id, caster_id);
      if (!fx::caster_cast_on_use(skill)) {
        for (const auto id : fx::caster_skill_effects(skill)) {
          if (id == EffectId::Soulbreaker || id == EffectId::Energydrain2) {
            queue.spawn_link(id, caster_id, target_id);
          } else if (ends && game_updates::is_travelling_effect(id)) {
            const auto [from, to] = damage_trail(id, *ends);
            queue.spawn_trail_with_count(id, from, to, count_byte);
          } else {
            queue.spawn_on(id, caster_id);
          }
        }
      }
      for (const auto listed : target_effects.on_target) {
        const auto id = moon_for_level(listed, level);
        if (ends && game_updates::is_travelling_effect(id)) {
          const auto [from, to] = damage_trail(id, *ends);
          queue.spawn_trail_with_count(id, from, to, count_byte);
        } else {
          queue.spawn_on_with_count(id, target_id, count_byte);
        }
      }
    }
    if (ends) {
      for (const auto id : target_effects.trail) {
        queue.spawn_trail_with_count(id, ends->first, ends->second, count_byte);
      }
    }
  }

  const bool replays = replays_caster(skill);
  skill_damage_log()->info("SkillDamage replay check: replays_caster={}, effective_count={}",
                           replays, effective);
  if (!replays || effective < 2) return;
  if (caster == nullptr) {
    skill_damage_log()->warn("Caster entity {} NOT FOUND for replay scheduling", caster_id);
    return;
  }
  // The replays wait on the caster as hits do, within the same bound.
  constexpr std::size_t kMaxReplays = game::scheduled_hit::ScheduledHitQueue::kMaxHits;
  for (std::uint16_t i = 1; i < effective && caster->skill_repeats.size() < kMaxReplays; ++i) {
    caster->skill_repeats.push_back({now + hit_delay + static_cast<float>(i) * kHitSpacing, skill});
  }
  skill_damage_log()->info("Scheduled {} caster replays for entity {}", effective - 1, caster_id);
}

}  // namespace kelvanor::client_core
