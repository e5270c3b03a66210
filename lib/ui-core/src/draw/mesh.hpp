// Vertex helpers shared by the shape and text builders.
#pragma once

#include <kelvanor/ui_core/draw.hpp>

#include <cstdint>
#include <iterator>

namespace kelvanor::ui_core::draw::detail {

inline UiVertex vertex(float x, float y, float u, float v, const Color& color) {
  return UiVertex{{x, y}, {u, v}, {color[0], color[1], color[2], color[3]}};
}

// Appends a quad: corners top-left, top-right, bottom-left, bottom-right,
// with texture coordinates from (u0, v0) to (u1, v1).
inline void append_quad(Mesh& mesh, float x0, float y0, float x1, float y1, float u0, float v0,
                        float u1, float v1, const Color& color) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // One range insert per list: quads are appended by the thousand each
  // frame, and element-wise pushes each pay their own capacity check.
  const UiVertex corners[4] = {vertex(x0, y0, u0, v0, color), vertex(x1, y0, u1, v0, color),
                               vertex(x0, y1, u0, v1, color), vertex(x1, y1, u1, v1, color)};
  const std::uint32_t indices[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
  mesh.vertices.insert(mesh.vertices.end(), std::begin(corners), std::end(corners));
  mesh.indices.insert(mesh.indices.end(), std::begin(indices), std::end(indices));
}

}  // namespace kelvanor::ui_core::draw::detail
