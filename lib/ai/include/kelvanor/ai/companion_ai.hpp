// The decision engine of one companion (the player's homunculus or
// mercenary); each companion state owns one.
//
// Owns: `CompanionAi`. Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/owner_command.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace kelvanor::ai {

class CompanionAi {
 public:
  static constexpr std::uint8_t kHomunculus = 0;
  static constexpr std::uint8_t kMercenary = 1;

  // An engine of the kind (0 homunculus, 1 mercenary) in its idle state.
  [[nodiscard]] static CompanionAi new_(std::uint8_t kind);

  [[nodiscard]] std::uint8_t kind() const { return kind_; }
  [[nodiscard]] bool idle() const { return idle_; }
  // After a map change: back to the idle state.
  void on_map_change() { idle_ = true; }

  // One frame of the engine: `dt` seconds have passed; the intents to send,
  // if any. Until the engine's rules exist it keeps a copy of every context
  // it is given and answers with the intents set by `script_intents`.
  [[nodiscard]] std::optional<std::vector<AiIntent>> tick(float dt, const AiContext& context);

  // A context as the engine received it, with copies of the borrowed lists
  // and table (the context points into them; records never move). The two
  // lookups are kept as given.
  struct TickRecord {
    float dt = 0.0F;
    AiContext context;
    std::vector<ActorView> actors;
    std::vector<CompanionSkill> skills;
    std::vector<PvpTactic> pvp_tactics;
    TacticTable tactics;
  };
  [[nodiscard]] const std::deque<TickRecord>& ticks() const { return ticks_; }
  void script_intents(std::optional<std::vector<AiIntent>> intents) {
    scripted_ = std::move(intents);
  }

  // The player's orders, written by the client between steps (a new one
  // replaces the one waiting) and taken at the start of the next step: an
  // immediate command, and one to be done after those already queued.
  std::optional<OwnerCommand> command_slot;
  std::optional<OwnerCommand> reserved_slot;
  // Whether an owner command waits for the next step.
  [[nodiscard]] bool has_pending_command() const {
    return command_slot.has_value() || reserved_slot.has_value();
  }
  // The companion walks its patrol route (its menu offers to stop it).
  bool patrolling = false;

 private:
  std::uint8_t kind_ = kHomunculus;
  bool idle_ = true;
  std::deque<TickRecord> ticks_;
  std::optional<std::vector<AiIntent>> scripted_;
};

}  // namespace kelvanor::ai
