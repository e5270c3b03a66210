// The interface pass: the toolkit's draw calls (textured triangles in
// logical pixels) drawn over the finished world in one pass "ui-core", from
// one shared vertex buffer and one shared index buffer per frame. Also the
// two conversions the frame makes of the toolkit's calls: into interface
// draw commands, and into sprite batches for the interface sprite renderer.
//
// Threads: main thread only, with the device's context current.
// Failure: a named texture that is not cached, or a frame texture index
// outside the frame's list (logged at error level), draws with the white
// texture.
#pragma once

#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;
class TextureCache;

// One call's triangles and the bind group it samples; borrows the call.
struct UiDrawCommand {
  std::span<const ui_core::UiVertex> vertices;
  std::span<const std::uint32_t> indices;
  const gpu::BindGroup* texture = nullptr;
};

// What a `UiTextureRef` can resolve to in one frame.
struct UiTextureSources {
  const gpu::BindGroup* font_atlas = nullptr;
  const gpu::BindGroup* white = nullptr;
  // Named textures; none without a cache.
  const TextureCache* cache = nullptr;
  // The frame's extra textures, addressed by index.
  std::span<const gpu::BindGroup> frame_textures;
};

namespace ui_renderer {

// The bind group `ref` names; the white one for an uncached name or a frame
// index outside the frame's list.
[[nodiscard]] const gpu::BindGroup* resolve_texture(const ui_core::UiTextureRef& ref,
                                                    const UiTextureSources& sources);
// Per call, in order, into `out` (cleared first, its storage kept).
void to_draw_commands(std::span<const ui_core::UiDrawCall> calls, const UiTextureSources& sources,
                      std::vector<UiDrawCommand>& out);
// Per call, in order, appended to `out` as a run: its vertices at depth 0,
// its indices, its texture; the default sprite pipeline (neither additive
// nor on top).
void append_as_sprites(std::span<const ui_core::UiDrawCall> calls, const UiTextureSources& sources,
                       SpriteList& out);

// Whether a bind group samples the font's one-channel picture, which the
// glyph pipelines read (`GlyphPicture`).
[[nodiscard]] bool samples_glyph_picture(const gpu::BindGroup* group);

// The capacity a per-frame buffer needs for `needed` elements: unchanged
// while it suffices, else the next power of two at or above `needed`.
[[nodiscard]] std::size_t grown_capacity(std::size_t capacity, std::size_t needed);

// One command's range of the shared index list.
struct DrawRange {
  const gpu::BindGroup* texture = nullptr;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
};

// All commands' vertices and indices in one list each, every index moved
// by the vertices of the commands before its own.
struct Concatenated {
  std::vector<ui_core::UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawRange> ranges;
};
// The commands' vertices and indices one after another, into `out`, whose
// lists are cleared first and keep their capacity, so a pass that reuses one
// record allocates nothing in a steady frame.
void concatenate(std::span<const UiDrawCommand> commands, Concatenated& out);

// Joins each run of back-to-back ranges with one texture into a single
// range and drops ranges left empty: the same triangles in the same order,
// with fewer draws.
void merge_ranges(std::vector<DrawRange>& ranges);

}  // namespace ui_renderer

class UiRenderer {
 public:
  static constexpr std::size_t kInitialVertices = 4096;
  static constexpr std::size_t kInitialIndices = 8192;

  // `width` and `height` are the logical size of the target. A pipeline that
  // does not build is logged at error level; the renderer then draws nothing.
  UiRenderer(RenderDevice& device, gpu::TextureFormat color_format,
             const gpu::BindGroupLayout& texture_layout, float width, float height);

  // Draws the commands in order into `color` (loaded, no depth); with no
  // vertices at all, records no pass. Neighbouring commands that sample the
  // same texture are drawn by one indexed draw.
  void render(const gpu::CommandEncoder& encoder, gpu::View color,
              std::span<const UiDrawCommand> commands);
  // Writes (width, height, 0, 0) to the uniform block, unless it holds
  // that already.
  void resize(float width, float height) const;

  [[nodiscard]] std::size_t vertex_capacity() const { return vertex_capacity_; }
  [[nodiscard]] std::size_t index_capacity() const { return index_capacity_; }
  [[nodiscard]] const gpu::Buffer& vertex_buffer() const { return *vertex_buffer_; }
  [[nodiscard]] const gpu::Buffer& index_buffer() const { return *index_buffer_; }
  [[nodiscard]] const gpu::Buffer& uniform_buffer() const { return *uniform_buffer_; }

 private:
  std::unique_ptr<gpu::Pipeline> pipeline_;
  // The same drawing over the font's one-channel picture.
  std::unique_ptr<gpu::Pipeline> glyph_pipeline_;
  std::shared_ptr<gpu::Buffer> uniform_buffer_;
  mutable std::optional<std::array<float, 2>> sent_size_;
  gpu::BindGroup uniform_bind_group_;
  std::unique_ptr<gpu::Buffer> vertex_buffer_;
  std::unique_ptr<gpu::Buffer> index_buffer_;
  std::size_t vertex_capacity_ = kInitialVertices;
  std::size_t index_capacity_ = kInitialIndices;
  // This frame's gathered lists, kept from frame to frame for their capacity.
  ui_renderer::Concatenated batch_;
};

}  // namespace kelvanor::renderer
