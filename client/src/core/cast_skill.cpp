// What the game state knows of the skills the player may aim: their
// targeting kind and range, and the ground units a click may attack.
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/common/seeded_hash.hpp>

#include <algorithm>
#include <span>

namespace kelvanor::client_core {

namespace {

std::optional<std::pair<std::uint8_t, std::uint16_t>> find_skill(
    std::span<const game::skill::SkillData> skills, models::enums::SkillEnum skill,
    bool learned_only) {
  const auto it = std::find_if(skills.begin(), skills.end(), [&](const auto& entry) {
    return entry.skill == skill && (!learned_only || entry.level >= 1);
  });
  if (it == skills.end()) return std::nullopt;
  return std::pair{static_cast<std::uint8_t>(it->target_type.index()), it->range};
}

}  // namespace

std::optional<std::pair<std::uint8_t, std::uint16_t>> GameState::resolve_cast_skill(
    models::enums::SkillEnum skill) const {
  if (const auto* learned = skills.get_skill_mut(skill); learned && learned->level >= 1) {
    return std::pair{static_cast<std::uint8_t>(learned->target_type.index()), learned->range};
  }
  if (companions.mercenary) {
    if (auto found = find_skill(companions.mercenary->skills, skill, false)) return found;
  }
  if (companions.homunculus) {
    if (auto found = find_skill(companions.homunculus->skills, skill, false)) return found;
  }
  if (const auto grant = character.item_skills.get(skill)) {
    const auto granted = game::skill::unpack_item_skill_grant(*grant);
    return std::pair{static_cast<std::uint8_t>(granted.target_type.index()), granted.range};
  }
  return std::nullopt;
}

bool GameState::casting_blocks_action() const {
  const auto* player = world.entities.player();
  if (player == nullptr || player->state != game::EntityState::Casting) return false;
  const auto* free_cast_skill = skills.get_skill_mut(models::enums::SkillEnum::SaFreecast);
  const bool free_cast = free_cast_skill != nullptr && free_cast_skill->level >= 1;
  if (!free_cast) return true;
  constexpr std::uint32_t kFirstSpecialSkillId = 10000;
  return player->skill_in_use && player->skill_in_use->id() >= kFirstSpecialSkillId;
}

std::optional<std::uint32_t> attackable_unit_at(
    const common::ServerKeyedMap<std::uint32_t, TrapUnit>& units, std::int32_t x, std::int32_t y) {
  std::optional<std::uint32_t> found;
  for (const auto& [id, unit] : units) {
    const bool attackable = unit.unit_type == 141 || unit.unit_type == 143 || unit.unit_type == 152;
    if (attackable && unit.x == x && unit.y == y && (!found || id < *found)) found = id;
  }
  return found;
}

}  // namespace kelvanor::client_core
