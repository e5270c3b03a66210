// Helpers of the portal and warp kinds: the whole frames a frame clock
// crosses in one update, a clock's whole frame as a 32-bit integer, and the
// sprite their motes are drawn with.
#pragma once

#include <kelvanor/common/numeric.hpp>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace kelvanor::effects {

// The whole frames a frame clock crosses going from `before` to `after`
// (floor(after) - floor(before)): none when negative or NaN, at most
// 2147483647.
[[nodiscard]] inline std::uint32_t crossed_frames(float before, float after) noexcept {
  const auto n = common::saturating_cast<std::int32_t>(std::floor(after) - std::floor(before));
  return n > 0 ? static_cast<std::uint32_t>(n) : 0U;
}

// floor(clock) as a 32-bit integer, saturating; NaN gives 0.
[[nodiscard]] inline std::int32_t whole_frame_of(float clock) noexcept {
  return common::saturating_cast<std::int32_t>(std::floor(clock));
}

inline constexpr std::string_view kPortalMoteSprite = "data/sprite/이팩트/particle1";

}  // namespace kelvanor::effects
