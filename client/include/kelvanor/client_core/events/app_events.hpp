// What event handling keeps on the `App` beside the game state: the player's
// own flags the arms set (death, escape menu, battle mode), and the
// calls of the helpers that later parts of the event handling complete,
// recorded so that their callers can be followed until then.
//
// Owns: `AppEvents`. Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {

struct AppEvents {
  // One call of a helper that a later topic completes: its name, the unit
  // (or icon) it was given and a second value where it takes one.
  struct HelperCall {
    std::string_view helper;
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    friend bool operator==(const HelperCall&, const HelperCall&) = default;
  };

  // The local player lies dead; a map change or resurrection clears it.
  bool player_dead = false;
  // The escape menu's open flag and the flag beside it, both set at death.
  bool escape_menu_open = false;
  bool escape_menu_flag = false;
  // Set by the status-change arm for the local player; a death clears it.
  bool player_status_flag = false;
  // The weapon and shield of the look the player entered the map with.
  std::uint16_t player_weapon = 0;
  std::uint16_t player_shield = 0;
  // The battle-mode key layout, copied from the settings on map entry.
  bool battle_mode = false;

  // Recorded until the guild emblems on skinned models land: the units
  // whose model asked for its emblem, in order.
  std::vector<std::uint32_t> emblem_model_units;
  // Recorded until the status effects and guild requests land.
  std::vector<HelperCall> helper_calls;
};

}  // namespace kelvanor::client_core
