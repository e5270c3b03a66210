#include <kelvanor/game/targeting.hpp>

namespace kelvanor::game::targeting {

using models::enums::SkillTargetType;

namespace {

bool is_local_player(const Entity& unit, std::optional<std::uint32_t> local_player) {
  return local_player && *local_player == unit.id;
}

}  // namespace

bool can_attack(const Entity& unit, std::uint32_t map_flags, std::uint8_t map_type,
                std::optional<std::uint32_t> local_player) {
  switch (unit.type) {
    case EntityType::Player: {
      const bool pvp_map = (map_type >= 1 && map_type <= 5) || (map_flags & 0x3u) != 0;
      return pvp_map && !is_local_player(unit, local_player);
    }
    case EntityType::Monster:
      return !unit.is_pet;
    case EntityType::Npc:
    case EntityType::Homunculus:
    case EntityType::Mercenary:
      break;
  }
  return false;
}

bool skill_target_allowed(std::uint8_t mode, const Entity& unit, const MapProperty& map,
                          std::optional<std::uint32_t> local_player) {
  if (unit.state == EntityState::Dead) return mode == 1 && unit.type == EntityType::Player;
  switch (mode) {
    case 0:
      return can_attack(unit, map.flags, map.type, local_player);
    case 1:
      return unit.type != EntityType::Npc;
    case 2:
      return is_local_player(unit, local_player);
    default:
      return false;
  }
}

std::uint8_t hover_cursor(const Entity& unit, const MapProperty& map,
                          std::optional<SkillTargetType> skill,
                          std::optional<std::uint32_t> local_player) {
  if (unit.fade_out) return kCursorNone;
  if (unit.state == EntityState::Dead) {
    const bool revives =
        skill && *skill == SkillTargetType::Target && unit.type == EntityType::Player;
    return revives ? kCursorDefault : kCursorNone;
  }
  const std::uint8_t category = unit.category();
  if (category == 3 || category == 9 || unit.class_ == 104 || unit.class_ == 139) {
    return kCursorNone;
  }
  const auto attack_or_none = [&] {
    return can_attack(unit, map.flags, map.type, local_player) ? kCursorAttack : kCursorNone;
  };
  if (skill) {
    switch (*skill) {
      case SkillTargetType::Target:
      case SkillTargetType::Ground:
        return kCursorSkillTarget;
      case SkillTargetType::Party:
        return kCursorNone;
      case SkillTargetType::Passive:
      case SkillTargetType::MySelf:
        return attack_or_none();
      case SkillTargetType::Friend:
      case SkillTargetType::Trap:
        break;
    }
  }
  if (category == 1) return kCursorTalk;
  if (category == 2) return kCursorWarp;
  if (unit.is_pet || unit.type == EntityType::Homunculus || unit.type == EntityType::Mercenary) {
    return kCursorNoAttack;
  }
  return attack_or_none();
}

}  // namespace kelvanor::game::targeting
