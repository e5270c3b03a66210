// The steps of the per-frame updates that carry the player's own actions
// on: the held left button, the move queued behind an action, the pickup the
// player walks to, the auto-attack, the progress bar and the skills waiting
// for range or a cooldown.
#include "core/cells.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/game/path.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace kelvanor::client_core {

namespace {

using game::EntityState;
using models::enums::SkillEnum;
namespace sender = network::sender;

constexpr std::uint8_t kNoAwaitedState = 255;
constexpr std::uint32_t kFirstSpecialSkillId = 10000;

using CellXY = std::array<std::uint16_t, 2>;

// A unit's cell, (0, 0) without one.
CellXY cell_of(const game::Entity* unit) {
  if (unit == nullptr) return {0, 0};
  const auto position = unit->movement.position();
  return {cells::nearest_cell(position.x), cells::nearest_cell(position.y)};
}

std::int32_t distance(const CellXY& a, const CellXY& b) {
  return std::max(std::abs(std::int32_t{a[0]} - std::int32_t{b[0]}),
                  std::abs(std::int32_t{a[1]} - std::int32_t{b[1]}));
}

bool in_state(const game::Entity* unit, std::initializer_list<EntityState> states) {
  return unit != nullptr && std::find(states.begin(), states.end(), unit->state) != states.end();
}

// Sitting, casting, showing a skill or dead: a pending skill waits.
bool busy_for_skill(const game::Entity* unit) {
  return in_state(unit, {EntityState::Sitting, EntityState::Casting, EntityState::SkillExec,
                         EntityState::Dead});
}

bool gone(const game::Entity* unit) {
  return unit == nullptr || unit->state == EntityState::Dead || unit->fade_out.has_value();
}

void stop_walk(game::Entity* unit) {
  if (unit == nullptr) return;
  unit->movement.moving = false;
  unit->movement.path.clear();
  unit->movement.arrival_times.clear();
  unit->movement.segment = 0;
}

// The range of a skill waiting for a ground cell or a skill unit: the
// learned skill's, else a mercenary's or the homunculus's skill of that
// kind, else the range an item grants it with, else 1.
std::int32_t waiting_skill_range(GameState& state, SkillEnum skill) {
  if (const auto* learned = state.skills.get_skill_mut(skill)) return learned->range;
  const auto in = [&](const std::vector<game::skill::SkillData>& skills) {
    return std::find_if(skills.begin(), skills.end(),
                        [&](const auto& entry) { return entry.skill == skill; });
  };
  if (const auto& mercenary = state.companions.mercenary) {
    if (const auto it = in(mercenary->skills); it != mercenary->skills.end()) return it->range;
  }
  if (const auto& homunculus = state.companions.homunculus) {
    if (const auto it = in(homunculus->skills); it != homunculus->skills.end()) return it->range;
  }
  if (const auto grant = state.character.item_skills.get(skill)) {
    return game::skill::unpack_item_skill_grant(*grant).range;
  }
  return 1;
}

}  // namespace

void App::repeat_held_click(float dt_s) {
  const auto& state = game.game_state;
  const auto& actions = state.actions;
  const auto& windows = world.windows;
  if (!input.left_held || state.session.screen != screen::kInGame || input.left_press_on_ui ||
      actions.attack_target || actions.targeting_mode != kNoSkill || windows.chat.input_active ||
      windows.npc_dialog.is_showing() || windows.npc_shop.is_open()) {
    return;
  }
  if (const auto& area = windows.chat.rect) {
    const auto x = static_cast<float>(input.cursor[0]);
    const auto y = static_cast<float>(input.cursor[1]);
    if (area->contains({x, y})) return;
  }
  input.hold_click_timer_s -= dt_s;
  if (input.hold_click_timer_s <= 0.0F) {
    handle_left_click();
    input.hold_click_timer_s = input::kHoldClickRepeatSeconds;
  }
}

void App::update_queued_move() {
  const auto& actions = game.game_state.actions;
  if (!actions.queued_move) return;
  const auto* player = game.game_state.world.entities.player();
  const auto awaited = actions.queued_move_awaited_state;
  const bool due = player != nullptr ? awaited == kNoAwaitedState ||
                                           static_cast<std::uint8_t>(player->state) != awaited
                                     : awaited != kNoAwaitedState;
  if (due) send_queued_move();
}

void App::send_queued_move() {
  auto& state = game.game_state;
  auto& actions = state.actions;
  actions.queued_move_awaited_state = kNoAwaitedState;
  const auto cell = std::exchange(actions.queued_move, std::nullopt);
  const auto* player = state.world.entities.player();
  if (!cell || player == nullptr || player->state == EntityState::Dead ||
      !state.session.walk_grid) {
    return;
  }
  const auto from = cell_of(player);
  if (const auto walk = game::path::try_move_to(*state.session.walk_grid, from[0], from[1],
                                                cell->first, cell->second)) {
    send_own_request(
        sender::build_request_move_packet(walk->to_x, walk->to_y, network.packet_version));
  }
}

void App::continue_pickup() {
  if (game.game_state.actions.pending_pickup) check_pending_pickup();
}

void App::finish_progress_bar() {
  auto& bar = game.game_state.session.progress_bar;
  if (!bar) return;
  bar.reset();
  // The end answers the zone's progress bar: it goes out to the zone that
  // showed it.
  send_answer(sender::build_progress_done_packet(network.packet_version));
}

