// The registry of keyed effects attached to units: every persistent effect
// an event arm spawns is recorded here under its key, so that a unit leaving
// the view takes all its effects with it, and a map change can forget them.
//
// Owns: `EffectKeys` and the key allocation every keyed spawn uses.
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events {

struct EffectKeys {
  // The effect ids of a level aura, spawned under one key.
  struct LevelAura {
    std::uint32_t key = 0;
    std::vector<models::enums::EffectId> effects;
  };
  // A PK-rank aura and the rank it shows.
  struct PkRankAura {
    std::uint32_t key = 0;
    std::uint32_t rank = 0;
  };
  // An effect the server showed on a unit that lives until the unit goes.
  struct ShownEffect {
    models::enums::EffectId id;
    std::uint32_t key = 0;
  };
  using UnitKeys = common::ServerKeyedMap<std::uint32_t, std::uint32_t>;

  // The screen-wide status overlay of the local player.
  std::optional<std::uint32_t> overlay;
  // Ordered by unit first, so that a unit's entries are found together.
  std::map<std::pair<std::uint32_t, std::uint16_t>, std::uint32_t> status_auras;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> opt3_auras;
  common::ServerKeyedMap<std::uint32_t, LevelAura> level_auras;
  UnitKeys boss_auras;
  common::ServerKeyedMap<std::uint32_t, PkRankAura> pk_rank_auras;
  UnitKeys warp_portals;
  UnitKeys spirit_spheres;
  UnitKeys sight_auras;
  UnitKeys ruwach_auras;
  common::ServerKeyedMap<models::enums::EffectId, std::uint32_t> map_wide;
  // Per unit, oldest first: one per effect id, a bounded number per unit.
  common::ServerKeyedMap<std::uint32_t, std::vector<ShownEffect>> shown_effects;
  std::uint32_t counter = 0;

  // A new key: the counter with the top bit set, so that keyed effects never
  // meet the unkeyed ones below 2^31; the counter then advances modulo 2^31.
  std::uint32_t allocate() {
    const std::uint32_t key = counter | 0x80000000U;
    counter = (counter + 1) & 0x7FFFFFFFU;
    return key;
  }
};

}  // namespace kelvanor::client_core::events
