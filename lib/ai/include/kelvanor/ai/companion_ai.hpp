// The decision engine of one companion (the player's homunculus or
// mercenary); each companion state owns one.
//
// Owns: `CompanionAi`. Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/ai/owner_command.hpp>

#include <cstdint>
#include <optional>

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

  // The player's orders, written by the client between steps (a new one
  // replaces the one waiting) and taken at the start of the next step: an
  // immediate command, and one to be done after those already queued.
  std::optional<OwnerCommand> command_slot;
  std::optional<OwnerCommand> reserved_slot;

 private:
  std::uint8_t kind_ = kHomunculus;
  bool idle_ = true;
};

}  // namespace kelvanor::ai
