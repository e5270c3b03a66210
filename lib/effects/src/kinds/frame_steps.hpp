// Helpers of the kinds that step in whole frames of 1/60 s and shape ring
// walls: the step count of one update, the ticks of a fixed-tick clock,
// angles kept within one turn, the heading from one point to another and the
// sine of the ring profile's 9-degree vertex spacing.
#pragma once

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kelvanor::effects {

// Radians to degrees, in the single-precision value the kinds multiply by.
inline constexpr float kRadiansToDegrees = 57.29578F;

// The whole frames an update crosses when a clock in seconds moves from
// `before` to `after`: every whole frame since creation is stepped once.
// Negative or NaN counts give 0; the count is at most 2147483647.
[[nodiscard]] inline std::uint32_t whole_frame_steps(float before, float after) noexcept {
  const float n = std::floor(after * 60.0F) - std::floor(before * 60.0F);
  const auto steps = common::saturating_cast<std::int32_t>(n);
  return steps > 0 ? static_cast<std::uint32_t>(steps) : 0U;
}

// The frame spawner of the kinds a unit carries: every whole frame number
// from the one after `last_frame` up to the floor of `elapsed` (frames) is
// offered once, in increasing order, to `spawn`, so a long update spawns for
// every frame it skipped. Frames above `last_spawning` are never offered (no
// kind spawns there), which keeps a huge step cheap. `last_frame` starts at
// -1 and ends at the floor of `elapsed`.
template <class Spawn>
void spawn_frames(std::int32_t& last_frame, float elapsed, std::int32_t last_spawning,
                  Spawn&& spawn) {
  const auto k = common::saturating_cast<std::int32_t>(std::floor(elapsed));
  const std::int64_t top = std::min<std::int64_t>(k, last_spawning);
  for (std::int64_t g = static_cast<std::int64_t>(last_frame) + 1; g <= top; ++g) {
    spawn(static_cast<std::int32_t>(g));
  }
  last_frame = k;
}

// The generator seed of the buff kinds that take one from the spot they
// were cast at.
[[nodiscard]] constexpr std::uint32_t buff_position_seed(std::array<float, 3> origin) noexcept {
  return position_seed(origin[0], origin[2], 0x9E3779B9U);
}

// Adds `dt` × 60 to a tick accumulator and takes its whole units out: the
// fixed 1/60 s ticks to run now, the remainder kept for the next update. A
// NaN or negative amount runs none; the count is at most 4294967295.
[[nodiscard]] inline std::uint32_t take_whole_ticks(float& accumulator, float dt) noexcept {
  accumulator += dt * 60.0F;
  if (!(accumulator >= 1.0F)) return 0U;
  const float whole = std::floor(accumulator);
  accumulator -= whole;
  return common::saturating_cast<std::uint32_t>(whole);
}

// The heading in the ground plane from `from` to `to`, atan2(dx, dz), so 0
// points along +z; 0 when both horizontal differences are below 0.0001.
[[nodiscard]] inline float ground_heading(const std::array<float, 3>& from,
                                          const std::array<float, 3>& to) noexcept {
  const float dx = to[0] - from[0];
  const float dz = to[2] - from[2];
  if (std::fabs(dx) < 0.0001F && std::fabs(dz) < 0.0001F) return 0.0F;
  return std::atan2(dx, dz);
}

// The remainder by 360 with the sign of x, moved into [0, 360).
[[nodiscard]] inline float wrap360(float x) noexcept {
  const float r = std::fmod(x, 360.0F);
  return r < 0.0F ? r + 360.0F : r;
}

// The single-precision sine of an angle in degrees.
[[nodiscard]] inline float sin_deg(float degrees) noexcept {
  return std::sin(degrees * kDegreesToRadians);
}

// sin(9k degrees) for the 21 vertices k = 0..20 of a ring profile. The last
// is the single-precision sine of pi, a hair below 0, not 0.
[[nodiscard]] inline const std::array<float, 21>& sin9_table() {
  static const std::array<float, 21> table = [] {
    std::array<float, 21> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = sin_deg(9.0F * static_cast<float>(k));
    return t;
  }();
  return table;
}

[[nodiscard]] inline float sin9(std::size_t k) { return sin9_table()[k % 21]; }

}  // namespace kelvanor::effects
