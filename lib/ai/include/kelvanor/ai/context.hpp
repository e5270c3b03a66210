// What the client hands the companion decision engine each frame (the
// context) and what the engine hands back (intents).
//
// Owns: `ActorView`, `CompanionSkill`, `FriendClass`, `AiIntent`,
// `AiContext`. Threads: main thread. Failure: none; unknown friend numbers
// read as the stranger class.
#pragma once

#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace kelvanor::ai {

// One unit in view, in the order the client lists them.
struct ActorView {
  std::optional<std::uint32_t> target;  // the unit it is attacking
  std::uint32_t id = 0;
  std::int32_t x = 0;  // rounded cell, clamped to 0..65535
  std::int32_t y = 0;
  std::uint16_t class_ = 0;
  std::uint8_t hostile = 0;  // a monster that is not a pet
  std::uint8_t player = 0;
  std::uint8_t motion = 0;

  friend bool operator==(const ActorView&, const ActorView&) = default;
};

// One skill of the companion.
struct CompanionSkill {
  std::uint32_t range = 0;
  std::uint16_t skill = 0;  // the skill id
  std::uint16_t sp_cost = 0;
  std::uint8_t level = 0;  // 0: not learned

  friend bool operator==(const CompanionSkill&, const CompanionSkill&) = default;
};

// How a player stands to the companion, by the numbers the settings file
// writes: 1 the owner and the party, 2 and 13 friendly, 10 a stranger.
enum class FriendClass : std::uint8_t {
  Own = 1,
  Friend = 2,
  Class3 = 3,
  Stranger = 10,
  Class11 = 11,
  Class12 = 12,
  Class13 = 13,
};

// A settings-file number: 1, 2, 3, 11, 12 and 13 as themselves, anything
// else the stranger class. Written back by `to_number` (consts.hpp).
[[nodiscard]] FriendClass friend_class_from_number(std::int32_t number);

// One request the engine asks the client to send.
struct AiIntent {
  enum Kind : std::uint8_t {
    Move = 0,
    MoveToOwner = 1,
    Attack = 2,
    UseSkill = 3,
    UseSkillOnGround = 4,
    EmergencyDisconnect = 5,
  };
  std::uint8_t kind = Move;
  std::uint8_t level = 0;
  std::uint16_t skill = 0;
  std::uint32_t target = 0;  // kinds 2 and 3
  std::uint32_t x = 0;       // kinds 0 and 4
  std::uint32_t y = 0;

  friend bool operator==(const AiIntent&, const AiIntent&) = default;
};

// The per-call snapshot; it borrows the client's lists and lookups for one
// `CompanionAi::tick`.
struct AiContext {
  std::optional<std::uint32_t> owner_hp;  // percent; absent at maximum HP 0
  std::span<const ActorView> actors;
  std::span<const CompanionSkill> skills;
  std::function<std::uint32_t(std::uint16_t)> skill_range;
  const TacticTable* tactics = nullptr;
  std::span<const PvpTactic> pvp_tactics;
  std::function<FriendClass(std::uint32_t)> friend_class;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> owner_pos;
  std::int32_t aggro_hp = 0;
  std::int32_t aggro_sp = 0;
  std::int32_t tank_monster_limit = 0;
  std::int32_t auto_mob_count = 0;
  std::int32_t stationary_aggro_dist = 0;
  std::int32_t mobile_aggro_dist = 0;
  std::int32_t stationary_move_bounds = 0;
  std::int32_t mobile_move_bounds = 0;
  std::int32_t chase_sp_pause_sp = 0;
  std::int32_t chase_sp_pause_time = 0;
  std::int32_t attack_skill_reserve_sp = 0;
  std::int32_t rescue_owner_low_hp = 0;
  std::int32_t auto_skill_delay = 0;
  std::int32_t use_offensive_buff = 0;
  std::int32_t use_defensive_buff = 0;
  std::int32_t use_auto_heal = 0;
  std::int32_t heal_owner_hp = 0;
  std::int32_t heal_self_hp = 0;
  std::int32_t dance_min_sp = 0;
  std::int32_t use_idle_walk = 0;
  std::int32_t idle_walk_sp = 0;
  std::int32_t use_berserk_mobbed = 0;
  std::int32_t castle_defend_threshold = 0;
  bool super_passive = false;
  bool opportunistic_targeting = false;
  bool do_not_attack_moving = false;
  bool attack_last_full_sp = false;
  bool do_not_chase = false;
  bool chase_sp_pause = false;
  bool use_attack_skill = false;
  bool do_not_use_rest = false;
  bool use_dance_attack = false;
  bool use_avoid = false;
  bool use_castle_route = false;
  bool use_castle_defend = false;
  bool pvp_mode = false;
  std::uint32_t companion_id = 0;
  std::pair<std::uint32_t, std::uint32_t> companion_pos{};
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::uint32_t sp = 0;
  std::uint32_t max_sp = 0;
  std::uint32_t attack_range = 0;  // at least 1
  std::uint32_t attack_delay = 0;  // milliseconds
  std::uint32_t owner_id = 0;
  std::uint16_t companion_type = 0;
  std::uint8_t companion_motion = 0;
  std::uint8_t owner_motion = 0;

  // The player row for a class: the first row keyed by the class's number,
  // else the first row keyed 0, else none.
  [[nodiscard]] const PvpTactic* pvp_tactic(FriendClass friend_class) const;
};

}  // namespace kelvanor::ai
