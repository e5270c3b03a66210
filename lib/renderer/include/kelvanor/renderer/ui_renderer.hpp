// The interface pass: the toolkit's draw calls drawn over the finished world
// in one pass "ui-core", and the two conversions the frame makes of a call
// list (to draw commands for this pass, to sprite batches for the interface
// sprite renderer).
//
// The "ui-core" pipeline and its buffers come with the interface renderer;
// until then a render call with vertices opens its pass and draws nothing.
//
// Threads: main thread only.
// Failure: a named texture the cache lacks is drawn with the white texture.
#pragma once

#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;
class TextureCache;

// One call ready to draw: its slices and its resolved texture.
struct UiDrawCommand {
  std::span<const ui_core::UiVertex> vertices;
  std::span<const std::uint32_t> indices;
  const gpu::BindGroup* texture = nullptr;
};

// What a `UiTextureRef` can resolve to in one frame.
struct UiTextureSources {
  const gpu::BindGroup* font_atlas = nullptr;
  const gpu::BindGroup* white = nullptr;
  const TextureCache* cache = nullptr;
  std::span<const gpu::BindGroup> frame_textures;
};

namespace ui_renderer {

[[nodiscard]] const gpu::BindGroup* resolve_texture(const ui_core::UiTextureRef& ref,
                                                    const UiTextureSources& sources);
// Per call, in order; the commands borrow the calls' vertices and indices.
[[nodiscard]] std::vector<UiDrawCommand> to_draw_commands(
    std::span<const ui_core::UiDrawCall> calls, const UiTextureSources& sources);
// Per call, in order: positions at depth 0, the default sprite pipeline.
[[nodiscard]] std::vector<SpriteBatch> to_sprite_batches(std::span<const ui_core::UiDrawCall> calls,
                                                         const UiTextureSources& sources);

}  // namespace ui_renderer

class UiRenderer {
 public:
  // `width` and `height` are the logical screen size.
  UiRenderer(RenderDevice& device, gpu::TextureFormat color_format,
             const gpu::BindGroupLayout& texture_layout, float width, float height);

  // Nothing when the commands hold no vertex; else the pass "ui-core",
  // keeping the colour, without depth.
  void render(const gpu::CommandEncoder& encoder, gpu::View color,
              std::span<const UiDrawCommand> commands);
  // Writes (width, height, 0, 0) to "ui_uniforms".
  void resize(float width, float height) const;

  [[nodiscard]] const gpu::Buffer& uniform_buffer() const { return *uniforms_; }

 private:
  std::shared_ptr<gpu::Buffer> uniforms_;
};

}  // namespace kelvanor::renderer
