#include "events/units.hpp"

#include "core/cells.hpp"
#include "events/map_cells.hpp"

#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace kelvanor::client_core {

namespace ev = game::event;
using models::enums::EffectId;

namespace {

constexpr std::uint16_t kPetHairStyle = 100;
constexpr float kFadeInSeconds = 0.4F;
constexpr float kFadeOutSeconds = 0.51F;

auto& units_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::units");
  return logger;
}

// Takes the unit's entry out of a unit-keyed map and despawns its key.
template <class Map, class KeyOf>
void despawn_entry(Map& map, std::uint32_t id, effects::EffectQueue& queue, KeyOf key_of) {
  if (const auto it = map.find(id); it != map.end()) {
    queue.despawn(key_of(it->second));
    map.erase(it);
  }
}

std::uint32_t plain_key(std::uint32_t key) { return key; }

// Takes every (unit, value) entry of the unit out of a pair-keyed map and
// despawns their keys.
template <class Map>
void despawn_pairs(Map& map, std::uint32_t id, effects::EffectQueue& queue) {
  using Key = typename Map::key_type;
  auto it = map.lower_bound(Key{id, 0});
  while (it != map.end() && it->first.first == id) {
    queue.despawn(it->second);
    it = map.erase(it);
  }
}

void despawn_unit_auras(App& app, std::uint32_t id) {
  auto& keys = app.game.game_state.effect_keys;
  auto& queue = app.world.effect_queue;
  despawn_entry(keys.level_auras, id, queue, [](const auto& aura) { return aura.key; });
  despawn_entry(keys.boss_auras, id, queue, plain_key);
  despawn_entry(keys.pk_rank_auras, id, queue, [](const auto& aura) { return aura.key; });
}

// An event for a unit that exists and lives: it stays, placed again.
void refresh_in_place(App& app, game::Entity& unit, const ev::EntityAppearance& p) {
  const auto id = unit.id;
  unit.walk_speed = p.speed;
  unit.movement.ms_per_cell = p.speed;
  unit.fade_out.reset();
  const auto shown = unit.movement.position();
  if (cells::nearest_cell(shown.x) != p.x || cells::nearest_cell(shown.y) != p.y) {
    unit.stop_walk();
    const game::movement::CellPoint cell{static_cast<float>(p.x), static_cast<float>(p.y)};
    unit.movement.position_ = cell;
    unit.movement.source_position = cell;
    unit.movement.source_time = 0;
    unit.change_state(game::EntityState::Standing);
    unit.state_timer = 0;
  }
  const auto option = static_cast<std::uint32_t>(p.effect_state);
  if (option != unit.effect_state) {
    app.handle_entity_option_changed(id, p.body_state, p.health_state, option);
  }
  app.refresh_level_aura(id);
  app.refresh_boss_aura(id);
}

}  // namespace

namespace events::units {

std::uint8_t single_cart_type(std::uint32_t option) {
  constexpr std::uint32_t kCartBits = 0x788;
  const std::uint32_t bits = option & kCartBits;
  if (std::popcount(bits) != 1) return 0;
  switch (bits) {
    case 0x8:
      return 1;
    case 0x80:
      return 2;
    case 0x100:
      return 3;
    case 0x200:
      return 4;
    default:
      return 5;  // 0x400
  }
}

void on_unit_appeared(App& app, EventLoop&, ev::UnitAppeared& p) {
  app.handle_unit_appeared(p.appearance);
}

void on_unit_vanished(App& app, EventLoop&, ev::UnitVanished& p) {
  app.handle_unit_vanished(p.gid, static_cast<std::uint8_t>(p.atype.value()));
}

}  // namespace events::units

std::optional<formats::Vec3> App::entity_world_pos(std::uint32_t id) const {
  const auto& state = game.game_state;
  const auto& coordinates = state.session.coordinates;
  const auto* unit = state.world.entities.get(id);
  if (!coordinates || unit == nullptr) return std::nullopt;
  // The centre of the cell the unit is drawn on.
  const auto cell = unit->movement.position();
  const float x = cell.x + 0.5F;
  const float y = cell.y + 0.5F;
  auto point = coordinates->cell_to_world(x, y);
  const auto& grid = state.session.walk_grid;
  point.y = grid ? grid->get_height(x, y) : 0.0F;
  return point;
}

