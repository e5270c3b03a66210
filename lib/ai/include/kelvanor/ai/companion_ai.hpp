// The decision engine of one companion (the player's homunculus or
// mercenary); each companion state owns one. It runs on its own clock of
// 140 ms steps and reads the world only through the context it is handed;
// it keeps no reference to the context after a call.
//
// Owns: `CompanionAi`, `AiState`, `Candidate`. Threads: main thread.
// Failure: none; anything missing from the context has a defined outcome, and
// the engine never logs.
#pragma once

#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/measures.hpp>
#include <kelvanor/ai/owner_command.hpp>
#include <kelvanor/ai/tactics.hpp>
#include <kelvanor/common/seeded_hash.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace kelvanor::ai {

// The engine's states; 7, 8 and 12 are not used.
enum class AiState : std::uint8_t {
  Idle = 0,
  Follow = 1,
  Chase = 2,
  Fight = 3,
  TankChase = 4,
  TankHit = 5,
  MoveTo = 6,
  MoveSearch = 9,
  Patrol = 10,
  Hold = 11,
  MoveCast = 13,
  Standby = 14,
};

// One possible target.
struct Candidate {
  std::uint32_t id = 0;
  // 3 attacking, 1 moving, 0 otherwise; -1 dead (friends' targets only).
  std::int32_t activity = 0;
  // What the unit attacks: 1 the companion, 2 the owner or a friendly
  // player, 0 nothing, -1 a monster, -2 an unfriendly player.
  std::int32_t relation = 0;
  std::int32_t class_ = 0;  // the row's basic class, the mob class resolved
  std::int32_t cast = 0;

  friend bool operator==(const Candidate&, const Candidate&) = default;
};

class CompanionAi {
 public:
  static constexpr std::uint8_t kHomunculus = 0;
  static constexpr std::uint8_t kMercenary = 1;
  // Commands waiting beyond this many are lost.
  static constexpr std::size_t kQueueLimit = 10;

  // An engine of the kind (0 homunculus, 1 mercenary) in its idle state.
  [[nodiscard]] static CompanionAi new_(std::uint8_t kind);

  [[nodiscard]] std::uint8_t kind() const { return kind_; }
  // After a map change: the patrol ends and the unreachable marks are
  // forgotten; the target, timers, queue and clock stay.
  void on_map_change();

  // One frame of the engine: `dt` seconds have passed. Runs up to four
  // 140 ms steps (a larger backlog is dropped) and returns the intents they
  // produced, in order; none when no step ran.
  [[nodiscard]] std::vector<AiIntent> tick(float dt, const AiContext& context);

  // Whether an owner command waits for the next step.
  [[nodiscard]] bool has_pending_command() const {
    return command_slot.has_value() || reserved_slot.has_value();
  }

  // Enemy choice.
  // Monsters (and, in player-versus-player mode, unfriendly players) the
  // companion may engage: `mode` 1 aggressive, 0 only those fighting the
  // party, -1 monsters to draw off. Around the companion when `patrol`,
  // else around the owner (none when the owner is out of view).
  [[nodiscard]] std::vector<Candidate> enemy_list(const AiContext& context, bool patrol,
                                                  std::int32_t mode) const;
  // The monsters that the owner and close friends are fighting, once per
  // friend.
  [[nodiscard]] std::vector<Candidate> friend_targets(const AiContext& context) const;
  // The best candidate's id, 0 for none. Mode 0 chooses; mode 1 answers
  // whether to leave `current` for a clearly better candidate.
  [[nodiscard]] std::uint32_t select_enemy(const AiContext& context,
                                           const std::vector<Candidate>& candidates,
                                           std::int32_t mode, std::uint32_t current = 0) const;
  // Whether the companion may attack the unit without taking another
  // player's fight.
  [[nodiscard]] bool is_not_ks(const AiContext& context, std::uint32_t id) const;
  // The summed weight of the monsters on the companion, the owner or a
  // friendly player near the owner.
  [[nodiscard]] float aggro_count(const AiContext& context) const;
  // How many drawable monsters already attack the companion.
  [[nodiscard]] std::uint32_t tank_count(const AiContext& context) const;
  // A target met while carrying out a command, 0 for none.
  [[nodiscard]] std::uint32_t command_target(const AiContext& context) const;
  // Gives the unit up for a while (and forgets marks that have run out).
  void mark_unreachable(std::uint32_t id);
  // Whether the unit was given up less than 30 s ago.
  [[nodiscard]] bool recently_unreachable(std::uint32_t id) const;

  // Automatic buffs and attacks.
  // The buffs whose timing setting names `phase` (1 idle, 2 berserk in a
  // fight, 3 every step) and that are due; true when one was cast.
  bool do_auto_buffs(const AiContext& context, std::int32_t phase, std::vector<AiIntent>& intents);
  // A plain attack on `target`, spaced by the attack delay (1000 ms when
  // it is 0); a target that is none or the companion itself is dropped.
  void emit_attack(std::uint32_t companion_id, std::uint32_t attack_delay,
                   std::vector<AiIntent>& intents);

