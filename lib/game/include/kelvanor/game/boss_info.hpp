// The chat line for the server's answer about the map's MVP monster.
//
// Owns: `boss_info_line`. Pure function: any thread.
// Failure: none; an unknown kind reads as "no MVP monster".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game::boss_info {

// Kind 1: no line. Kind 2: the monster is on the map. Kind 3: when it
// respawns (hours and minutes, minutes alone, or shortly). Any other kind:
// there is no MVP monster on the map.
[[nodiscard]] std::optional<std::string> boss_info_line(std::uint8_t kind, std::string_view name,
                                                        std::uint16_t hours, std::uint16_t minutes);

}  // namespace kelvanor::game::boss_info
