// The ribbons of the effect line strips: a Catmull-Rom curve sampled
// through its control points, and the camera-facing band of triangles
// built along a list of points.
//
// Threads: pure functions, any thread.
// Failure: nothing here fails; too few points give a copy of the points or
// no mesh.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::renderer::effect {

// `samples` + 1 points along the uniform Catmull-Rom curve through
// `points`, from the first control point to the last; both ends are the
// control points themselves. Fewer than 2 points or no samples: a copy. In
// place of `out`'s contents, reusing its storage.
void tessellate_catmull_rom(std::span<const effects::Float3> points, std::uint32_t samples,
                            std::vector<effects::Float3>& out);

// How a ribbon is coloured and textured.
struct RibbonStyle {
  float width = 0.0F;    // half the ribbon's width
  float u_scale = 0.0F;  // texture coordinate per world unit along the ribbon
  // 0: v runs along the ribbon and u across it; otherwise u along, v across.
  std::uint8_t uv_along_v = 0;
  effects::Float4 color{};
  // One per point, the last reused past its end; empty: `color` throughout.
  std::span<const effects::Float4> point_colors;
};

// The ribbon along `points` turned to face `eye`, in place of the vectors'
// contents: two vertices per point, the point minus and plus the side
// vector, and two triangles between each pair of neighbours. Empty for
// fewer than 2 points.
void build_ribbon(std::span<const effects::Float3> points, const RibbonStyle& style, Vec3 eye,
                  std::vector<SpriteVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace kelvanor::renderer::effect
