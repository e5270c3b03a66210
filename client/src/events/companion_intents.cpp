#include "events/companion_intents.hpp"

#include "core/unit_codes.hpp"
#include "events/waits.hpp"

#include <kelvanor/ai/config.hpp>
#include <kelvanor/ai/owner_command.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/models/enums/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto& companion_intents_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::companion_intents");
  return logger;
}

// How a companion skill is aimed while it waits for the player's pick.
constexpr std::uint8_t kAimAtUnit = 0;
constexpr std::uint8_t kAimAtGround = 1;
constexpr std::uint8_t kAimAtTrap = 2;

// The target kinds, by their place in the target-type enumeration.
constexpr std::uint8_t kTargetsUnit = 1;
constexpr std::uint8_t kTargetsGround = 2;
constexpr std::uint8_t kTargetsFriend = 5;
constexpr std::uint8_t kTargetsTrap = 6;

std::string companion_skill_name(std::uint16_t skill_id) {
  if (const auto skill = models::enums::SkillEnum::try_from_value(skill_id)) {
    return std::string(skill->debug_name());
  }
  return std::to_string(skill_id);
}

std::string target_kind_name(std::uint8_t kind) {
  if (const auto type = models::enums::SkillTargetType::from_index(kind)) {
    return std::string(type->display_text());
  }
  return std::to_string(kind);
}

}  // namespace

void App::handle_request_companion_use_skill(std::uint16_t skill_id, std::uint16_t level,
                                             bool is_mercenary) {
  const auto& companions = game.game_state.companions;
  const std::vector<game::skill::SkillData>* skills = nullptr;
  std::uint32_t companion_id = 0;
  if (is_mercenary && companions.mercenary) {
    skills = &companions.mercenary->skills;
    companion_id = companions.mercenary->id;
  } else if (!is_mercenary && companions.homunculus) {
    skills = &companions.homunculus->skills;
    companion_id = companions.homunculus->id;
  }
  if (skills == nullptr) {
    companion_intents_log()->info("RequestCompanionUseSkill: no companion present — dropped");
    return;
  }
  // A skill the list lacks is taken as one used on a unit.
  std::uint8_t kind = kTargetsUnit;
  for (const auto& entry : *skills) {
    if (entry.skill.id() == skill_id) {
      kind = static_cast<std::uint8_t>(entry.target_type.index());
      break;
    }
  }
  companion_intents_log()->info("RequestCompanionUseSkill: merc={} skill={} gid={} target_type={}",
                                is_mercenary, companion_skill_name(skill_id), companion_id,
                                target_kind_name(kind));
  std::optional<std::uint8_t> aim;
  if (kind == kTargetsUnit || kind == kTargetsFriend) aim = kAimAtUnit;
  if (kind == kTargetsGround) aim = kAimAtGround;
  if (kind == kTargetsTrap) aim = kAimAtTrap;
  if (aim) {
    auto& actions = game.game_state.actions;
    actions.pending_companion_skill = skill_id;
    actions.pending_companion_skill_level = static_cast<std::uint8_t>(level);
    actions.pending_companion_skill_mercenary = is_mercenary;
    actions.pending_companion_skill_aim = *aim;
    return;
  }
  // Passive, self and party skills: the companion uses it on itself now.
  push_owner_command_to(
      is_mercenary,
      ai::owner_command::SkillOnTarget{companion_id, skill_id, static_cast<std::uint8_t>(level)},
      input.shift_held);
}

namespace events::companion_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
using models::enums::SkillEnum;

// The command type that deletes the homunculus or dismisses the mercenary.
constexpr std::uint8_t kCompanionGone = 2;
// Pet commands.
constexpr std::uint8_t kPetInformation = 0;
constexpr std::uint8_t kPetFeed = 1;
constexpr std::uint8_t kPetPerformance = 2;
constexpr std::uint8_t kPetBackToEgg = 3;
// The act request the performance command asks of the pet.
constexpr std::uint8_t kPerformanceAct = 5;

