// The companion AI settings ("companion_ai.json"): the homunculus' and the
// mercenary's settings, their monster and player tactic rows, and the
// friends map.
//
// Owns: `CompanionAiConfig`; `HomunConfig` and `MercConfig` are generated
// from their tables (settings_records.hpp). Threads: main thread.
// Failure: none.
#pragma once

#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/settings_records.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace kelvanor::ai {

struct CompanionAiConfig {
  HomunConfig homunculus;
  MercConfig mercenary;
  std::vector<Tactic> homun_tactics;
  std::vector<Tactic> merc_tactics;
  std::vector<PvpTactic> homun_pvp_tactics;
  std::vector<PvpTactic> merc_pvp_tactics;
  // Player id to its class.
  std::map<std::uint32_t, FriendClass> friends;

  friend bool operator==(const CompanionAiConfig&, const CompanionAiConfig&) = default;
};

}  // namespace kelvanor::ai
