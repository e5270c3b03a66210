// Helpers of the kinds that fly a ball or a bolt from an origin to a target:
// the horizontal distance, the flight heading, the velocity that covers the
// distance in 20 frames, and the fade of a ball that stays in place.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include "kinds/spike_util.hpp"

#include <cmath>

namespace kelvanor::effects {

// The length of the (x, z) difference; y is ignored.
[[nodiscard]] inline float horizontal_distance(const Float3& a, const Float3& b) noexcept {
  const float dx = b[0] - a[0];
  const float dz = b[2] - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

// atan2(y, x), with 0 rather than a signed-zero answer when both are 0, so
// that an effect whose ends coincide faces one fixed way.
[[nodiscard]] inline float heading_or_zero(float y, float x) noexcept {
  return y == 0.0F && x == 0.0F ? 0.0F : std::atan2(y, x);
}

// World units per second, y 0, that carry a ball over the horizontal
// distance from `origin` to `target` in 20 frames; zero for ends no more than
// 0.001 apart.
[[nodiscard]] inline Float3 twenty_frame_velocity(const Float3& origin,
                                                  const Float3& target) noexcept {
  const float dx = target[0] - origin[0];
  const float dz = target[2] - origin[2];
  const float len = std::sqrt(dx * dx + dz * dz);
  if (!(len > 0.001F)) return {0.0F, 0.0F, 0.0F};
  const float speed = len / 20.0F * 60.0F;
  return {dx / len * speed, 0.0F, dz / len * speed};
}

// The alpha of a ball shown in place for a second: whole until 0.7 s, then
// falling to 0 at 1 s. `seconds` is clamped to [0, 1] first.
[[nodiscard]] inline float ball_fade_alpha(float seconds) noexcept {
  const float c = clamp_unit(seconds);
  return c < 0.7F ? 1.0F : clamp_unit((c - 0.7F) / -0.3F + 1.0F);
}

}  // namespace kelvanor::effects