void flip_window(bool& open) { open = !open; }

}  // namespace

void on_use_companion_skill(App& app, EventLoop& /*loop*/, const ev::UseCompanionSkill& p) {
  app.handle_request_companion_use_skill(p.skill_id, static_cast<std::uint16_t>(p.level),
                                         p.companion_kind != 0);
}

void on_move_companion(App& app, EventLoop& /*loop*/, const ev::MoveCompanion& p) {
  app.send_request(sender::build_companion_move_packet(p.unit_id, p.x, p.y));
}

void on_companion_attack(App& app, EventLoop& /*loop*/, const ev::CompanionAttack& p) {
  app.send_request(
      sender::build_companion_attack_packet(p.unit_id, p.target_id, app.network.packet_version));
}

void on_companion_return(App& app, EventLoop& /*loop*/, const ev::CompanionReturnToOwner& p) {
  app.send_request(
      sender::build_companion_move_to_owner_packet(p.unit_id, app.network.packet_version));
}

void on_homunculus_command(App& app, EventLoop& /*loop*/, const ev::HomunculusCommand& p) {
  app.send_request(sender::build_homun_menu_packet(static_cast<std::int8_t>(p.command)));
  if (p.command != kCompanionGone) return;
  app.game.game_state.companions.homunculus.reset();
  app.world.windows.homunculus.open = false;
  app.world.windows.homun_skill.open = false;
}

void on_ask_delete_homunculus(App& app, EventLoop& /*loop*/) {
  const auto& homunculus = app.game.game_state.companions.homunculus;
  const std::string name =
      homunculus && !homunculus->name.empty() ? homunculus->name : "your homunculus";
  app.game.game_state.arm_confirm(app.world.windows, fmt::format("Delete {} permanently?", name),
                                  [](bool yes) -> std::optional<GameEvent> {
                                    if (!yes) return std::nullopt;
                                    return GameEvent::make(ev::HomunculusCommand{kCompanionGone});
                                  });
}

void on_call_homunculus(App& app, EventLoop& /*loop*/) {
  const SkillEnum call = SkillEnum::AmCallhomun;
  if (app.skill_on_cooldown(call)) return;
  const auto target = app.game.game_state.world.entities.player_id().value_or(0);
  app.send_request(sender::build_use_skill_packet(call, 1, target, app.network.packet_version));
}

void on_mercenary_command(App& app, EventLoop& /*loop*/, const ev::MercenaryCommand& p) {
  app.send_request(sender::build_mercenary_command_packet(static_cast<std::int8_t>(p.command)));
  if (p.command != kCompanionGone) return;
  app.game.game_state.companions.mercenary.reset();
  app.world.windows.mercenary.open = false;
  app.world.windows.mercenary_skill.open = false;
}

void on_rename_homunculus(App& app, EventLoop& /*loop*/, const ev::RenameHomunculus& p) {
  app.send_request(sender::build_rename_homun_packet(p.name));
}

void on_toggle_homunculus(App& app, EventLoop& /*loop*/) {
  flip_window(app.world.windows.homunculus.open);
}

void on_toggle_mercenary(App& app, EventLoop& /*loop*/) {
  flip_window(app.world.windows.mercenary.open);
}

void on_toggle_mercenary_skills(App& app, EventLoop& /*loop*/) {
  flip_window(app.world.windows.mercenary_skill.open);
}

void on_toggle_homunculus_skills(App& app, EventLoop& /*loop*/) {
  flip_window(app.world.windows.homun_skill.open);
}

void on_companion_standby(App& app, EventLoop& /*loop*/, const ev::CompanionStandby& p) {
  app.push_owner_command_to(p.companion_kind != 0, ai::owner_command::Standby{}, false);
}

