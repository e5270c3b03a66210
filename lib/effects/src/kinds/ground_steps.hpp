// Helpers of the ground zones, walls and pillars: the two clocks in seconds
// their updates share, the cut motion of rising blades and the swaying
// height of the square light columns.
#pragma once

#include "frame_steps.hpp"

#include <kelvanor/effects/draw.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kelvanor::effects {

// The update of the kinds that keep a clock in seconds and never finish by
// themselves (flip-book billboards and floor auras).
[[nodiscard]] inline bool step_elapsed_forever(float& elapsed, float dt) noexcept {
  elapsed += dt;
  return false;
}

// The update of the kinds that keep a clock in seconds and finish once it
// reaches `end`.
[[nodiscard]] inline bool step_elapsed_until(float& elapsed, float dt, float end) noexcept {
  elapsed += dt;
  return elapsed >= end;
}

// The time a blade moves during an update of `dt` seconds when it moves
// only until `limit` seconds: the step that crosses the mark is cut there.
[[nodiscard]] inline float blade_move_time(float elapsed, float dt, float limit) noexcept {
  if (elapsed >= limit) return 0.0F;
  if (elapsed + dt > limit) return limit - elapsed;
  return dt;
}

// Moves a blade's base point along its velocity for `seconds`.
inline void move_blade(Float3& position, const Float3& velocity, float seconds) noexcept {
  for (std::size_t c = 0; c < 3; ++c) position[c] += velocity[c] * seconds;
}

// The sway phase of a light column, in degrees: the bit patterns of the
// spawn's x and z mixed and spread over the circle, so neighbouring columns
// sway apart.
[[nodiscard]] inline float column_phase(float x, float z) noexcept {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x) ^ std::bit_cast<std::uint32_t>(z);
  return std::fmod(static_cast<float>(bits) * 1.6180339F, 360.0F);
}

// A column's height `frames` after its start: `base` plus `swing` times the
// sine of its phase, rising with sin(frames) over its first 90 frames.
[[nodiscard]] inline float column_height(float phase, float frames, float base,
                                         float swing) noexcept {
  const float p = wrap360(phase + frames);
  float height = base + swing * sin_deg(p);
  if (frames < 90.0F) height *= sin_deg(frames);
  return height;
}

}  // namespace kelvanor::effects
