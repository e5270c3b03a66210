// The draw data the interface toolkit produces and the renderer's interface
// pass consumes: vertices in logical pixels, textured triangle lists, and
// which texture a list samples.
//
// Threads: plain values; built and drawn on the main thread.
// Failure: nothing here fails; a texture path that is not loaded is drawn
// with the white texture by the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::ui_core {

// One interface vertex, laid out as the interface shader reads it.
struct UiVertex {
  float position[2] = {0.0F, 0.0F};  // logical pixels, origin top left, y down
  float tex_coord[2] = {0.0F, 0.0F};
  float color[4] = {1.0F, 1.0F, 1.0F, 1.0F};  // RGBA 0..1, multiplies the texel
};
static_assert(sizeof(UiVertex) == 32);
static_assert(offsetof(UiVertex, position) == 0);
static_assert(offsetof(UiVertex, tex_coord) == 8);
static_assert(offsetof(UiVertex, color) == 16);

// Which texture a draw call samples; the alternatives keep this order.
namespace texture_ref {
struct FontAtlas {
  friend bool operator==(const FontAtlas&, const FontAtlas&) = default;
};
struct White {
  friend bool operator==(const White&, const White&) = default;
};
struct Path {
  std::string path;  // archive image path, looked up in the texture cache
  friend bool operator==(const Path&, const Path&) = default;
};
struct FrameTexture {
  std::size_t index = 0;  // into the frame's list of extra textures
  friend bool operator==(const FrameTexture&, const FrameTexture&) = default;
};
}  // namespace texture_ref

using UiTextureRef = std::variant<texture_ref::FontAtlas, texture_ref::White, texture_ref::Path,
                                  texture_ref::FrameTexture>;

// A triangle list; indices count from this call's own first vertex.
struct UiDrawCall {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  UiTextureRef texture = texture_ref::White{};
};

}  // namespace kelvanor::ui_core
