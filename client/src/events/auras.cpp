// The unit auras: level, boss, detection and PK rank, each kept under keys
// recorded in `EffectKeys` so that a unit leaving the view takes them along;
// and the events that show effects on units.
#include "events/auras.hpp"

#include "events/units.hpp"

#include <kelvanor/effects/table.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/level_aura.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace kelvanor::client_core {

using models::enums::EffectId;

namespace {

namespace auras_detail {

using models::enums::JobName;

constexpr std::uint32_t kOptionSight = 0x1;
constexpr std::uint32_t kOptionRuwach = 0x2000;
constexpr std::uint32_t kBestRankedLast = 10;
constexpr const char* kSightSound = "effect\\EF_Sight.wav";

constexpr std::array<EffectId, 4> kHighLevelAura{EffectId::Level994, EffectId::Level994,
                                                 EffectId::Level995, EffectId::Level996};
constexpr std::array<EffectId, 4> kNormalLevelAura{EffectId::Level993, EffectId::Level993,
                                                   EffectId::Level99, EffectId::Level992};
// Without `show_level_aura` only the first two effects of a family show.
constexpr std::size_t kPlainLevelAuraSize = 2;

constexpr std::array<EffectId, 3> kBossAura{EffectId::Green995, EffectId::Green996,
                                            EffectId::Green993};

constexpr std::array<EffectId, 13> kMapWide{
    EffectId::Cloud,  EffectId::Cloud2, EffectId::Cloud3, EffectId::Cloud4, EffectId::Cloud5,
    EffectId::Cloud6, EffectId::Cloud7, EffectId::Cloud8, EffectId::Pokjuk, EffectId::PokjukSound,
    EffectId::Maple,  EffectId::Snow,   EffectId::Sakura,
};

// The old effect kinds 0 to 9 (kind 4 shows nothing).
constexpr std::array<std::optional<EffectId>, 10> kOldEffects{
    EffectId::Angel,     EffectId::Joblvup,    EffectId::Refinefail,   EffectId::Refineok,
    std::nullopt,        EffectId::PharmacyOk, EffectId::PharmacyFail, EffectId::Angel2,
    EffectId::Joblvup50, EffectId::Angel3,
};

bool high_level_family(std::uint16_t class_id) {
  // A mounted body counts as its rider's job.
  const auto rider = game::sprite_loader::unmounted_job(class_id).value_or(class_id);
  const auto job = JobName::try_from_value(rider);
  if (!job) return false;
  const auto value = job->value();
  return (value >= 4001 && value <= 4021) || (value >= 23 && value <= 25) ||
         (value >= 4045 && value <= 4049);
}

// The unit shows none of its lasting auras while it dies or fades away.
bool fading_or_dead(const game::Entity& unit) {
  return unit.state == game::EntityState::Dead || unit.dead_pending || unit.fade_out.has_value();
}

bool hidden(const game::Entity& unit) {
  return (unit.effect_state & events::units::kHiddenBits) != 0;
}

void despawn_key_of(events::EffectKeys::UnitKeys& map, std::uint32_t id,
                    effects::EffectQueue& queue) {
  if (const auto it = map.find(id); it != map.end()) {
    queue.despawn(it->second);
    map.erase(it);
  }
}

// One of the two detection auras follows its option bit.
void follow_detect_bit(App& app, const game::Entity& unit, std::uint32_t bit, EffectId effect,
                       events::EffectKeys::UnitKeys& map) {
  const bool set = (unit.effect_state & bit) != 0;
  const bool shown = map.contains(unit.id);
  if (shown && !set) {
    despawn_key_of(map, unit.id, app.world.effect_queue);
  } else if (set && !shown) {
    const auto key = app.game.game_state.effect_keys.allocate();
    app.world.effect_queue.spawn_on_keyed(effect, unit.id, key);
    map[unit.id] = key;
    if (const auto at = app.entity_world_pos(unit.id)) {
      app.world.sound_queue.world_at_depth(kSightSound, *at, 0.0F);
    }
  }
}

}  // namespace auras_detail

}  // namespace

