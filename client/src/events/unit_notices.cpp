// The MVP notices, fame and PvP points, the attack range, and a unit's look
// changing.
#include "events/unit_notices.hpp"

#include "events/map_cells.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/effects/skill_units.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelvanor::client_core {

namespace {

namespace unit_notices_detail {

namespace ev = game::event;

constexpr std::array<float, 4> kCyan{0.0F, 1.0F, 1.0F, 1.0F};
constexpr std::array<float, 4> kRed{1.0F, 0.0F, 0.0F, 1.0F};
constexpr const char* kMvpSound = "effect\\st_mvp.wav";
constexpr std::uint8_t kLookClass = 0;
constexpr std::uint8_t kLookWeapon = 2;
// A trap whose look turns to this class has gone off.
constexpr std::uint16_t kTrapTriggered = 140;

// A trap that went off leaves with its burst; true when the id was a trap.
bool trigger_trap(App& app, std::uint32_t id) {
  auto& traps = app.game.game_state.world.skill_units;
  const auto it = traps.find(id);
  if (it == traps.end()) return false;
  const auto trap = it->second;
  traps.erase(it);
  if (const auto effect = effects::skill_units::trap_trigger_effect(trap.unit_type)) {
    app.world.effect_queue.spawn_at(*effect, trap.position);
  }
  return true;
}

void reload_unit_sprite(App& app, std::uint32_t id, bool local) {
  const auto* unit = app.game.game_state.world.entities.get(id);
  if (unit == nullptr) return;
  const auto u = *unit;
  const auto body = body_job_for(u.class_, u.effect_state);
  if (local) {
    const auto weapon_type = u.weapon_type != game::sprite_path::kNoWeapon
                                 ? u.weapon_type
                                 : game::sprite_path::weapon_view_id_to_type(u.weapon);
    app.load_player_sprite(id, body, u.sex, u.hair, u.hair_colour, u.clothes_colour, weapon_type,
                           u.weapon, u.head_top, u.head_mid, u.head_bottom, u.shield);
  } else {
    app.load_entity_sprite(id, u.type, body, u.sex, u.hair, u.weapon, u.shield, u.head_top,
                           u.head_mid, u.head_bottom, u.hair_colour);
  }
}

void congratulate_job(App& app, std::uint16_t job) {
  auto& state = app.game.game_state;
  app.world.windows.skill_tree.open = false;
  const auto text =
      fmt::format("Your job has changed to {}.", game::character::job_class_name(job));
  app.world.windows.chat.add_system(text);
  state.poptips.push(text);
  state.banner.enqueue(text, 1);
}

}  // namespace unit_notices_detail

}  // namespace

