// How the renderer reads some fields of the effect draw records: the smallest
// segment, ring and slice counts it draws and the segment count of a ground
// disc from its arc, shared so that every renderer of a shape agrees; and the
// setters through which the effect kinds write the fields whose renderer
// reading differs from the way the kinds state them.
//
// Threads: pure functions.
// Failure: nothing here fails; NaN arcs count as no arc.
#pragma once

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw.hpp>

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

// --- Fields whose renderer reading differs from how the effect kinds state
// them: each kind writes its values through these, so that every kind
// converts the same way. ---

// A camera-facing disc is stated by its radius; the renderer draws the first
// size as the diameter. Both size fields carry it.
inline void set_billboard_disc_radius(BillboardDisc& disc, float radius) noexcept {
  disc.radius = 2.0F * radius;
  disc.radius_copy = disc.radius;
}

// A ribbon stated with u running along it (`u_along` true) sets the flag the
// renderer reads as "texture along the strip in u".
[[nodiscard]] constexpr std::uint8_t line_strip_uv_along_v(bool u_along) noexcept {
  return u_along ? 1 : 0;
}

// A frustum stated with the alpha of its bottom edge and a factor on the top
// edge's alpha. The renderer lights the top edge with the colour's alpha and
// multiplies that by `top_alpha` at the bottom edge. A top edge of alpha 0
// cannot light a bottom edge, so such a wall draws nothing.
inline void set_frustum_alphas(Frustum& frustum, float bottom_alpha, float top_factor) noexcept {
  const float top = bottom_alpha * top_factor;
  frustum.color[3] = top;
  frustum.top_alpha = top > 0.0F ? bottom_alpha / top : 0.0F;
}

// A cylinder stated with the alphas of its bottom and top edges: the renderer
// takes the top edge's from the colour and the bottom edge's from
// `top_alpha`.
inline void set_cylinder_alphas(Cylinder& cylinder, float bottom_alpha, float top_alpha) noexcept {
  cylinder.color[3] = top_alpha;
  cylinder.top_alpha = bottom_alpha;
}

}  // namespace kelvanor::effects
