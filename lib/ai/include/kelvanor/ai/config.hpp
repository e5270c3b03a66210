// The companion AI settings ("companion_ai.json"): the homunculus' and the
// mercenary's settings, their monster and player tactic rows, and the
// friends map.
//
// Owns: `HomunConfig`, `MercConfig`, `CompanionAiConfig`. Threads: main
// thread. Failure: none.
#pragma once

#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace kelvanor::ai {

// The homunculus' settings that reach the AI context, with their defaults.
struct HomunConfig {
  std::int32_t aggro_hp = 60;
  std::int32_t aggro_sp = 0;
  std::int32_t use_attack_skill = 1;
  std::int32_t opportunistic_targeting = 0;
  std::int32_t do_not_chase = 0;
  std::int32_t use_dance_attack = 0;
  std::int32_t super_passive = 0;
  std::int32_t rescue_owner_low_hp = 0;
  std::int32_t attack_last_full_sp = 0;
  std::int32_t dance_min_sp = 0;
  std::int32_t tank_monster_limit = 4;
  std::int32_t stationary_aggro_dist = 12;
  std::int32_t mobile_aggro_dist = 7;
  std::int32_t use_avoid = 0;
  std::int32_t do_not_attack_moving = 0;
  std::int32_t auto_mob_count = 2;
  std::int32_t stationary_move_bounds = 14;
  std::int32_t mobile_move_bounds = 9;
  std::int32_t chase_sp_pause = 0;
  std::int32_t chase_sp_pause_sp = -60;
  std::int32_t chase_sp_pause_time = 3000;
  std::int32_t attack_skill_reserve_sp = 0;
  std::int32_t auto_skill_delay = 400;
  std::int32_t use_offensive_buff = 1;
  std::int32_t use_defensive_buff = 1;
  std::int32_t use_auto_heal = 0;
  std::int32_t heal_owner_hp = 50;
  std::int32_t heal_self_hp = 50;
  std::int32_t use_idle_walk = 0;
  std::int32_t idle_walk_sp = 80;
  std::int32_t use_berserk_mobbed = 0;
  std::int32_t do_not_use_rest = 0;
  std::int32_t use_castle_route = 0;
  std::int32_t use_castle_defend = 0;
  std::int32_t castle_defend_threshold = 4;
  std::int32_t pvp_mode = 0;
};

// The mercenary's settings that reach the AI context, with their defaults.
// The homunculus-only settings (healing, dance floor, guarding, avoiding)
// have no mercenary counterpart.
struct MercConfig {
  std::int32_t aggro_hp = 60;
  std::int32_t aggro_sp = 0;
  std::int32_t use_attack_skill = 1;
  std::int32_t opportunistic_targeting = 0;
  std::int32_t do_not_chase = 0;
  std::int32_t use_dance_attack = 0;
  std::int32_t super_passive = 0;
  std::int32_t rescue_owner_low_hp = 0;
  std::int32_t attack_last_full_sp = 0;
  std::int32_t tank_monster_limit = 4;
  std::int32_t stationary_aggro_dist = 12;
  std::int32_t mobile_aggro_dist = 7;
  std::int32_t attack_skill_reserve_sp = 0;
  std::int32_t auto_mob_count = 2;
  std::int32_t stationary_move_bounds = 12;
  std::int32_t mobile_move_bounds = 9;
  std::int32_t chase_sp_pause = 0;
  std::int32_t chase_sp_pause_sp = 0;
  std::int32_t chase_sp_pause_time = 0;
  std::int32_t auto_skill_delay = 400;
  std::int32_t use_offensive_buff = 1;
  std::int32_t use_defensive_buff = 1;
  std::int32_t use_idle_walk = 0;
  std::int32_t idle_walk_sp = 80;
  std::int32_t use_berserk_mobbed = 0;
  std::int32_t do_not_use_rest = 0;
  std::int32_t pvp_mode = 0;
};

struct CompanionAiConfig {
  HomunConfig homunculus;
  MercConfig mercenary;
  std::vector<Tactic> homun_tactics;
  std::vector<Tactic> merc_tactics;
  std::vector<PvpTactic> homun_pvp_tactics;
  std::vector<PvpTactic> merc_pvp_tactics;
  // Player id to its class.
  std::map<std::uint32_t, FriendClass> friends;
};

}  // namespace kelvanor::ai
