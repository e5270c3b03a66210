// A unit's option bits, body and health state, and its shown effect-state
// bits: the sounds of what came, the body, pushcart and falcon that follow
// the bits, the local player's overlay and icons, and the keyed auras.
#include "events/unit_state.hpp"
#include "events/units.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/effects/opt3.hpp>

#include <algorithm>
#include <bit>
#include <string>

namespace kelvanor::client_core {

namespace {

namespace options_detail {

using models::enums::EffectId;

constexpr std::uint16_t kBodyStone = 1;
constexpr std::uint16_t kBodyFrozen = 2;
constexpr std::uint16_t kBodyStun = 3;
constexpr std::uint16_t kBodyLastImmobile = 4;
constexpr std::uint8_t kHealthPoison = 0x01 | 0x80 | 0x40;
constexpr std::uint8_t kHealthCurse = 0x02;
constexpr std::uint8_t kHealthSilence = 0x04;
constexpr std::uint8_t kHealthConfusion = 0x08;
constexpr std::uint8_t kHealthBlind = 0x10;
constexpr std::uint32_t kOptionHiding = 0x02;
constexpr std::uint32_t kOptionRiding = 0x20;
constexpr std::uint32_t kOptionOrcFace = 0x800;
constexpr std::uint16_t kFalconIcon = 28;
constexpr std::uint16_t kRidingIcon = 27;

// Plays status sounds at one world point, or not at all without one.
struct UnitSounds {
  App& app;
  std::optional<formats::Vec3> at;