void on_toggle_companion_patrol(App& app, EventLoop& /*loop*/, const ev::ToggleCompanionPatrol& p) {
  const bool mercenary = p.companion_kind != 0;
  const auto& companions = app.game.game_state.companions;
  const bool patrolling = mercenary ? companions.mercenary && companions.mercenary->ai.patrolling
                                    : companions.homunculus && companions.homunculus->ai.patrolling;
  auto& pending = app.game.game_state.actions.pending_companion_move;
  if (patrolling) {
    pending = unit_codes::kNoCompanionMove;
    app.push_owner_command_to(mercenary, ai::owner_command::Stop{}, false);
    return;
  }
  // The entry of a companion whose choice is armed drops it; any other
  // companion's entry arms its own, whatever was armed before.
  const auto chosen = static_cast<std::uint8_t>(mercenary ? 1 : 0);
  pending = pending == chosen ? unit_codes::kNoCompanionMove : chosen;
}

void on_toggle_companion_ai_config(App& app, EventLoop& /*loop*/) {
  flip_window(app.world.windows.companion_ai_config.open);
}

void on_save_companion_ai_config(App& app, EventLoop& /*loop*/) {
  const auto saved =
      ai::CompanionAiConfig::save(app.game.game_state.companions.ai_config, kCompanionAiFile);
  if (!saved) {
    companion_intents_log()->warn("failed to save companion AI config: {}", saved.error());
  }
}

void on_reload_companion_ai_config(App& app, EventLoop& /*loop*/) {
  app.game.game_state.companions.ai_config =
      ai::CompanionAiConfig::load_or_default(kCompanionAiFile);
}

void on_reset_companion_ai_config(App& app, EventLoop& /*loop*/) {
  app.game.game_state.companions.ai_config = ai::CompanionAiConfig::default_();
}

void on_try_capture(App& app, EventLoop& /*loop*/, const ev::TryCapture& p) {
  waits::request(app, sender::build_trycapture_packet(p.target_id, app.network.packet_version),
                 {.object_id = p.target_id});
}

void on_pet_command(App& app, EventLoop& /*loop*/, const ev::PetCommand& p) {
  app.send_request(sender::build_command_pet_packet(static_cast<std::int8_t>(p.command)));
  auto& state = app.game.game_state;
  switch (p.command) {
    case kPetInformation:
      app.world.windows.pet.open = true;
      break;
    case kPetPerformance:
      app.emit_pet_act(kPerformanceAct);
      break;
    case kPetBackToEgg:
      if (const auto egg = std::exchange(state.companions.pending_pet_egg, std::nullopt)) {
        state.character.inventory.set_item_damaged(*egg, false);
      }
      break;
    default:
      break;
  }
}

void on_rename_pet(App& app, EventLoop& /*loop*/, const ev::RenamePet& p) {
  app.send_request(sender::build_rename_pet_packet(p.name));
}

void on_select_pet_egg(App& app, EventLoop& /*loop*/, const ev::SelectPetEgg& p) {
  app.send_answer(sender::build_select_petegg_packet(p.inventory_index));
  auto& state = app.game.game_state;
  state.companions.pending_pet_egg = p.inventory_index;
  state.character.inventory.set_item_damaged(p.inventory_index, true);
}

void on_pet_perform(App& app, EventLoop& /*loop*/, const ev::PetPerform& p) {
  app.send_request(sender::build_pet_act_packet(p.action));
}

void on_ask_feed_pet(App& app, EventLoop& /*loop*/) {
  app.game.game_state.arm_confirm(app.world.windows, "Are you sure you want to feed your pet?",
                                  [](bool yes) -> std::optional<GameEvent> {
                                    if (!yes) return std::nullopt;
                                    return GameEvent::make(ev::PetCommand{kPetFeed});
                                  });
}

void on_toggle_pet(App& app, EventLoop& /*loop*/) { flip_window(app.world.windows.pet.open); }

}  // namespace events::companion_intents

}  // namespace kelvanor::client_core
