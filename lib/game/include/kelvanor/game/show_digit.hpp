// The large number or clock that the server asks the client to show at the
// top of the screen: a fixed value, a stopwatch counting up, a countdown, or
// a short countdown at double speed. Computed as glyph placements that the
// client core draws with the time font (glyphs 0-9 the digits, 10 the
// separator).
//
// Owns: `ShowDigitClock`, `DigitQuad`. Main thread. Nothing fails.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor::game::show_digit {

// One glyph: 0-9 a digit, 10 the separator; the top-left corner of its cell
// in user-interface pixels.
struct DigitQuad {
  static constexpr std::uint64_t kSeparator = 10;

  std::uint64_t glyph = 0;
  float x = 0;
  float y = 0;

  friend bool operator==(const DigitQuad&, const DigitQuad&) = default;
};

struct ShowDigitClock {
  static constexpr std::uint8_t kFixed = 0;      // shown for 5 seconds
  static constexpr std::uint8_t kCountUp = 1;    // a stopwatch
  static constexpr std::uint8_t kCountDown = 2;  // stays at 00 once run out
  // Kinds from 3 up: a countdown at double speed, at most 99.

  std::int64_t total = 0;  // seconds; never negative
  float elapsed = 0;       // seconds since creation, advanced by the caller
  std::uint8_t kind = kFixed;

  ShowDigitClock() = default;
  ShowDigitClock(std::uint8_t clock_kind, std::int32_t value);

  [[nodiscard]] bool is_finished() const;
  // The glyphs of the shown value, centred on a row at y = 40: two digits
  // per part (days, hours, minutes, seconds) joined by the separator.
  [[nodiscard]] std::vector<DigitQuad> quads(float screen_width) const;
};

}  // namespace kelvanor::game::show_digit
