// Screen-space sprites: the vertex and batch records that unit sprites,
// effect billboards and interface-space quads are drawn from, the layered
// sprite of a unit (`EntitySprite`) with its uploaded textures, and the
// sprite renderer with its 96-byte uniform block.
//
// The renderer keeps a CPU copy of the uniform block, which its owner edits
// and uploads whole. Until the full sprite shader lands, a batch is drawn as
// its texture times its vertex colour with the depth test, and a unit sprite
// composes one quad per layer from the layer's first image.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/imf.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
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

// The images of one SPR file on the GPU: one texture bind group and size per
// image, the indexed images first.
struct SpriteTextures {
  std::vector<gpu::BindGroup> bind_groups;
  std::vector<std::array<std::uint32_t, 2>> sizes;  // width, height
  std::uint64_t indexed_count = 0;
};

// One optional layer of a unit sprite: its images and the animation that
// places them.
struct SpriteLayer {
  SpriteTextures textures;
  formats::act::ActFile animation;
};

// A screen rectangle: left, top, right, bottom in logical pixels.
using ScreenRect = std::array<float, 4>;

// The drawable form of one unit's layered sprite.
struct EntitySprite {
  SpriteTextures body_textures;
  formats::act::ActFile body_animation;
  std::optional<SpriteLayer> head;
  std::optional<SpriteLayer> weapon;
  std::optional<SpriteLayer> weapon_trail;
  std::optional<SpriteLayer> head_top;
  std::optional<SpriteLayer> head_mid;
  std::optional<SpriteLayer> head_bottom;
  std::optional<SpriteLayer> shield;
  std::optional<SpriteLayer> shadow;
  // Per body action row and frame: true draws the head behind the body.
  std::optional<formats::imf::ImfLayerOrder> layer_order;
  std::uint8_t taekwon = 0;  // set by the client core for the taekwon-line jobs
  std::uint8_t male = 0;     // the character's sex value; 1 is male

  // The sprite with its layer order replaced.
  [[nodiscard]] EntitySprite with_layer_order(std::optional<formats::imf::ImfLayerOrder> order) &&;

  // The screen rectangle of the composed sprite standing at (x, y).
  [[nodiscard]] ScreenRect compute_pick_bounds(const formats::act::SpriteAnimationState& state,
                                               bool view_relative, std::uint8_t view_direction,
                                               std::uint8_t head_direction, float x, float y,
                                               float depth, float scale, float width) const;
  // How far above (x, y) the overhead anchor lies, in pixels.
  [[nodiscard]] float compute_head_offset(const formats::act::SpriteAnimationState& state,
                                          bool view_relative, std::uint8_t view_direction,
                                          std::uint8_t head_direction, float x, float y,
                                          float depth, float scale) const;
  // The batches of every layer; a vertex at (dx, dy) from the anchor gets the
  // depth depth + dx × gradient x + dy × gradient y.
  [[nodiscard]] std::vector<SpriteBatch> build_batches(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, float x, float y, float depth,
      float scale, std::array<float, 2> depth_gradient) const;
  // The shadow layer's batches, `size` times its natural size, on the ground
  // plane through the anchor; none without a shadow layer.
  [[nodiscard]] std::vector<SpriteBatch> build_shadow_batches(
      float x, float y, float depth, float size, std::array<float, 2> ground_gradient) const;
};

namespace sprite {

// Uploads the images, in order, with linear filtering.
[[nodiscard]] SpriteTextures upload_sprite_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);

// The body and the eight optional layers in the order head, weapon, weapon
// trail, head top, head mid, head bottom, shield, shadow. The layer order is
// left empty and both flags 0.
[[nodiscard]] EntitySprite build_entity_sprite(
    RenderDevice& device, const gpu::BindGroupLayout& layout, formats::spr::SpriteData body,
    std::optional<formats::spr::SpriteData> head = std::nullopt,
    std::optional<formats::spr::SpriteData> weapon = std::nullopt,
    std::optional<formats::spr::SpriteData> weapon_trail = std::nullopt,
    std::optional<formats::spr::SpriteData> head_top = std::nullopt,
    std::optional<formats::spr::SpriteData> head_mid = std::nullopt,
    std::optional<formats::spr::SpriteData> head_bottom = std::nullopt,
    std::optional<formats::spr::SpriteData> shield = std::nullopt,
    std::optional<formats::spr::SpriteData> shadow = std::nullopt);

}  // namespace sprite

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
  void draw(gpu::RenderPass& pass, std::span<const SpriteBatch> batches);

  SpriteUniforms uniforms_;
  std::shared_ptr<gpu::Buffer> uniform_buffer_;
  gpu::BindGroup uniform_bind_group_;
  // Drawn under batches that carry no texture.
  gpu::BindGroup white_;
  std::unique_ptr<gpu::Pipeline> pipeline_;
  std::unique_ptr<gpu::Buffer> vertex_buffer_;
  std::unique_ptr<gpu::Buffer> index_buffer_;
  std::size_t vertex_capacity_ = 0;
  std::size_t index_capacity_ = 0;
};

}  // namespace kelvanor::renderer
