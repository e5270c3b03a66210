// What `sprite::build_clip_quad` takes from an ACT layer alone, for callers
// that place one layer at many anchors in one frame.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::renderer::sprite {

// A layer's image, centre, corner terms, texture coordinates and colour.
struct LayerQuad {
  std::uint64_t image = 0;
  Float2 centre{};
  // Per corner: x·cos, y·sin, x·sin and y·cos of the rotated half extents.
  std::array<std::array<float, 4>, 4> corners{};
  std::array<std::array<float, 2>, 4> uv{};
  std::array<float, 4> color{};
};

// None where `build_clip_quad` gives none.
[[nodiscard]] std::optional<LayerQuad> layer_quad(const formats::act::SpriteFrame& layer,
                                                  const SpriteTextures& textures);
// The four corners of the clip `build_clip_quad` gives for the quad's layer
// at that anchor, depth and offset, written to `out` (inline: a frame places
// thousands).
inline void place_layer_quad(const LayerQuad& quad, Float2 anchor, float depth, Float2 offset,
                             std::span<SpriteVertex, 4> out) {
  const float cx = quad.centre[0] + anchor[0] + offset[0];
  const float cy = quad.centre[1] + anchor[1] + offset[1];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& c = quad.corners[i];
    auto& v = out[i];
    v.position[0] = cx + c[0] - c[1];
    v.position[1] = cy + c[2] + c[3];
    v.position[2] = depth;
    v.tex_coord[0] = quad.uv[i][0];
    v.tex_coord[1] = quad.uv[i][1];
    v.color[0] = quad.color[0];
    v.color[1] = quad.color[1];
    v.color[2] = quad.color[2];
    v.color[3] = quad.color[3];
  }
}

}  // namespace kelvanor::renderer::sprite