namespace events::unit_notices {

namespace ev = game::event;

void on_mvp(App& app, EventLoop&, ev::MvpAnnounced& p) {
  app.world.effect_queue.spawn_on(models::enums::EffectId::Mvp, p.aid);
  if (const auto at = app.entity_world_pos(p.aid)) {
    app.world.sound_queue.world_at_depth(unit_notices_detail::kMvpSound, *at, 0.0F);
  } else {
    app.world.sound_queue.ui(unit_notices_detail::kMvpSound);
  }
}

void on_mvp_reward(App& app, EventLoop&, ev::MvpRewardReceived& p) {
  auto& chat = app.world.windows.chat;
  const auto& names = app.game.game_state.tables.item_names;
  std::visit(
      [&](const auto& reward) {
        using Reward = std::decay_t<decltype(reward)>;
        if constexpr (std::is_same_v<Reward, game::event::MvpRewardExp>) {
          chat.add_message(
              fmt::format("Congratulations! You are the MVP! Your reward EXP Points are {} !!",
                          reward.amount),
              unit_notices_detail::kCyan, ui_component::game::ChatLineKind::System);
        } else if constexpr (std::is_same_v<Reward, game::event::MvpRewardItem>) {
          chat.add_message(
              fmt::format("Congratulations! You are the MVP! Your reward item is {} !!",
                          names.get_name_or_id(reward.item_id)),
              unit_notices_detail::kCyan, ui_component::game::ChatLineKind::System);
        } else {
          chat.add_message(
              "You are the MVP, but cannot obtain the reward because you are overweight.",
              unit_notices_detail::kRed, ui_component::game::ChatLineKind::System);
        }
      },
      p.reward);
}

void on_fame_points(App& app, EventLoop&, ev::FamePointsChanged& p) {
  app.world.windows.chat.add_system(p.kind.point_line(p.point, p.total_point));
}

void on_pvp_points(App& app, EventLoop&, ev::PvpPointsReceived& p) {
  app.world.windows.chat.add_message(
      fmt::format("You have {} win(s), {} loss(es) and {} PvP point(s).", p.win_point, p.lose_point,
                  p.point),
      unit_notices_detail::kCyan, ui_component::game::ChatLineKind::System);
}

void on_attack_range(App& app, EventLoop&, ev::AttackRangeChanged& p) {
  app.game.game_state.actions.attack_range = p.range;
}

void on_target_out_of_range(App& app, EventLoop&, ev::TargetOutOfRange& p) {
  auto& state = app.game.game_state;
  auto& actions = state.actions;
  actions.attack_range = p.range;
  auto& entities = state.world.entities;
  const auto target = entities.resolve_key(p.target_aid);
  if (!actions.attack_target || *actions.attack_target != target) return;
  auto* unit = entities.get_mut(target);
  const bool alive =
      unit != nullptr && unit->state != game::EntityState::Dead && !unit->fade_out.has_value();
  if (alive || state.world.skill_units.contains(target)) {
    if (unit != nullptr &&
        map_cells::accept(app, "Attack target position", target, p.target_x, p.target_y)) {
      unit->movement.correct_to_cell(static_cast<float>(p.target_x),
                                     static_cast<float>(p.target_y));
    }
    auto* player = entities.player_mut();
    if (player != nullptr && map_cells::accept(app, "Attacker position", player->id, p.x, p.y)) {
      player->movement.correct_to_cell(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    actions.attack_repeat_timer_s = 0.0F;
    const bool lock_on = actions.lock_on;
    if (app.begin_attack(target, actions.continuous_attack)) return;
    actions.lock_on = lock_on;
  }
  app.stop_attacking();
}

void on_look_changed(App& app, EventLoop&, ev::UnitLookChanged& p) {
  namespace detail = unit_notices_detail;
  if (p.atype == detail::kLookClass && p.value == detail::kTrapTriggered &&
      detail::trigger_trap(app, p.gid)) {
    return;
  }
  auto& state = app.game.game_state;
  auto& entities = state.world.entities;
  const bool local = entities.player_id() == p.gid;
  std::optional<std::pair<std::uint8_t, std::uint16_t>> hand_look;
  if (p.atype == detail::kLookWeapon && local) {
    state.character.weapon_view = p.value;
    state.character.shield_view = p.value2;
    hand_look = state.character.resolve_hand_look();
  }
  auto* unit = entities.get_mut(p.gid);
  if (unit == nullptr) return;
  bool job_changed = false;
  if (p.atype == detail::kLookClass) {
    job_changed = unit->class_ != 0 && unit->class_ != p.value;
  }
  if (p.atype == detail::kLookWeapon) {
    unit->weapon_type =
        hand_look ? hand_look->first : game::sprite_path::weapon_view_id_to_type(p.value);
    unit->weapon = p.value;
    unit->shield = hand_look ? hand_look->second : p.value2;
  } else {
    unit->apply_sprite_change(p.atype, p.value);
  }
  detail::reload_unit_sprite(app, p.gid, local);
  if (job_changed && local) detail::congratulate_job(app, p.value);
}

}  // namespace events::unit_notices

}  // namespace kelvanor::client_core
