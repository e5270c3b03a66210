// The companion AI settings ("companion_ai.json"): the homunculus' and the
// mercenary's settings, their monster and player tactic rows, and the
// friends map.
//
// Owns: `CompanionAiConfig`, its file's reading and writing;
// `HomunConfig` and `MercConfig` are generated from their tables
// (settings_records.hpp). Threads: main thread. Failure: the loader falls
// back on the defaults with a logged warning (target "kelvanor_ai::config");
// `save` returns the system's text.
#pragma once

#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/settings_records.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <kelvanor/common/strict_json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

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

  // Both default records, the built-in tactic rows (a copy of the player
  // rows for each companion) and no friends.
  [[nodiscard]] static CompanionAiConfig default_();

  // The file's configuration. A missing file gives the defaults silently; an
  // unreadable or invalid one the defaults and a warning. Nothing of a
  // partly read document is kept.
  [[nodiscard]] static CompanionAiConfig load_or_default(const std::filesystem::path& path);

  // Writes the pretty JSON form through a temporary file renamed over
  // `path`. A file there that the loader would reject is first kept as
  // "<path>.bad"; when it cannot be, nothing is written.
  [[nodiscard]] static tl::expected<void, std::string> save(const CompanionAiConfig& config,
                                                            const std::filesystem::path& path);

  friend bool operator==(const CompanionAiConfig&, const CompanionAiConfig&) = default;
};

// The settings text read strictly: no byte-order mark, keys known to each
// record, integers in range, no repeated key within a record.
[[nodiscard]] tl::expected<CompanionAiConfig, common::json::JsonError> parse_companion_ai_config(
    std::string_view text);

// The text `save` writes.
[[nodiscard]] std::string companion_ai_config_to_json(const CompanionAiConfig& config);

}  // namespace kelvanor::ai
