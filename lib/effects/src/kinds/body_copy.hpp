// The ghost copies and curves the body kinds share: a copy in place with a
// colour and a blend, the frames one update adds, and the whole-turn curve
// the spinning kinds answer.
#pragma once

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/random.hpp>

#include <array>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

inline constexpr std::array<std::uint8_t, 3> kBodyWhite{255, 255, 255};

// A copy in place, unscaled and without outline.
[[nodiscard]] constexpr BodyCopy body_copy(float alpha, std::array<std::uint8_t, 3> color,
                                           bool additive, bool behind) noexcept {
  BodyCopy copy = BodyCopy::starting(alpha);
  copy.color = color;
  copy.additive = additive ? 1 : 0;
  copy.behind = behind ? 1 : 0;
  return copy;
}

// The brightness (0..255) of a glowing copy t frames in: up over 10
// frames, held to 20, then down 5 a frame.
[[nodiscard]] constexpr float body_glow_ramp(float t) noexcept {
  if (t <= 10.0F) return 15.0F * t;
  if (t <= 20.0F) return 160.0F;
  return 155.0F - 5.0F * (t - 20.0F);
}

// The whole frames a clock in frames has passed, as the body kinds count
// them: the fraction cut off, negative and NaN 0.
[[nodiscard]] inline std::uint32_t whole_frames(float frames) noexcept {
  return common::saturating_cast<std::uint32_t>(frames);
}

// 180 - 180 sin(x) in degrees, kept below 360, answered in radians: a full
// turn, slow at both ends, as x runs from 90 to 270 degrees.
[[nodiscard]] inline float body_turn_radians(float x_degrees) noexcept {
  float degrees = 180.0F - 180.0F * std::sin(x_degrees * kDegreesToRadians);
  if (degrees >= 360.0F) degrees -= 360.0F;
  return degrees * kDegreesToRadians;
}

}  // namespace kelvanor::effects
