// Screen-space sprites: the vertex and batch records that unit sprites,
// effect billboards and interface-space quads are drawn from, the sprite
// renderer with its 96-byte uniform block, and the upload of a sprite's
// images as textures with the process-wide sprite filter switch.
//
// The renderer keeps a CPU copy of the uniform block, which its owner edits
// and uploads whole. Drawing comes with the sprite shader; until then a
// render call opens its pass and draws nothing.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/formats/spr.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;

struct SpriteVertex {
  float position[3] = {0.0F, 0.0F, 0.0F};  // screen pixels x, y and depth z
  float tex_coord[2] = {0.0F, 0.0F};
  float color[4] = {1.0F, 1.0F, 1.0F, 1.0F};
};
static_assert(sizeof(SpriteVertex) == 36);
static_assert(offsetof(SpriteVertex, tex_coord) == 12);
static_assert(offsetof(SpriteVertex, color) == 20);

// One run of triangles with one texture.
struct SpriteBatch {
  std::vector<SpriteVertex> vertices;
  std::vector<std::uint32_t> indices;  // relative to this batch's vertices
  gpu::BindGroup texture;
  bool additive = false;  // both false: the default pipeline
  bool on_top = false;
};

// The sprite shader's uniform block (std140), with a new renderer's values.
struct SpriteUniforms {
  float screen_size[2] = {0.0F, 0.0F};  // logical pixels
  float zoom = 1.0F;
  float _pad = 0.0F;
  float pan[2] = {0.0F, 0.0F};
  float _pad2[2] = {0.0F, 0.0F};
  float world_light[4] = {1.0F, 1.0F, 1.0F, 1.0F};
  float fog_color[4] = {0.0F, 0.0F, 0.0F, 0.0F};
  float fog_near = 0.0F;
  float fog_far = 1.0F;
  float fog_enabled = 0.0F;  // on when > 0
  float sharpen = 0.0F;      // on when > 0
  float clip_near = 1.0F;
  float clip_far = 1.0F;
  float _pad4[2] = {0.0F, 0.0F};
};
static_assert(sizeof(SpriteUniforms) == 96);
static_assert(offsetof(SpriteUniforms, pan) == 16);
static_assert(offsetof(SpriteUniforms, world_light) == 32);
static_assert(offsetof(SpriteUniforms, fog_color) == 48);
static_assert(offsetof(SpriteUniforms, fog_near) == 64);
static_assert(offsetof(SpriteUniforms, sharpen) == 76);
static_assert(offsetof(SpriteUniforms, clip_near) == 80);
static_assert(offsetof(SpriteUniforms, _pad4) == 88);

class SpriteRenderer {
 public:
  // `width` and `height` are the logical viewport; the uniform buffer
  // "sprite_uniforms" starts with the block above.
  SpriteRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                 const gpu::BindGroupLayout& texture_layout, float width, float height);

  // The CPU copy, edited by the owner and sent with `upload_uniforms`.
  [[nodiscard]] SpriteUniforms& uniforms() { return uniforms_; }
  [[nodiscard]] const SpriteUniforms& uniforms() const { return uniforms_; }
  void upload_uniforms() const;
  [[nodiscard]] const gpu::Buffer& uniform_buffer() const { return *uniform_buffer_; }

  // Draws the batches in list order in the pass "sprite", keeping colour
  // (and depth when given).
  void render(const gpu::CommandEncoder& encoder, gpu::View color, std::optional<gpu::View> depth,
              std::span<const SpriteBatch> batches);
  // Draws the silhouettes where geometry hides the units, in the pass
  // "sprite_silhouette".
  void render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color, gpu::View depth,
                         std::span<const SpriteBatch> silhouettes);

 private:
  SpriteUniforms uniforms_;
  std::shared_ptr<gpu::Buffer> uniform_buffer_;
};

// The images of one sprite on the GPU, in image order: the indexed
// (palette) images first, then the RGBA ones.
struct SpriteTextures {
  std::vector<gpu::BindGroup> bind_groups;
  std::vector<std::array<std::uint32_t, 2>> sizes;  // width, height
  std::uint64_t indexed_count = 0;
};

namespace sprite {

// Linear (true) or nearest filtering of sprite textures uploaded from now
// on; textures already uploaded keep theirs. Linear at start.
void set_filtering(bool linear);
[[nodiscard]] bool filtering();

// One texture per image, labelled "spr_idx_{i}" for the indexed images and
// "spr_rgba_{i}" for the RGBA ones, sRGB, clamped at the edges.
[[nodiscard]] SpriteTextures upload_sprite_textures_filtered(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout, bool linear);
// With the sprite filter switch.
[[nodiscard]] SpriteTextures upload_sprite_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);
// Number and glyph sheets: always nearest.
[[nodiscard]] SpriteTextures upload_glyph_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);

}  // namespace sprite

}  // namespace kelvanor::renderer
