// Using a skill: the one entry that puts the client into targeting or sends
// the use request, and the auto-counter stance that a cast starts.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/autocounter.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>

#include "core/unit_codes.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvanor::client_core {

using models::enums::SkillEnum;

namespace events::skill_use {

using models::enums::SkillTargetType;

auto& skill_use_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::skill_use");
  return logger;
}

// The cart types the cart selection offers.
constexpr std::uint8_t kFirstCartType = 1;
constexpr std::uint8_t kLastCartType = 5;
// Targeting kinds.
constexpr std::uint16_t kAimUnit = 0;
constexpr std::uint16_t kAimCell = 1;
constexpr std::uint16_t kAimTrapCell = 2;

std::optional<SkillTargetType> type_in(const std::vector<game::skill::SkillData>& skills,
                                       SkillEnum skill) {
  const auto it = std::find_if(skills.begin(), skills.end(),
                               [skill](const auto& entry) { return entry.skill == skill; });
  if (it == skills.end()) return std::nullopt;
  return it->target_type;
}

// Where the player's use of a skill learns its target type: the learned
// skill, the homunculus's, the mercenary's, an item's grant; none of them
// makes it a Target skill.
SkillTargetType use_target_type(GameState& state, SkillEnum skill) {
  if (const auto* learned = state.skills.get_skill_mut(skill)) return learned->target_type;
  const auto& companions = state.companions;
  if (companions.homunculus) {
    if (const auto type = type_in(companions.homunculus->skills, skill)) return *type;
  }
  if (companions.mercenary) {
    if (const auto type = type_in(companions.mercenary->skills, skill)) return *type;
  }
  if (const auto grant = state.character.item_skills.get(skill)) {
    return game::skill::unpack_item_skill_grant(*grant).target_type;
  }
  return SkillTargetType::Target;
}

}  // namespace events::skill_use

void App::request_use_skill(SkillEnum skill, std::uint16_t level, AimSource source) {
  using namespace events::skill_use;  // NOLINT(google-build-using-namespace): this file's helpers
  auto& state = game.game_state;
  auto& actions = state.actions;
  const auto* player = state.world.entities.player();
  if (player != nullptr && (player->effect_state & unit_codes::kOptionHiding) != 0) {
    if (!unit_codes::usable_while_hidden(skill)) return;
  } else if (skill == SkillEnum::AcMakingarrow || skill == SkillEnum::SaCreatecon) {
    actions.production_skill = static_cast<std::uint16_t>(skill.id());
  } else if (skill == SkillEnum::McChangecart) {
    if (!state.character.cart.has_cart) return;
    if (assets.archive && view.renderer) {
      auto& cache = state.sprites.cart_type_sprites;
      for (auto type = kFirstCartType; type <= kLastCartType; ++type) {
        if (cache.contains(type)) continue;
        const auto path = game::sprite_path::cart_sprite_path(type);
        auto data = game::sprite_loader::load_sprite_data(
            *assets.archive, path + ".spr", path + ".act", state.sprites.failed_files);
        if (!data) continue;
        auto& r = *view.renderer;
        cache[type] = std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
            r.device(), r.texture_cache().layout(), std::move(*data), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
      }
    }
    world.windows.cart_select.open = true;
    return;
  }

  const auto type = use_target_type(state, skill);
  const auto id = static_cast<std::uint16_t>(skill.id());
  const auto aim = [&](std::uint16_t kind) {
    actions.targeting_mode = kind;
    actions.targeting_level = level;
    actions.targeting_skill = id;
    actions.targeting_source = source;
  };
  switch (type) {
    case SkillTargetType::Target:
    case SkillTargetType::Friend:
      aim(kAimUnit);
      actions.pending_unit_skill_flag = 1;
      actions.pending_unit_skill_level = level;
      actions.pending_unit_skill = id;
      return;
    case SkillTargetType::Ground:
      aim(kAimCell);
      return;
    case SkillTargetType::Trap:
      aim(kAimTrapCell);
      return;
    case SkillTargetType::MySelf: {
      if (source == AimSource::Player && skill_on_cooldown(skill)) return;
      const auto self = state.world.entities.player_id().value_or(0);
      send_request(
          network::sender::build_use_skill_packet(skill, level, self, network.packet_version));
      return;
    }
    default:
      skill_use_log()->debug("Skill target type {} not yet supported for skill {}", type, skill);
      return;
  }
}

void App::start_autocounter_channel(std::uint32_t unit) {
  auto& state = game.game_state;
  auto& actions = state.actions;
  auto& units = state.world.entities;
  const bool local = units.player_id() == unit;
  std::optional<std::uint32_t> pending;
  if (local) pending = std::exchange(actions.attack_target, std::nullopt);
  const auto params =
      game::autocounter::channel_params(state.skills.get_skill_mut(SkillEnum::KnAutocounter), local,
                                        actions.last_attack_request, pending);
  const bool face = params.facing.has_value();
  units.apply_autocounter_channel(unit, face, params.facing.value_or(0), SkillEnum::KnAutocounter,
                                  params.duration);
  if (!local || !face) return;
  if (const auto* player = units.player()) {
    send_own_request(network::sender::build_change_direction_packet(0, player->body_direction,
                                                                    network.packet_version));
  }
}

}  // namespace kelvanor::client_core
