// The left click over the world: one decision in a fixed order of tests,
// from the pet-capture roulette down to a plain walk. Nothing here moves
// the world: every outcome is a request to the server, or a note of what a
// later frame finishes (the attack, a pickup, a skill waiting for range, a
// move queued behind an action).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/autocounter.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/path.hpp>
#include <kelvanor/game/targeting.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include "core/cells.hpp"
#include "core/unit_codes.hpp"
#include "events/chat.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvanor::client_core {

namespace {

using game::EntityState;
using game::EntityType;
using models::enums::SkillEnum;
namespace sender = network::sender;
namespace owner_command = ai::owner_command;

auto& left_click_log() {
  static const auto logger = common::logger("kelvanor_client::input");
  return logger;
}

using unit_codes::kOptionHiding;
// Map flag: players may only be attacked with shift held (or no-shift mode).
constexpr std::uint64_t kMapShiftToAttackPlayers = 0x10;
constexpr std::uint8_t kActionAttack = 7;
constexpr std::uint8_t kTargetingUnit = 0;
constexpr std::uint8_t kTargetingGround = 1;
constexpr std::uint8_t kTargetingSkillUnit = 2;
using unit_codes::kNoCompanionMove;
constexpr std::uint8_t kCompanionAimUnit = 0;
constexpr std::uint8_t kCompanionAimGround = 1;

using CellXY = std::array<std::uint16_t, 2>;

// A unit's cell: its position rounded, within 0..65535.
CellXY cell_of(const game::Entity& unit) {
  const auto position = unit.movement.position();
  return {cells::nearest_cell(position.x), cells::nearest_cell(position.y)};
}

bool is_hidden(const game::Entity* unit) {
  return unit != nullptr && (unit->effect_state & kOptionHiding) != 0;
}

bool in_action_state(const game::Entity& unit) {
  return unit.state == EntityState::Attacking || unit.state == EntityState::Pickup;
}

std::int32_t chebyshev(const CellXY& a, std::int32_t bx, std::int32_t by) {
  return std::max(std::abs(std::int32_t{a[0]} - bx), std::abs(std::int32_t{a[1]} - by));
}

// The target class of a skill aimed at a unit, from its targeting kind.
std::uint8_t target_class(std::optional<std::uint8_t> kind) {
  if (!kind) return 0;
  switch (*kind) {
    case 2:
      return 3;
    case 3:
    case 4:
      return 2;
    case 5:
      return 1;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// A unit's id as the input trace writes it, "none" without one.
std::string id_or_none(const std::optional<std::uint32_t>& id) {
  return id ? std::to_string(*id) : std::string("none");
}

// The companion order the click would give, in the order the click takes
// them (a patrol before a skill), as the input trace names it: "none"
// without one.
std::string pending_companion_text(const PlayerActions& actions) {
  const auto companion = [](bool mercenary) { return mercenary ? "mercenary" : "homunculus"; };
  if (actions.pending_companion_move != kNoCompanionMove) {
    return fmt::format("patrol by the {}", companion(actions.pending_companion_move == 1));
  }
  if (!actions.pending_companion_skill) return "none";
  const auto aim = actions.pending_companion_skill_aim;
  const char* target = aim == kCompanionAimUnit     ? "a unit"
                       : aim == kCompanionAimGround ? "a cell"
                                                    : "a ground unit";
  return fmt::format("skill {} level {} by the {} on {}", *actions.pending_companion_skill,
                     actions.pending_companion_skill_level,
                     companion(actions.pending_companion_skill_mercenary), target);
}

}  // namespace

bool App::is_local_player_incapacitated() const {
  const auto* player = game.game_state.world.entities.player();
  if (player == nullptr) return false;
  return player->incapacitated || (player->body_state >= 1 && player->body_state <= 4) ||
         player->shop_sign.has_value();
}

bool App::player_hide_move_blocked() const {
  const auto& state = game.game_state;
  if (!is_hidden(state.world.entities.player())) return false;
  return state.skills.get_skill_mut(SkillEnum::RgTunneldrive) == nullptr;
}

void App::send_attack_packet(std::uint32_t target) {
  auto& actions = game.game_state.actions;
  actions.last_attack_request = target;
  actions.lock_on = true;
  send_request(sender::build_action_request_packet(target, kActionAttack, network.packet_version));
}

void App::stop_attacking() {
  auto& actions = game.game_state.actions;
  actions.attack_target.reset();
  if (actions.lock_on) {
    actions.lock_on = false;
    send_request(sender::build_cancel_lockon_packet(network.packet_version));
  }
}

bool App::try_move_toward(std::uint16_t to_x, std::uint16_t to_y, std::uint16_t from_x,
                          std::uint16_t from_y, std::int16_t range) {
  auto& state = game.game_state;
  auto& units = state.world.entities;
  if (game::autocounter::player_in_autocounter(units)) {
    if (const auto id = units.player_id()) units.apply_skill_cast_cancel(*id);
    return false;
  }
  if (is_local_player_incapacitated() || player_hide_move_blocked()) return false;
  const auto* player = units.player();
  if (player != nullptr && in_action_state(*player)) return false;
  if (!state.session.walk_grid) return false;
  const auto walk =
      game::path::try_move_to_range(*state.session.walk_grid, from_x, from_y, to_x, to_y, range);
  if (!walk) return false;
  const bool already_there =
      player != nullptr && player->movement.moving && !player->movement.path.empty() &&
      player->movement.path.back().x == walk->to_x && player->movement.path.back().y == walk->to_y;
  auto& asked = state.actions.walk_in_flight;
  const bool already_asked =
      walk_answer_awaited() && asked->x == walk->to_x && asked->y == walk->to_y;
  if (!already_there && !already_asked) {
    send_request(sender::build_request_move_packet(walk->to_x, walk->to_y, network.packet_version));
    asked = PlayerActions::WalkInFlight{walk->to_x, walk->to_y, now_s()};
  }
  return true;
}

bool App::walk_answer_awaited() const {
  // A walk the server refused is never answered: after a second the player
  // counts as standing where it is.
  constexpr float kWalkAnswerWaitSeconds = 1.0F;
  const auto& asked = game.game_state.actions.walk_in_flight;
  return asked && now_s() - asked->asked_at_s < kWalkAnswerWaitSeconds;
}

bool App::begin_attack(std::uint32_t target, bool continuous) {
  auto& state = game.game_state;
  auto& actions = state.actions;
  const auto* player = state.world.entities.player();
  if (is_hidden(player)) return false;
  actions.pending_pickup.reset();
  actions.queued_move.reset();
  actions.queued_move_awaited_state = 255;
  actions.continuous_attack = continuous;
  actions.lock_on = false;
  const auto target_cell = attack_target_cell(target);
  if (!target_cell || player == nullptr) return false;
  const auto from = cell_of(*player);
  const auto range = static_cast<std::int16_t>(actions.attack_range);
  if (game::path::in_attack_range(from[0], from[1], (*target_cell)[0], (*target_cell)[1], range)) {
    send_attack_packet(target);
    actions.attack_target = target;
    actions.attack_repeat_timer_s = input::kAttackRepeatSeconds;
    return true;
  }
  if (try_move_toward((*target_cell)[0], (*target_cell)[1], from[0], from[1], range)) {
    actions.attack_target = target;
    return true;
  }
  return false;
}

bool App::turn_while_sitting(std::int32_t x, std::int32_t y) {
  auto* player = game.game_state.world.entities.player_mut();
  if (player == nullptr || player->state != EntityState::Sitting) return false;
  const auto position = player->movement.position();
  const float dx = static_cast<float>(x) - position.x;
  const float dy = static_cast<float>(y) - position.y;
  if (std::abs(dx) < 0.01F && std::abs(dy) < 0.01F) return true;

  // The direction toward the cell from the signs of the step, indexed by
  // (sign x + 1) * 3 + (sign y + 1).
  constexpr std::array<std::uint8_t, 9> kDirectionBySigns{3, 2, 1, 4, 0, 0, 5, 6, 7};
  const auto sign = [](float value) { return value > 0.0F ? 1 : (value < 0.0F ? -1 : 0); };
  const std::uint8_t t =
      kDirectionBySigns[static_cast<std::size_t>((sign(dx) + 1) * 3 + (sign(dy) + 1))];
  const std::uint8_t b = player->body_direction;
  std::uint8_t body = b;
  std::uint8_t head = player->head_direction;
  switch ((b - t + 8) % 8) {
    case 0:
    case 4:
      body = t;
      head = 0;
      break;
    case 1:
      if (head == 1) {
        body = t;
        head = 0;
      } else {
        head = 1;
      }
      break;
    case 2:
    case 3:
      body = static_cast<std::uint8_t>((t + 1) % 8);
      head = 1;
      break;
    case 5:
    case 6:
      body = static_cast<std::uint8_t>((t + 7) % 8);
      head = 2;
      break;
    default:  // 7
      if (head == 2) {
        body = t;
        head = 0;
      } else {
        head = 2;
      }
      break;
  }
  if (body != b) player->set_body_direction(body);
  player->head_direction = head;
  send_request(sender::build_change_direction_packet(head, body, network.packet_version));
  return true;
}

void App::check_pending_pickup() {
  auto& state = game.game_state;
  auto& actions = state.actions;
  if (!actions.pending_pickup) return;
  const auto item = state.world.floor_items.find(*actions.pending_pickup);
  if (item == state.world.floor_items.end()) {
    actions.pending_pickup.reset();
    return;
  }
  const auto* player = state.world.entities.player();
  if (player == nullptr || player->movement.moving || in_action_state(*player)) return;
  const auto from = cell_of(*player);
  const std::int32_t item_x = item->second.x;
  const std::int32_t item_y = item->second.y;
  if (chebyshev(from, item_x, item_y) <= 1) {
    send_request(sender::build_pickup_item_packet(item->first, network.packet_version));
    actions.pending_pickup.reset();
    return;
  }
  if (!state.session.walk_grid) return;
  const auto walk =
      game::path::try_move_to(*state.session.walk_grid, from[0], from[1], item_x, item_y);
  if (!walk) {
    actions.pending_pickup.reset();
    return;
  }
  send_request(sender::build_request_move_packet(walk->to_x, walk->to_y, network.packet_version));
}

void App::cast_on_ground(SkillEnum skill, std::uint16_t level, std::uint16_t x, std::uint16_t y) {
  if (skill == SkillEnum::HtTalkiebox || skill == SkillEnum::RgGraffiti) {
    world.windows.skill_talkbox.emplace(skill, level, x, y);
    return;
  }
  send_request(
      sender::build_use_skill_to_ground_packet(skill, level, x, y, network.packet_version));
}

void App::trace_left_click(bool alt_order) const {
  if (!profiling::debug::trace_input()) return;
  const auto order = alt_order ? std::string("Alt order to the mercenary")
                               : pending_companion_text(game.game_state.actions);
  left_click_log()->info("handle_left_click: pending_companion={} hovered_entity={}", order,
                         id_or_none(hover.record.cursor_unit));
}

void App::handle_left_click() {
  auto& state = game.game_state;
  auto& actions = state.actions;
  auto& companions = state.companions;
  auto& units = state.world.entities;
  const auto& record = hover.record;
  const auto version = network.packet_version;
  const auto player_id = units.player_id();

  // Every click is traced, whatever it goes on to do.
  trace_left_click(false);
  // The roulette spins: the first click stops it (the capture's intent
  // asks once, a click again while it is on its way says nothing); nothing
  // else meanwhile.
  if (companions.capture_roulette != Companions::kRouletteClosed) {
    if (!companions.capture_result_arrived) {
      screens.pending_ui_events.push_back(
          GameEvent::make(game::event::TryCapture{companions.capture_target}));
    }
    return;
  }
  if (companions.capture_awaiting) {
    if (record.cursor_unit && record.cursor_unit != companions.pet) {
      const auto* unit = units.get(*record.cursor_unit);
      if (unit != nullptr && unit->type == EntityType::Monster && !unit->is_pet) {
        open_capture_roulette(unit->id);
      }
    }
    return;
  }
  if (actions.marriage_proposal_pending) {
    if (record.hovered_player) {
      actions.marriage_proposal_pending = false;
      // The proposal's own event sends the request, in the next frame's
      // intents.
      screens.pending_ui_events.push_back(GameEvent::make(
          game::event::ProposeMarriage{units.account_id_of(*record.hovered_player)}));
    }
    return;
  }
  if (world.windows.npc_dialog.is_showing() || world.windows.npc_shop.is_open()) return;
  if (game::autocounter::player_in_autocounter(units)) {
    if (player_id) units.apply_skill_cast_cancel(*player_id);
    return;
  }
  const auto* player = units.player();
  if (state.casting_blocks_action() ||
      (player != nullptr && player->state == EntityState::SkillExec)) {
    return;
  }
  const auto shop_owner = record.cursor_unit ? record.cursor_unit : record.hovered_vending_board;
  if (shop_owner && shop_owner == player_id && player != nullptr && player->shop_sign) {
    close_own_shop();
    return;
  }
  if (record.hovered_chat_room) {
    events::chat::join_chat_room(*this, *record.hovered_chat_room);
    return;
  }
  if (actions.pending_companion_move != kNoCompanionMove) {
    const bool mercenary = actions.pending_companion_move == 1;
    actions.pending_companion_move = kNoCompanionMove;
    if (const auto cell = hovered_cell()) {
      push_owner_command_to(mercenary, owner_command::Patrol{(*cell)[0], (*cell)[1]},
                            input.shift_held);
    }
    return;
  }
  if (actions.pending_companion_skill) {
    const auto skill_id = *actions.pending_companion_skill;
    actions.pending_companion_skill.reset();
    const auto level = actions.pending_companion_skill_level;
    const bool mercenary = actions.pending_companion_skill_mercenary;
    std::optional<ai::OwnerCommand> order;
    if (actions.pending_companion_skill_aim == kCompanionAimGround) {
      if (const auto cell = hovered_cell()) {
        order = owner_command::SkillOnGround{(*cell)[0], (*cell)[1], skill_id, level};
      }
    } else {
      const auto target = actions.pending_companion_skill_aim == kCompanionAimUnit
                              ? record.cursor_unit
                              : record.unit_at_hovered_cell;
      if (target) order = owner_command::SkillOnTarget{*target, skill_id, level};
    }
    if (order) push_owner_command_to(mercenary, *order, input.shift_held);
    return;
  }
  if (is_local_player_incapacitated()) return;

  if (actions.targeting_mode != kNoSkill) {
    const auto mode = actions.targeting_mode;
    const auto level = actions.targeting_level;
    const auto skill = SkillEnum::try_from_value(actions.targeting_skill);
    if (!skill || (is_hidden(player) && !unit_codes::usable_while_hidden(*skill))) {
      actions.targeting_mode = kNoSkill;
      return;
    }
    if (skill_on_cooldown(*skill)) return;
    actions.targeting_mode = kNoSkill;
    const auto known = state.resolve_cast_skill(*skill);
    const std::int32_t range = known ? known->second : 1;
    if (player == nullptr) return;
    const auto from = cell_of(*player);
    const auto skill_id = static_cast<std::uint16_t>(skill->id());

    if (mode == kTargetingGround) {
      actions.attack_target.reset();
      const auto cell = hovered_cell();
      if (!cell) return;
      const auto x = static_cast<std::uint16_t>((*cell)[0]);
      const auto y = static_cast<std::uint16_t>((*cell)[1]);
      if (chebyshev(from, x, y) <= range) {
        cast_on_ground(*skill, level, x, y);
      } else {
        actions.pending_ground_skill = skill_id;
        actions.pending_ground_skill_level = level;
        actions.pending_ground_cell = {x, y};
        try_move_toward(x, y, from[0], from[1], static_cast<std::int16_t>(range));
      }
      return;
    }
    if (mode == kTargetingSkillUnit) {
      const auto target = record.unit_at_hovered_cell;
      const auto found =
          target ? state.world.skill_units.find(*target) : state.world.skill_units.end();
      if (found == state.world.skill_units.end()) return;
      if (chebyshev(from, found->second.x, found->second.y) <= range) {
        send_request(sender::build_use_skill_packet(*skill, level, found->first, version));
      } else {
        actions.pending_trap_skill = skill_id;
        actions.pending_trap_skill_level = level;
        actions.pending_trap_id = found->first;
        try_move_toward(found->second.x, found->second.y, from[0], from[1],
                        static_cast<std::int16_t>(range));
      }
      actions.attack_target.reset();
      return;
    }
    if (mode != kTargetingUnit) return;
    const auto target_class_of_skill =
        target_class(known ? std::optional{known->first} : std::nullopt);
    const auto* unit = record.cursor_unit ? units.get(*record.cursor_unit) : nullptr;
    if (unit == nullptr) return;
    const game::targeting::MapProperty map{
        static_cast<std::uint32_t>(state.session.map_property_flags),
        state.session.map_property_type};
    bool allowed =
        game::targeting::skill_target_allowed(target_class_of_skill, *unit, map, player_id);
    if (allowed && unit->type == EntityType::Monster && !actions.no_shift) {
      // Supportive skills need shift on monsters; the others need it released.
      allowed = input.shift_held == (target_class_of_skill == 1);
    }
    if (!allowed) return;
    const auto to = cell_of(*unit);
    const auto target = unit->id;
    if (chebyshev(from, to[0], to[1]) <= range) {
      send_request(sender::build_use_skill_packet(*skill, level, target, version));
      if (*skill == SkillEnum::BsRepairweapon) actions.repair_target = target;
      actions.attack_target.reset();
    } else if (try_move_toward(to[0], to[1], from[0], from[1], static_cast<std::int16_t>(range))) {
      actions.pending_unit_skill = skill_id;
      actions.pending_unit_skill_flag = 1;
      actions.pending_unit_skill_level = level;
      actions.attack_target = target;
    }
    return;
  }

  if (record.hovered_floor_item) {
    if (is_hidden(player)) return;
    actions.attack_target.reset();
    if (state.world.floor_items.contains(*record.hovered_floor_item)) {
      actions.pending_pickup = record.hovered_floor_item;
    } else {
      actions.pending_pickup.reset();
    }
    check_pending_pickup();
    return;
  }
  const auto vendor = record.cursor_unit ? record.cursor_unit : record.hovered_vending_board;
  if (vendor && vendor != player_id) {
    const auto* unit = units.get(*vendor);
    if (unit != nullptr && unit->shop_sign) {
      // The zone knows a shop by its owner's account, as it named it with
      // the sign; the shop's intent asks for its list.
      screens.pending_ui_events.push_back(
          GameEvent::make(game::event::BrowseVendingShop{units.account_id_of(*vendor)}));
      return;
    }
  }
  const auto* cursor_unit = record.cursor_unit ? units.get(*record.cursor_unit) : nullptr;
  if (cursor_unit != nullptr && cursor_unit->category() == 1) {
    send_request(sender::build_contact_npc_packet(cursor_unit->id, version));
    return;
  }
  std::optional<std::uint32_t> attack;
  if (cursor_unit != nullptr) {
    if (cursor_unit->type == EntityType::Monster) {
      if (!input.shift_held && !cursor_unit->is_pet) attack = cursor_unit->id;
    } else if (cursor_unit->type == EntityType::Player) {
      const auto flags = state.session.map_property_flags;
      if (game::targeting::can_attack(*cursor_unit, static_cast<std::uint32_t>(flags),
                                      state.session.map_property_type, player_id) &&
          ((flags & kMapShiftToAttackPlayers) == 0 || input.shift_held || actions.no_shift)) {
        attack = cursor_unit->id;
      }
    }
  }
  if (!attack && record.unit_at_hovered_cell &&
      state.world.skill_units.contains(*record.unit_at_hovered_cell)) {
    attack = record.unit_at_hovered_cell;
  }
  if (attack) {
    begin_attack(*attack, input.ctrl_held || actions.no_ctrl);
    return;
  }

  // The ground: walk there (or turn, or queue the walk behind an action).
  stop_attacking();
  actions.pending_pickup.reset();
  actions.pending_ground_skill.reset();
  actions.pending_trap_skill = kNoSkill;
  if ((player != nullptr && player->no_walk_status) || player_hide_move_blocked()) return;
  const auto cell = hovered_cell();
  if (!cell) return;
  if (turn_while_sitting((*cell)[0], (*cell)[1])) return;
  if (player == nullptr) return;
  const auto x = static_cast<std::uint16_t>((*cell)[0]);
  const auto y = static_cast<std::uint16_t>((*cell)[1]);
  if (in_action_state(*player)) {
    actions.queued_move = std::pair{x, y};
    actions.queued_move_awaited_state = static_cast<std::uint8_t>(player->state);
    return;
  }
  if (!state.session.walk_grid) return;
  const auto from = cell_of(*player);
  if (const auto walk = game::path::try_move_to(*state.session.walk_grid, from[0], from[1], x, y)) {
    send_request(sender::build_request_move_packet(walk->to_x, walk->to_y, version));
  }
}

}  // namespace kelvanor::client_core
