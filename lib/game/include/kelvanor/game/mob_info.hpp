// Level and HP details that some servers append to a monster's name,
// separated by "|" ("Name | Lv. 12 | HP: 50%"): read when a unit's name
// arrives, written again for the unit's name plate.
//
// Owns: `MobInfo`. Plain record and pure functions: any thread.
// Failure: `parse` answers none for a name with no readable detail; a part
// whose number does not read (not decimal, or beyond its type) is skipped
// or clears what it names, and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::game::mob_info {

struct MobInfo {
  std::optional<std::pair<std::uint32_t, std::uint32_t>> hp;  // current, maximum
  std::optional<std::uint16_t> level;
  std::optional<std::uint8_t> hp_percent;

  // The details of a unit name: the parts "Lv. <n>", "HP: <current>/<max>"
  // and "HP: <n>%", later parts overriding earlier ones; none when no part
  // gave a value.
  [[nodiscard]] static std::optional<MobInfo> parse(std::string_view name);

  // The set parts joined by " | ": "Lv. 12", "HP: 1200/1500", "HP: 50%".
  [[nodiscard]] std::string label() const;

  friend bool operator==(const MobInfo&, const MobInfo&) = default;
};

}  // namespace kelvanor::game::mob_info
