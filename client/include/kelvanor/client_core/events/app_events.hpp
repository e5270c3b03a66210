// What event handling keeps on the `App` beside the game state: the calls
// of the helpers that later parts of the event handling complete, recorded
// so that their callers can be followed until then.
//
// Owns: `AppEvents`. Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor::client_core {

struct AppEvents {
  // One call of `App::queue_hit_sound`.
  struct HitSoundCall {
    std::uint32_t target = 0;
    std::uint32_t attacker = 0;
    bool skill_hit = false;

    friend bool operator==(const HitSoundCall&, const HitSoundCall&) = default;
  };

  // Recorded until the keyed-effect registry lands: the units whose effects
  // were asked to go, in order.
  std::vector<std::uint32_t> despawned_effect_units;
  // Recorded until the hit sounds land.
  std::vector<HitSoundCall> hit_sound_calls;
  // Recorded until the vending shop's closing lands: how often the player
  // asked to close the own shop.
  std::uint32_t own_shop_close_calls = 0;
  // Recorded until the guild emblems on skinned models land: the units
  // whose model asked for its emblem, in order.
  std::vector<std::uint32_t> emblem_model_units;
};

}  // namespace kelvanor::client_core
