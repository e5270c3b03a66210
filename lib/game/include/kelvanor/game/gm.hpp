// Texts of two game-master notices: the status report of another character
// that the server sends in answer to a game master's status query, and the
// line shown when someone gives the player a manner point.
//
// Owns: `GmStatus`, `manner_given_line`. Pure: any thread. Nothing fails.
#pragma once

#include <kelvanor/game/events/items.hpp>

#include <array>
#include <string>
#include <string_view>

namespace kelvanor::game::gm {

// The status record as the status-check answer carries it. Its fourteen
// 16-bit values are signed: the server may report negative bonuses.
struct GmStatus {
  event::GmStatusRecord record;

  // Four lines: the six base values, their point costs, the attack values,
  // the defence values ("STR 1  AGI 2  ...", two spaces between values).
  [[nodiscard]] std::array<std::string, 4> lines() const;
};

// "You received a plus manner point from <giver>." (or "minus").
[[nodiscard]] std::string manner_given_line(bool plus, std::string_view giver);

}  // namespace kelvanor::game::gm
