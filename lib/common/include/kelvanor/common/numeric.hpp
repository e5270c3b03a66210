// The one conversion from a floating-point value to an integer type that
// never overflows: game data, server values and computed distances can be
// out of range or NaN, and a plain cast of those is undefined behaviour.
//
// Owns: `saturating_cast`. Pure function: any thread.
// Failure: none; NaN gives 0, a value below the type's range its minimum,
// a value above its maximum, anything else is truncated toward zero.
#pragma once

#include <concepts>
#include <limits>

namespace kelvanor::common {

template <std::integral To, std::floating_point From>
[[nodiscard]] constexpr To saturating_cast(From value) noexcept {
  if (value != value) return To{0};  // NaN
  // Both bounds are powers of two (or zero), so they are exact in any
  // floating-point type wide enough to hold the integer's exponent.
  constexpr From kLow = static_cast<From>(std::numeric_limits<To>::min());
  constexpr From kHighExclusive =
      static_cast<From>(std::numeric_limits<To>::max() / 2 + 1) * static_cast<From>(2);
  if (value <= kLow) return std::numeric_limits<To>::min();
  if (value >= kHighExclusive) return std::numeric_limits<To>::max();
  return static_cast<To>(value);
}

}  // namespace kelvanor::common
