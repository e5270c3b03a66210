// What the player's mouse actions ask of event handling: the pet-capture
// roulette, the cells of attack targets and the skill
// cooldowns.
#include "core/cells.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>

namespace kelvanor::client_core {

namespace {

constexpr std::string_view kSlotMachineSprite = "data/sprite/slotmachine.spr";
constexpr std::string_view kSlotMachineAnimation = "data/sprite/slotmachine.act";

}  // namespace

void App::open_capture_roulette(std::uint32_t target) {
  auto& companions = game.game_state.companions;
  companions.capture_roulette = 0;
  companions.capture_target = target;
  companions.capture_result_arrived = false;
  companions.capture_awaiting = false;
  // Each spin starts from the first frame; a finished spin left its stage
  // and phase behind.
  companions.roulette = game::pet::PetRoulette{};

  auto& animation = game.capture_roulette;
  if (animation.act || !assets.archive) return;
  auto data = game::sprite_loader::load_sprite_data(*assets.archive, kSlotMachineSprite,
                                                    kSlotMachineAnimation,
                                                    game.game_state.sprites.failed_files);
  // Without a renderer nothing is kept, so that a later spin tries again.
  if (!data || !view.renderer) return;
  animation.textures = renderer::sprite::upload_sprite_textures(
      data->images, data->indexed_image_count, view.renderer->device(),
      view.renderer->texture_cache().layout());
  animation.act = std::move(data->act);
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
  return game.game_state.cooldowns.is_on_cooldown(skill, now_s());
}

}  // namespace kelvanor::client_core
