// The one entry through which the player starts using a skill: it aims the
// skill (the next click chooses the unit or the cell) or, for a skill used
// on oneself, asks the server at once.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include "core/unit_codes.hpp"

namespace kelvanor::client_core {

namespace skill_use {

auto& skill_use_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::skill");
  return logger;
}

// Target types as the skill records keep them.
enum SkillTarget : std::uint8_t {
  kPassive = 0,
  kTarget = 1,
  kGround = 2,
  kMySelf = 3,
  kParty = 4,
  kFriend = 5,
  kTrap = 6,
};

// The targeting kinds the left click reads.
constexpr std::uint16_t kAimUnit = 0;
constexpr std::uint16_t kAimCell = 1;
constexpr std::uint16_t kAimTrap = 2;

}  // namespace skill_use

void App::request_use_skill(models::enums::SkillEnum skill, std::uint16_t level,
                            bool check_cooldown) {
  using namespace skill_use;
  auto& state = game.game_state;
  auto& actions = state.actions;
  const auto* player = state.world.entities.player();
  if (player != nullptr && (player->effect_state & unit_codes::kOptionHiding) != 0 &&
      !unit_codes::usable_while_hidden(skill)) {
    return;
  }
  // A skill found in no list is aimed at a unit.
  const auto known = state.resolve_cast_skill(skill);
  const std::uint8_t target = known ? known->first : kTarget;
  const auto id = static_cast<std::uint16_t>(skill.id());
  const auto aim = [&](std::uint16_t kind) {
    actions.targeting_mode = kind;
    actions.targeting_skill = id;
    actions.targeting_level = level;
  };
  switch (target) {
    case kTarget:
    case kFriend:
      aim(kAimUnit);
      actions.pending_unit_skill_flag = 1;
      actions.pending_unit_skill_level = level;
      actions.pending_unit_skill = id;
      break;
    case kGround:
      aim(kAimCell);
      break;
    case kTrap:
      aim(kAimTrap);
      break;
    case kMySelf: {
      if (check_cooldown && skill_on_cooldown(skill)) return;
      const auto self = state.world.entities.player_id().value_or(0);
      send_request(
          network::sender::build_use_skill_packet(skill, level, self, network.packet_version));
      break;
    }
    default:
      skill_use_log()->debug("Skill target type {} not yet supported for skill {}", target, id);
      break;
  }
}

}  // namespace kelvanor::client_core