void App::continue_attack(float dt_s) {
  auto& state = game.game_state;
  auto& actions = state.actions;
  auto& units = state.world.entities;
  actions.attack_repeat_timer_s = std::max(actions.attack_repeat_timer_s - dt_s, 0.0F);

  if (actions.pending_unit_skill == kNoSkill && actions.attack_target) {
    const auto target = *actions.attack_target;
    const auto* player = units.player();
    bool go_on = true;
    if (gone(units.get(target)) && !state.world.skill_units.contains(target)) go_on = false;
    if (go_on && in_state(player, {EntityState::Casting})) {
      const bool free_cast = state.skills.get_skill_mut(SkillEnum::SaFreecast) != nullptr;
      if (!free_cast ||
          (player->skill_in_use && player->skill_in_use->id() >= kFirstSpecialSkillId)) {
        go_on = false;
      }
    }
    if (go_on &&
        in_state(player, {EntityState::Sitting, EntityState::SkillExec, EntityState::Dead})) {
      go_on = false;
    }
    if (!go_on) {
      actions.attack_target.reset();
    } else if (actions.continuous_attack || input.left_held) {
      if (actions.attack_repeat_timer_s <= 0.0F) {
        const auto target_cell =
            attack_target_cell(target).value_or(std::array<std::uint16_t, 2>{});
        const auto from = cell_of(player);
        const auto range = static_cast<std::int16_t>(actions.attack_range);
        if (game::path::in_attack_range(from[0], from[1], target_cell[0], target_cell[1], range)) {
          const bool held_back =
              in_state(player, {EntityState::Dead, EntityState::Pickup, EntityState::Sitting,
                                EntityState::SkillExec}) ||
              (in_state(player, {EntityState::Attacking}) &&
               actions.last_attack_request == target) ||
              (in_state(player, {EntityState::Casting}) && state.casting_blocks_action());
          if (!held_back) {
            send_attack_packet(target);
            actions.attack_repeat_timer_s = input::kAttackRepeatSeconds;
          }
        } else if (!state.casting_blocks_action() && player != nullptr &&
                   !in_state(player,
                             {EntityState::Sitting, EntityState::SkillExec, EntityState::Dead})) {
          try_move_toward(target_cell[0], target_cell[1], from[0], from[1], range);
        }
      }
    } else {
      stop_attacking();
    }
  }

  auto& bar = state.session.progress_bar;
  if (bar) {
    bar->advance(dt_s);
    if (bar->full()) finish_progress_bar();
  }
}

void App::continue_pending_skills() {
  auto& state = game.game_state;
  auto& actions = state.actions;
  auto& units = state.world.entities;
  const auto version = network.packet_version;

  // A skill on a unit: the unit is the attack target.
  if (actions.pending_unit_skill != kNoSkill && actions.pending_unit_skill_flag != 0) {
    const auto clear = [&] {
      actions.pending_unit_skill = kNoSkill;
      actions.pending_unit_skill_flag = 0;
    };
    const auto skill = SkillEnum::try_from_value(actions.pending_unit_skill);
    auto* player = units.player_mut();
    if (!actions.attack_target || !skill) {
      clear();
    } else if (const auto* target = units.get(*actions.attack_target); gone(target)) {
      clear();
      actions.attack_target.reset();
    } else if (!busy_for_skill(player)) {
      const auto known = state.resolve_cast_skill(*skill);
      const std::int32_t range = known ? known->second : 1;
      const auto from = cell_of(player);
      const auto to = cell_of(target);
      if (distance(from, to) > range &&
          (player == nullptr || player->movement.moving || walk_answer_awaited())) {
        try_move_toward(to[0], to[1], from[0], from[1], static_cast<std::int16_t>(range));
      } else {
        // Standing still out of range casts anyway: the server judges it.
        stop_walk(player);
        if (!skill_on_cooldown(*skill)) {
          send_own_request(sender::build_use_skill_packet(*skill, actions.pending_unit_skill_level,
                                                          target->id, version));
          clear();
          actions.attack_target.reset();
        }
      }
    }
  }

  const float now = now_s();
  if (actions.pending_ground_skill) {
    const auto skill = SkillEnum::try_from_value(*actions.pending_ground_skill);
    auto* player = units.player_mut();
    if (!skill) {
      actions.pending_ground_skill.reset();
    } else if (!busy_for_skill(player)) {
      const std::int32_t range = waiting_skill_range(state, *skill);
      const auto from = cell_of(player);
      const CellXY to{actions.pending_ground_cell.first, actions.pending_ground_cell.second};
      if (distance(from, to) > range &&
          (player == nullptr || player->movement.moving || walk_answer_awaited())) {
        try_move_toward(to[0], to[1], from[0], from[1], static_cast<std::int16_t>(range));
      } else {
        stop_walk(player);
        if (!state.cooldowns.is_on_cooldown(*skill, now)) {
          cast_on_ground(*skill, actions.pending_ground_skill_level, to[0], to[1]);
          actions.pending_ground_skill.reset();
        }
      }
    }
  }

  if (actions.pending_trap_skill != kNoSkill) {
    const auto skill = SkillEnum::try_from_value(actions.pending_trap_skill);
    const auto found = state.world.skill_units.find(actions.pending_trap_id);
    auto* player = units.player_mut();
    if (!skill || found == state.world.skill_units.end()) {
      actions.pending_trap_skill = kNoSkill;
    } else if (!busy_for_skill(player)) {
      const std::int32_t range = waiting_skill_range(state, *skill);
      const auto from = cell_of(player);
      const CellXY to{found->second.x, found->second.y};
      if (distance(from, to) > range &&
          (player == nullptr || player->movement.moving || walk_answer_awaited())) {
        try_move_toward(to[0], to[1], from[0], from[1], static_cast<std::int16_t>(range));
      } else {
        stop_walk(player);
        if (!skill_on_cooldown(*skill)) {
          send_own_request(sender::build_use_skill_packet(*skill, actions.pending_trap_skill_level,
                                                          found->first, version));
          actions.pending_trap_skill = kNoSkill;
        }
      }
    }
  }
}

}  // namespace kelvanor::client_core