void App::despawn_entity_effects(std::uint32_t id) {
  assets.effect_holder.remove_entity_effects(id);
  auto& keys = game.game_state.effect_keys;
  auto& queue = world.effect_queue;
  despawn_unit_auras(*this, id);
  for (auto* map :
       {&keys.warp_portals, &keys.spirit_spheres, &keys.sight_auras, &keys.ruwach_auras}) {
    despawn_entry(*map, id, queue, plain_key);
  }
  despawn_pairs(keys.status_auras, id, queue);
  despawn_pairs(keys.opt3_auras, id, queue);
  if (const auto shown = keys.shown_effects.find(id); shown != keys.shown_effects.end()) {
    for (const auto& effect : shown->second) queue.despawn(effect.key);
    keys.shown_effects.erase(shown);
  }
}

void App::handle_unit_appeared(const ev::EntityAppearance& p) {
  auto& state = game.game_state;
  auto& entities = state.world.entities;
  const std::uint32_t id = p.gid;
  const auto option = static_cast<std::uint32_t>(p.effect_state);

  if (entities.player_id() == id) {
    if (option != 0) handle_entity_option_changed(id, p.body_state, p.health_state, option);
    return;
  }
  if (!events::map_cells::accept(*this, "Unit in view", id, p.x, p.y)) return;
  if (auto* unit = entities.get_mut(id)) {
    if (unit->state != game::EntityState::Dead && !unit->fade_out) {
      refresh_in_place(*this, *unit, p);
      return;
    }
    forget_unit(id);
  }
  if (entities.iter().size() >= events::units::kMaxUnitsInView) {
    // A server sending ever new ids would otherwise take all memory.
    if (!std::exchange(event_handling.unit_bound_reported, true)) {
      units_log()->warn("{} units in view: unit {} and any further new unit are refused",
                        events::units::kMaxUnitsInView, id);
    }
    return;
  }

  const auto type = game::sprite_path::entity_type_from_job(p.job);
  auto unit =
      game::Entity::new_(id, type, p.job, p.sex, p.head, p.headpalette, p.weapon, p.accessory2,
                         p.accessory3, p.accessory, p.shield, p.x, p.y, p.dir, p.speed);
  unit.effect_state = option;
  unit.body_state = p.body_state;
  unit.health_state = p.health_state;
  unit.level = static_cast<std::uint16_t>(p.clevel);
  unit.boss = p.is_boss;
  if (type == game::EntityType::Monster && p.head == kPetHairStyle) {
    unit.is_pet = true;
    unit.pet_accessory = p.accessory;
  }
  unit.guild_id = p.guid;
  unit.emblem_id = static_cast<std::uint32_t>(p.gemblem_ver);
  if (type == game::EntityType::Player) unit.gm_look = screens.config.is_gm_account(p.aid);
  if (p.state == 1) unit.change_state(game::EntityState::Dead);
  if (p.state == 2) unit.change_state(game::EntityState::Sitting);
  const bool pet = unit.is_pet;
  const auto pet_accessory = unit.pet_accessory;
  entities.insert(std::move(unit));
  if (p.aid != id && entities.player_id() == p.aid) {
    // The alias would send what the server says of the player to this unit.
    if (!std::exchange(event_handling.player_alias_reported, true)) {
      units_log()->warn("Unit {} claims the player's account id {}: the alias is ignored", id,
                        p.aid);
    }
  } else {
    entities.register_account_id(p.aid, id);
  }
  request_entity_guild_emblem(p.guid, static_cast<std::uint32_t>(p.gemblem_ver));

  const auto body = body_job_for(p.job, option);
  load_entity_sprite(id, type, body, p.sex, p.head, p.weapon, p.shield, p.accessory2, p.accessory3,
                     p.accessory, p.headpalette);
  if (pet && pet_accessory != 0) load_pet_sprite(id, body, pet_accessory);

  if ((option & events::units::kHiddenBits) == 0 && p.is_new) {
    if (type == game::EntityType::Player) {
      world.effect_queue.spawn_on(EffectId::Entry2, id);
    } else if (auto* shown = entities.get_mut(id)) {
      shown->spawn_fade = game::EntityFade{0.0F, kFadeInSeconds};
    }
  }
  if (const auto cart = events::units::single_cart_type(option); cart != 0) {
    if (auto* unit_with_cart = entities.get_mut(id)) {
      unit_with_cart->has_cart = true;
      unit_with_cart->cart_type = cart;
    }
    spawn_cart_visual(id, cart);
  }
  if ((option & events::units::kFalconBit) != 0) spawn_falcon_visual(id);
  refresh_level_aura(id);
  refresh_boss_aura(id);

  auto& portals = state.effect_keys.warp_portals;
  if (type == game::EntityType::Npc && p.job == events::units::kWarpPortalClass &&
      !portals.contains(id)) {
    const auto key = state.effect_keys.allocate();
    world.effect_queue.spawn_on_keyed(EffectId::Warpzone2, id, key);
    portals[id] = key;
  }
}

