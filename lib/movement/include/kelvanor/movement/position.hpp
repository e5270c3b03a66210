// A cell with a facing: the small record a timed step carries.
//
// Owns: `Position` and its text form. Plain value: any thread.
// Failure: none.
#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <string>

namespace kelvanor::movement {

struct Position {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t dir = 0;

  friend bool operator==(const Position&, const Position&) = default;
};

// "x,y,dir" in decimal with no blanks, for example "150,180,0".
[[nodiscard]] std::string to_string(const Position& position);

}  // namespace kelvanor::movement

template <>
struct fmt::formatter<kelvanor::movement::Position> : fmt::formatter<fmt::string_view> {
  // Defined with the text form, so that this header needs only fmt's core.
  auto format(const kelvanor::movement::Position& position, fmt::format_context& ctx) const
      -> fmt::format_context::iterator;
};