  // Owner commands and movement.
  // Empties both slots: an immediate command clears the queue and runs at
  // once; otherwise a reserved one joins the queue while it has room.
  void take_commands(const AiContext& context, std::vector<AiIntent>& intents);
  void process_command(const OwnerCommand& command, const AiContext& context,
                       std::vector<AiIntent>& intents);
  // One step of a patrol between `dest` and `return_point`.
  void on_patrol_cmd(const AiContext& context, std::vector<AiIntent>& intents);
  // A Move to `dest`, only when it lies at most 24 cells from `from`.
  static void emit_move(Cell dest, Cell from, std::vector<AiIntent>& intents);
  // A short stroll around the owner now and then.
  void idle_walk(const AiContext& context, std::vector<AiIntent>& intents);
  // A side step around the target after an attack.
  void dance_step(const AiContext& context, std::vector<AiIntent>& intents);

  // The player's orders, written by the client between steps (a new one
  // replaces the one waiting) and taken at the start of the next step: an
  // immediate command, and one to be done after those already queued.
  std::optional<OwnerCommand> command_slot;
  std::optional<OwnerCommand> reserved_slot;
  std::deque<OwnerCommand> queue;

  AiState state = AiState::Idle;
  std::uint32_t acc = 0;    // milliseconds not yet spent on steps
  std::uint32_t clock = 0;  // engine time: 140 per step
  std::uint32_t target = 0;
  Cell dest;
  Cell return_point;
  // The companion walks its patrol route (its menu offers to stop it).
  bool patrolling = false;
  Cell patrol_a;
  Cell patrol_b;
  bool patrol_throttle = false;
  std::uint32_t patrol_time = 0;
  bool follow_throttle = false;
  std::uint32_t follow_time = 0;
  // Unit id → the clock when it was last given up as unreachable.
  common::ServerKeyedMap<std::uint32_t, std::uint32_t> unreachable;
  bool cast_pending = false;
  std::uint16_t cast_skill = 0;
  std::uint32_t cast_wait_until = 0;
  bool verify = false;
  std::uint32_t sp_at_cast = 0;
  std::uint32_t cast_clock = 0;
  std::uint8_t retry = 0;
  bool engaged = false;
  Cell engage_pos;
  std::uint16_t cmd_skill = 0;  // a skill an owner command asked for
  std::uint8_t cmd_level = 0;
  std::uint32_t next_attack = 0;
  std::uint32_t chase_count = 0;
  std::uint32_t tank_check = 0;
  std::uint32_t uses_on_target = 0;
  std::uint32_t last_target = 0;
  std::uint32_t skill_lockout = 0;
  std::uint32_t next_offensive_buff = 0;
  std::uint32_t next_defensive_buff = 0;
  std::uint32_t last_idle_walk = 0;
  std::uint32_t next_castle = 0;
  bool standby = false;
  bool dance_side = false;
  bool berserk = false;

 private:
  // Whether the 500 ms follow throttle lets a move-to-owner go now.
  [[nodiscard]] bool follow_allowed() const;
  void follow_owner(std::vector<AiIntent>& intents);

  // One 140 ms step and the rule of each state.
  void step(const AiContext& context, std::vector<AiIntent>& intents);
  void check_skill_success(const AiContext& context);
  void drop_target();
  [[nodiscard]] std::uint32_t range(const AiContext& context) const;
  void run_idle(const AiContext& context, std::vector<AiIntent>& intents);
  bool avoid_boss(const AiContext& context, std::vector<AiIntent>& intents);
  void run_follow(const AiContext& context, std::vector<AiIntent>& intents);
  void run_chase(const AiContext& context, std::vector<AiIntent>& intents);
  void run_fight(const AiContext& context, std::vector<AiIntent>& intents);
  void run_tank_chase(const AiContext& context, std::vector<AiIntent>& intents);
  void run_tank_hit(const AiContext& context, std::vector<AiIntent>& intents);
  void run_hold(const AiContext& context, std::vector<AiIntent>& intents);
  void run_move_cast(const AiContext& context, std::vector<AiIntent>& intents);
  void run_standby(const AiContext& context, std::vector<AiIntent>& intents);

  // Skill uses of the idle and fight states; true when one was sent.
  bool auto_heal(const AiContext& context, std::vector<AiIntent>& intents);
  bool guard_owner(const AiContext& context, std::vector<AiIntent>& intents);
  bool attack_skill(const AiContext& context, std::vector<AiIntent>& intents);
  // A timed skill use: the lockout, and the hold-back of the same skill.
  void note_skill_use(std::uint16_t skill, std::uint8_t level, const AiContext& context);
  [[nodiscard]] bool cast_held_back(std::uint16_t skill) const;

  std::uint8_t kind_ = kHomunculus;
};

}  // namespace kelvanor::ai
