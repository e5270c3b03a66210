#include <kelvanor/game/autocounter.hpp>
#include <kelvanor/game/entity_collection.hpp>

#include <algorithm>

namespace kelvanor::game::autocounter {

ChannelParams channel_params(const skill::SkillData* autocounter, bool is_local_player,
                             std::optional<std::uint32_t> facing_override,
                             std::optional<std::uint32_t> pending_facing) {
  const int level = autocounter == nullptr ? 1 : std::max<int>(autocounter->level, 1);
  ChannelParams params;
  params.duration = 0.4f * static_cast<float>(level);
  if (is_local_player) params.facing = facing_override ? facing_override : pending_facing;
  return params;
}

bool player_in_autocounter(const EntityCollection& units) {
  const auto* player = units.player();
  return player && player->state == EntityState::Casting &&
         player->skill_in_use == SkillEnum::KnAutocounter;
}

}  // namespace kelvanor::game::autocounter
