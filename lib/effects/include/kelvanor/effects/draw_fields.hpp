// How the renderer reads the counts of the effect draw records: the smallest
// segment, ring and slice counts it draws, and the segment count of a ground
// disc from its arc, shared so that every renderer of a shape agrees.
//
// Threads: pure functions.
// Failure: nothing here fails; NaN arcs count as no arc.
#pragma once

#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

// Camera-facing discs, fans and rings: fewer than 9 segments draw as 8.
[[nodiscard]] constexpr std::uint32_t drawn_disc_segments(std::uint32_t segments) noexcept {
  return segments < 9 ? 8 : segments;
}

[[nodiscard]] constexpr std::uint32_t drawn_sphere_rings(std::uint32_t rings) noexcept {
  return rings < 3 ? 2 : rings;
}

[[nodiscard]] constexpr std::uint32_t drawn_sphere_slices(std::uint32_t slices) noexcept {
  return slices < 4 ? 3 : slices;
}

[[nodiscard]] constexpr std::uint32_t drawn_frustum_segments(std::uint32_t segments) noexcept {
  return segments < 4 ? 3 : segments;
}

// A ground disc's arc in degrees, kept within one turn.
[[nodiscard]] inline float ground_disc_arc(float arc_degrees) noexcept {
  if (!(arc_degrees > 0.0F)) return 0.0F;  // also NaN
  return std::min(arc_degrees, 360.0F);
}

// 32 segments per full turn, never fewer than 3.
[[nodiscard]] inline std::uint32_t ground_disc_segments(float arc_degrees) noexcept {
  const float turns = ground_disc_arc(arc_degrees) / 360.0F;
  return std::max(common::saturating_cast<std::uint32_t>(std::ceil(turns * 32.0F)), 3U);
}

}  // namespace kelvanor::effects