void App::handle_unit_vanished(std::uint32_t id, std::uint8_t vanish_type) {
  auto& state = game.game_state;
  auto& entities = state.world.entities;
  if (entities.player_id() == id && vanish_type != 1) {
    // Only the player's death goes through here: nothing would bring a
    // removed player back (its appearances only refresh its options).
    if (!std::exchange(event_handling.own_unit_removal_reported, true)) {
      units_log()->warn("The server removed the player's own unit {} (vanish type {}): ignored", id,
                        vanish_type);
    }
    return;
  }
  if (state.actions.attack_target == id) state.actions.attack_target.reset();

  remove_cast_mark(id);
  auto& companions = state.companions;
  if (companions.pet == id) companions.pet.reset();
  if (companions.homunculus && vanish_type == 1 && companions.homunculus->id == id) {
    companions.homunculus->hp = 0;
  }
  if (companions.mercenary && vanish_type == 1 && companions.mercenary->id == id) {
    companions.mercenary->hp = 0;
  }

  switch (vanish_type) {
    case 0:
      if (auto* unit = entities.get_mut(id)) {
        unit->fade_out = game::EntityFade{0.0F, kFadeOutSeconds};
      }
      return;
    case 1:
      events::units::apply_death(*this, id);
      return;
    case 2:
    case 3: {
      const auto* unit = entities.get(id);
      const bool cloaked =
          unit != nullptr && (unit->effect_state & events::units::kHiddenBits) != 0;
      if (vanish_type == 2 || !cloaked) {
        if (const auto point = entity_world_pos(id)) {
          world.effect_queue.spawn_at(EffectId::Teleportation2, {point->x, point->y, point->z});
        }
      }
      break;
    }
    default:
      break;
  }
  forget_unit(id);
}

void App::forget_unit(std::uint32_t id) {
  despawn_entity_effects(id);
  auto& state = game.game_state;
  (void)state.world.entities.remove(id);
  state.sprites.unit_sprites.erase(id);
  state.sprites.gr2_instances.erase(id);
  state.sprites.no_model.erase(id);
  // The clock goes with its unit, so that ids never seen again do not pile
  // up.
  game.sprite_animation_clocks.erase(id);
  if (view.renderer) view.renderer->skinned_instances().erase(id);
}

namespace events::units {

void apply_death(App& app, std::uint32_t id) {
  auto& entities = app.game.game_state.world.entities;
  if (auto* unit = entities.get_mut(id)) {
    unit->dead_pending = true;
    // The death shows once the last scheduled hit has: with none left, the
    // state update applies it now.
    if (unit->pending_hits.empty()) unit->update_state(0.0F, false);
  }
  despawn_unit_auras(app, id);
  if (entities.player_id() != id) return;
  if (const auto point = app.entity_world_pos(id)) {
    app.world.effect_queue.spawn_at(EffectId::Devil, {point->x, point->y, point->z});
  }
  auto& flags = app.event_handling;
  flags.player_dead = true;
  flags.player_status_flag = false;
  app.world.windows.system_menu.show_death_mode();
}

}  // namespace events::units

}  // namespace kelvanor::client_core