namespace events::auras {

bool is_map_wide(models::enums::EffectId id) {
  const auto& ids = auras_detail::kMapWide;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::span<const models::enums::EffectId> level_aura_effects(std::uint16_t class_id,
                                                            bool show_level_aura) {
  const auto& family = auras_detail::high_level_family(class_id) ? auras_detail::kHighLevelAura
                                                                 : auras_detail::kNormalLevelAura;
  const std::span<const EffectId> all(family);
  return show_level_aura ? all : all.first(auras_detail::kPlainLevelAuraSize);
}

}  // namespace events::auras

void App::refresh_level_aura(std::uint32_t id) {
  auto& state = game.game_state;
  const auto* unit = state.world.entities.get(id);
  if (unit == nullptr) return;
  const auto& config = screens.config;
  std::optional<std::span<const models::enums::EffectId>> wanted;
  if (!auras_detail::fading_or_dead(*unit) && !auras_detail::hidden(*unit) &&
      unit->type == game::EntityType::Player) {
    const auto level =
        state.world.entities.player_id() == id ? state.character.base_level : unit->level;
    if (static_cast<std::int16_t>(level) >= config.custom.aura_level) {
      wanted = events::auras::level_aura_effects(unit->class_, config.display.show_level_aura);
    }
  }
  auto& auras = state.effect_keys.level_auras;
  if (const auto it = auras.find(id); it != auras.end()) {
    if (wanted && std::ranges::equal(it->second.effects, *wanted)) return;
    world.effect_queue.despawn(it->second.key);
    auras.erase(it);
  }
  if (!wanted) return;
  const auto key = state.effect_keys.allocate();
  for (const auto effect : *wanted) world.effect_queue.spawn_on_keyed(effect, id, key);
  auras[id] = {key, {wanted->begin(), wanted->end()}};
}

void App::refresh_boss_aura(std::uint32_t id) {
  auto& state = game.game_state;
  const auto* unit = state.world.entities.get(id);
  if (unit == nullptr) return;
  const auto& config = screens.config;
  auto& auras = state.effect_keys.boss_auras;
  const bool shown = !auras_detail::fading_or_dead(*unit) && config.custom.boss_aura &&
                     config.display.show_level_aura && unit->type == game::EntityType::Monster &&
                     unit->boss && !auras_detail::hidden(*unit);
  if (!shown || static_cast<std::int16_t>(unit->level) < config.custom.aura_level) {
    auras_detail::despawn_key_of(auras, id, world.effect_queue);
    return;
  }
  if (auras.contains(id)) return;
  const auto key = state.effect_keys.allocate();
  for (const auto effect : auras_detail::kBossAura)
    world.effect_queue.spawn_on_keyed(effect, id, key);
  auras[id] = key;
}

void App::refresh_detect_aura(std::uint32_t id) {
  auto& keys = game.game_state.effect_keys;
  const auto* unit = game.game_state.world.entities.get(id);
  if (unit == nullptr) return;
  auras_detail::follow_detect_bit(*this, *unit, auras_detail::kOptionSight, EffectId::Sight2,
                                  keys.sight_auras);
  auras_detail::follow_detect_bit(*this, *unit, auras_detail::kOptionRuwach, EffectId::Ruwach,
                                  keys.ruwach_auras);
}

void App::refresh_pk_rank_aura(std::uint32_t id) {
  auto& state = game.game_state;
  const auto* unit = state.world.entities.get(id);
  if (unit == nullptr) return;
  if (auras_detail::fading_or_dead(*unit) || !is_pk_map_type(state.session.map_property_type) ||
      !game::level_aura::pk_rank_aura_visible(static_cast<std::uint8_t>(unit->type), unit->pk_rank,
                                              unit->effect_state)) {
    despawn_pk_rank_aura(id);
    return;
  }
  auto& auras = state.effect_keys.pk_rank_auras;
  if (const auto it = auras.find(id); it != auras.end() && it->second.rank == unit->pk_rank) return;
  despawn_pk_rank_aura(id);
  const auto key = state.effect_keys.allocate();
  world.effect_queue.spawn_on_keyed_with_count(models::enums::EffectId::Toprank, id, key,
                                               static_cast<std::uint8_t>(unit->pk_rank));
  auras[id] = {key, unit->pk_rank};
}

void App::despawn_pk_rank_aura(std::uint32_t id) {
  auto& auras = game.game_state.effect_keys.pk_rank_auras;
  if (const auto it = auras.find(id); it != auras.end()) {
    world.effect_queue.despawn(it->second.key);
    auras.erase(it);
  }
}

namespace events::auras {

namespace ev = game::event;

namespace {

// An effect that lives until its unit goes, or for minutes on end.
bool is_lasting(EffectId id) {
  namespace table = effects::table;
  const auto entry = table::effect_entry(id);
  if (!entry) return false;
  // The lifetime the effect runtime gives it.
  const auto ms = std::visit(
      [&](const auto& kind) -> std::uint32_t {
        if constexpr (requires { kind.duration_ms; }) {
          return kind.duration_ms;
        } else {
          return table::custom_duration_ms(id);
        }
      },
      *entry);
  return ms == table::kUntilDespawned || ms > kLastingEffectMs;
}

// A server showing lasting effects again and again would pile them up on
// the unit: each is kept under its unit and id, a repeat replaces it, and
// the oldest gives way beyond the bound.
void show_lasting_effect(App& app, EffectId id, std::uint32_t unit,
                         std::optional<std::uint8_t> count) {
  auto& queue = app.world.effect_queue;
  // Keyed spawns pass the effects switch; these keep to it as unkeyed ones do.
  if (!queue.enabled) return;
  auto& state = app.game.game_state;
  // Nothing would take it away from a unit that is not in view.
  if (state.world.entities.get(unit) == nullptr) return;
  auto& keys = state.effect_keys;
  auto& shown = keys.shown_effects[unit];
  if (const auto same = std::ranges::find(shown, id, &EffectKeys::ShownEffect::id);
      same != shown.end()) {
    queue.despawn(same->key);
    shown.erase(same);
  } else if (shown.size() >= kMaxShownEffectsPerUnit) {
    queue.despawn(shown.front().key);
    shown.erase(shown.begin());
  }
  const auto key = keys.allocate();
  if (count) {
    queue.spawn_on_keyed_with_count(id, unit, key, *count);
  } else {
    queue.spawn_on_keyed(id, unit, key);
  }
  shown.push_back({id, key});
}

}  // namespace

void on_effect_shown(App& app, EventLoop&, ev::EffectShown& p) {
  if (p.effect_id < 0) return;
  const auto id = EffectId::try_from_value(static_cast<std::uint64_t>(p.effect_id));
  if (!id) return;
  auto& queue = app.world.effect_queue;
  if (is_map_wide(*id)) {
    auto& keys = app.game.game_state.effect_keys;
    if (keys.map_wide.contains(*id)) return;
    const auto key = keys.allocate();
    queue.spawn_on_keyed_for(*id, p.aid, key, 0);
    keys.map_wide[*id] = key;
    return;
  }
  std::optional<std::uint8_t> count;
  if (p.numdata && *p.numdata >= 1) count = static_cast<std::uint8_t>(std::min(*p.numdata, 255));
  if (is_lasting(*id)) {
    show_lasting_effect(app, *id, p.aid, count);
  } else if (count) {
    queue.spawn_on_with_count(*id, p.aid, *count);
  } else {
    queue.spawn_on(*id, p.aid);
  }
}

void on_old_effect_shown(App& app, EventLoop&, ev::OldEffectShown& p) {
  if (p.effect >= auras_detail::kOldEffects.size()) return;
  const auto effect = auras_detail::kOldEffects[p.effect];
  if (!effect) return;
  const bool base_level_up =
      *effect == EffectId::Angel || *effect == EffectId::Angel2 || *effect == EffectId::Angel3;
  const bool job_level_up = *effect == EffectId::Joblvup || *effect == EffectId::Joblvup50;
  if (base_level_up) app.world.sound_queue.ui("levelup.wav");
  // The player's own level-ups raise the notice icons.
  if (app.game.game_state.world.entities.player_id() == p.aid) {
    auto& notice = app.world.windows.level_up;
    if (base_level_up) notice.base_pending = true;
    if (job_level_up) notice.job_pending = true;
  }
  app.world.effect_queue.spawn_on(*effect, p.aid);
}

void on_spirits_changed(App& app, EventLoop&, ev::SpiritsChanged& p) {
  auto& state = app.game.game_state;
  auto& spheres = state.effect_keys.spirit_spheres;
  auras_detail::despawn_key_of(spheres, p.aid, app.world.effect_queue);
  if (p.count == 0) return;
  const auto* unit = state.world.entities.get(p.aid);
  if (unit == nullptr) return;
  const auto job = models::enums::JobName::try_from_value(unit->class_);
  if (!job) return;
  using models::enums::JobName;
  const auto effect = *job == JobName::Gunslinger ? EffectId::Chookgi3
                      : *job == JobName::Champion ? EffectId::Chookgi2
                                                  : EffectId::Chookgi;
  const auto key = state.effect_keys.allocate();
  app.world.effect_queue.spawn_on_keyed_with_count(effect, p.aid, key, p.count);
  spheres[p.aid] = key;
}

void on_rank_shown(App& app, EventLoop&, ev::UnitRankShown& p) {
  auto& state = app.game.game_state;
  if (!is_pk_map_type(state.session.map_property_type)) return;
  auto& entities = state.world.entities;
  const auto id = entities.resolve_key(p.aid);
  auto* unit = entities.get_mut(id);
  if (unit == nullptr) return;
  const auto rank = p.ranking;
  if (entities.player_id() == id) {
    const auto old = static_cast<std::int32_t>(unit->pk_rank);
    unit->pk_rank = static_cast<std::uint32_t>(rank);
    unit->pk_points = static_cast<std::uint32_t>(p.total);
    if (rank != old) {
      constexpr auto kBest = static_cast<std::int32_t>(auras_detail::kBestRankedLast);
      auto& chat = app.world.windows.chat;
      if (rank <= kBest && old > kBest) {
        chat.add_system(
            fmt::format("Congratulations, {} moved up to rank {}.", state.character.name, rank));
      } else if (rank > kBest && old <= kBest) {
        chat.add_system(fmt::format("Too bad, {} dropped to rank {}.", state.character.name, rank));
      }
      if (const auto at = app.entity_world_pos(id)) {
        app.world.sound_queue.world_at_depth("effect\\number_change.wav", *at, 0.0F);
      }
    }
  } else {
    if (auras_detail::hidden(*unit)) return;
    unit->pk_rank = static_cast<std::uint32_t>(rank);
    unit->pk_points = static_cast<std::uint32_t>(p.total);
  }
  app.refresh_pk_rank_aura(id);
}

void on_blade_stopped(App& app, EventLoop&, ev::BladeStopped& p) {
  auto& entities = app.game.game_state.world.entities;
  // The stop names both units by account: a unit known by its character
  // is found through the account's alias.
  for (const auto id : {p.src_aid, p.dest_aid}) {
    if (auto* unit = entities.get_mut(entities.resolve_key(id))) {
      unit->incapacitated = p.active;
      if (p.active) unit->stop_walk();
    }
  }
  auto* source = entities.get_mut(entities.resolve_key(p.src_aid));
  if (source == nullptr) return;
  game::ActionOverride pose;
  if (p.active) {
    // The catching pose, held until the stop ends.
    pose.kind = game::ActionOverride::kPlain;
    pose.action_index = 12;
    pose.start_frame = 4;
    pose.duration_ms = 0.0F;
    pose.first_flag = true;
  }
  source->action_override = pose;
}

void on_unit_resurrected(App& app, EventLoop&, ev::UnitResurrected& p) {
  auto& entities = app.game.game_state.world.entities;
  if (auto* unit = entities.get_mut(p.aid)) {
    unit->change_state(game::EntityState::Standing);
    unit->state_timer = 0.0F;
    unit->dead_pending = false;
  }
  app.refresh_level_aura(p.aid);
  app.refresh_boss_aura(p.aid);
  app.refresh_pk_rank_aura(p.aid);
  if (entities.player_id() == p.aid) {
    auto& flags = app.event_handling;
    flags.player_dead = false;
    app.world.windows.system_menu.leave_death_mode();
  }
}

}  // namespace events::auras

}  // namespace kelvanor::client_core
