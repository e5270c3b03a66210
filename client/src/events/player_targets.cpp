// What the player's mouse actions ask of event handling: the pet-capture
// roulette, the cells of attack targets and the skill
// cooldowns.
#include "core/cells.hpp"

#include <kelvanor/client_core/app.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kelvanor::client_core {

void App::open_capture_roulette(std::uint32_t target) {
  auto& companions = game.game_state.companions;
  companions.capture_roulette = 0;
  companions.capture_target = target;
  companions.capture_request_sent = false;
  companions.capture_result_arrived = false;
  companions.capture_awaiting = false;
}

std::optional<std::array<std::uint16_t, 2>> App::attack_target_cell(std::uint32_t target) const {
  const auto& world = game.game_state.world;
  if (const auto* unit = world.entities.get(target)) {
    const auto position = unit->movement.position();
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return std::nullopt;
    return std::array{cells::nearest_cell(position.x), cells::nearest_cell(position.y)};
  }
  if (const auto it = world.skill_units.find(target); it != world.skill_units.end()) {
    return std::array{it->second.x, it->second.y};
  }
  return std::nullopt;
}

bool App::skill_on_cooldown(models::enums::SkillEnum skill) const {
  const auto now = std::chrono::duration<float>(time.now() - time.start).count();
  return game.game_state.cooldowns.is_on_cooldown(skill, now);
}

}  // namespace kelvanor::client_core