  void play(std::string name) const {
    if (at) app.world.sound_queue.world_at_depth(std::move(name), *at, 0.0F);
  }
};

void play_body_sounds(App& app, const UnitSounds& sounds, std::uint32_t id, std::uint16_t old_body,
                      std::uint16_t body) {
  bool after_freeze = false;
  if (body == kBodyFrozen) {
    if (old_body != kBodyFrozen) sounds.play("_stonecurse.wav");
  } else if (old_body == kBodyFrozen) {
    // The ice breaks; a stone body that follows it shows no stone breaking.
    app.game.game_state.world.freeze_shatters.push_back(FreezeShatter{std::nullopt, id});
    sounds.play("_frozen_explosion.wav");
    after_freeze = true;
  }
  if (!after_freeze && old_body == kBodyStone && body != kBodyStone) {
    sounds.play("_stone_explosion.wav");
  }
  if (body == kBodyStun && old_body != kBodyStun) sounds.play("_stun.wav");
}

void play_health_sounds(const UnitSounds& sounds, std::uint8_t old_health, std::uint8_t health) {
  const auto came = static_cast<std::uint8_t>(health & ~old_health);
  if ((came & kHealthPoison) != 0) sounds.play("_poison.wav");
  if ((came & kHealthCurse) != 0) sounds.play("_curse.wav");
  if ((came & kHealthSilence) != 0) sounds.play("_silence.wav");
  if ((came & kHealthConfusion) != 0) sounds.play("_confusion.wav");
  if ((came & kHealthBlind) != 0) sounds.play("_blind.wav");
}

// The body, pushcart and falcon of a known unit follow its new option bits.
void follow_option_bits(App& app, game::Entity& unit, std::uint32_t option, bool local) {
  auto& state = app.game.game_state;
  const auto id = unit.id;
  const auto old_option = unit.effect_state;
  const auto old_body = body_job_for(unit.class_, old_option);
  const auto body = body_job_for(unit.class_, option);
  const auto old_cart = events::units::single_cart_type(old_option);
  const auto cart = events::units::single_cart_type(option);
  unit.has_cart = cart != 0;
  unit.cart_type = cart;
  unit.effect_state = option;

  if (old_body != body || ((old_option ^ option) & kOptionOrcFace) != 0) {
    if (local) {
      app.reload_player_sprite(id);
    } else {
      const auto u = unit;
      app.load_entity_sprite(id, u.type, body, u.sex, u.hair, u.weapon, u.shield, u.head_top,
                             u.head_mid, u.head_bottom, u.hair_colour);
    }
  }
  // The character's cart follows its own unit's bits.
  if (local) state.character.cart.has_cart = cart != 0;
  if (cart != 0 && cart != old_cart) {
    app.spawn_cart_visual(id, cart);
    if (local) state.character.pushcart = cart;
  } else if (cart == 0 && old_cart != 0) {
    state.sprites.carts.erase(id);
    if (local) state.character.pushcart.reset();
  }
  if (((old_option ^ option) & events::units::kFalconBit) != 0) {
    if ((option & events::units::kFalconBit) != 0) {
      app.spawn_falcon_visual(id);
    } else {
      state.sprites.falcons.erase(id);
    }
  }
}

// The unit is held in place (a blade stop): its walk ends.
void hold_unit(game::Entity& unit) {
  unit.incapacitated = true;
  unit.stop_walk();
}

void release_unit(game::Entity& unit) {
  unit.incapacitated = false;
  unit.action_override = game::ActionOverride{};
}

// One shown effect-state bit came to the unit; a bit whose auras are
// already recorded is left alone.
void add_opt3(App& app, game::Entity& unit, const events::unit_state::Opt3Aura& aura) {
  auto& keys = app.game.game_state.effect_keys;
  if (aura.held) {
    hold_unit(unit);
    return;
  }
  const std::pair entry{unit.id, aura.value};
  if (keys.opt3_auras.contains(entry)) return;
  const auto key = keys.allocate();
  for (const auto effect : aura.effects) {
    app.world.effect_queue.spawn_on_keyed_for_with_count(effect, unit.id, key, 0, aura.count);
  }
  keys.opt3_auras[entry] = key;
}

void remove_opt3(App& app, game::Entity& unit, const events::unit_state::Opt3Aura& aura) {
  auto& keys = app.game.game_state.effect_keys;
  if (const auto it = keys.opt3_auras.find({unit.id, aura.value}); it != keys.opt3_auras.end()) {
    app.world.effect_queue.despawn(it->second);
    keys.opt3_auras.erase(it);
  }
  if (aura.held) release_unit(unit);
  if (aura.on_removal) app.world.effect_queue.spawn_on(*aura.on_removal, unit.id);
}

bool contains(const std::vector<std::int32_t>& values, std::int32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace options_detail

}  // namespace

// The local player's blind overlay follows its health bit.
void events::unit_state::follow_blind_overlay(App& app, std::uint32_t id) {
  auto& state = app.game.game_state;
  auto& overlay = state.effect_keys.overlay;
  const auto* player = state.world.entities.player();
  const bool blind =
      player != nullptr && (player->health_state & options_detail::kHealthBlind) != 0;
  if (blind && !overlay) {
    const auto key = state.effect_keys.allocate();
    app.world.effect_queue.spawn_on_keyed(models::enums::EffectId::Blind, id, key);
    overlay = key;
  } else if (!blind && overlay) {
    app.world.effect_queue.despawn(*overlay);
    overlay.reset();
  }
}

void App::handle_entity_option_changed(std::uint32_t id, std::uint16_t body_state,
                                       std::uint16_t health_state, std::uint32_t option) {
  auto& state = game.game_state;
  auto& entities = state.world.entities;
  id = entities.resolve_key(id);
  const bool local = entities.player_id() == id;
  if (local) state.character.effect_state = option;

  std::uint8_t old_health = 0;
  std::uint16_t old_body = 0;
  std::uint32_t old_option = 0;
  if (auto* unit = entities.get_mut(id)) {
    old_health = static_cast<std::uint8_t>(unit->health_state & 0xFF);
    old_body = unit->body_state;
    old_option = unit->effect_state;
    unit->body_state = body_state;
    unit->health_state = health_state;
  }

  const options_detail::UnitSounds sounds{*this, entity_world_pos(id)};
  options_detail::play_body_sounds(*this, sounds, id, old_body, body_state);
  options_detail::play_health_sounds(sounds, old_health,
                                     static_cast<std::uint8_t>(health_state & 0xFF));

  if (local) {
    if (auto* player = entities.get_mut(id)) {
      if (player->incapacitated || (body_state >= options_detail::kBodyStone &&
                                    body_state <= options_detail::kBodyLastImmobile)) {
        player->stop_walk();
      }
    }
    events::unit_state::follow_blind_overlay(*this, id);
  }

  if (auto* unit = entities.get_mut(id)) {
    options_detail::follow_option_bits(*this, *unit, option, local);
  }
  entities.clear_hidden_chat_bubble(id);

  if (local) {
    const auto changed = old_option ^ option;
    if ((changed & events::units::kFalconBit) != 0) {
      track_player_status(options_detail::kFalconIcon,
                          (option & events::units::kFalconBit) != 0 ? 1 : 0);
    }
    if ((changed & options_detail::kOptionRiding) != 0) {
      track_player_status(options_detail::kRidingIcon,
                          (option & options_detail::kOptionRiding) != 0 ? 1 : 0);
    }
    // Hiding stops the walk unless the player can tunnel.
    if ((changed & option & options_detail::kOptionHiding) != 0 && player_hide_move_blocked()) {
      if (auto* player = entities.player_mut()) player->stop_walk();
    }
  }

  refresh_level_aura(id);
  refresh_boss_aura(id);
  refresh_detect_aura(id);
  refresh_pk_rank_aura(id);
}

void App::handle_entity_opt3_changed(std::uint32_t id, std::uint32_t option, std::uint16_t level,
                                     std::uint32_t opt3) {
  auto& entities = game.game_state.world.entities;
  id = entities.resolve_key(id);
  auto* unit = entities.get_mut(id);
  if (unit == nullptr) return;
  const bool player = unit->type == game::EntityType::Player;
  const auto old_opt3 = unit->opt3;
  // A unit that was hidden wore no auras of its bits: each comes back.
  const bool was_hidden = (unit->effect_state & events::units::kHiddenBits) != 0;
  unit->opt3 = opt3;
  unit->level = level;
  handle_entity_option_changed(id, unit->body_state, unit->health_state, option);

  const auto old_values = was_hidden
                              ? std::vector<std::int32_t>{}
                              : effects::opt3::opt3_bits(std::bit_cast<std::int32_t>(old_opt3));
  const auto new_values = (option & events::units::kHiddenBits) != 0
                              ? std::vector<std::int32_t>{}
                              : effects::opt3::opt3_bits(std::bit_cast<std::int32_t>(opt3));
  unit = entities.get_mut(id);
  if (unit == nullptr) return;
  for (const auto value : old_values) {
    if (options_detail::contains(new_values, value)) continue;
    if (const auto* aura =
            events::unit_state::find_opt3_aura(player, static_cast<std::uint32_t>(value))) {
      options_detail::remove_opt3(*this, *unit, *aura);
    }
  }
  for (const auto value : new_values) {
    if (options_detail::contains(old_values, value)) continue;
    if (const auto* aura =
            events::unit_state::find_opt3_aura(player, static_cast<std::uint32_t>(value))) {
      options_detail::add_opt3(*this, *unit, *aura);
    }
  }
}

}  // namespace kelvanor::client_core
