// Screen-space sprites: a unit's layered sprite on the GPU (`EntitySprite`),
// the upload of sprite images as textures, the clips of one animation frame
// and their draw order, and the vertex and batch records that unit sprites,
// effect billboards and interface-space quads are drawn from, with the
// sprite renderer and its 96-byte uniform block.
//
// Screen space is the logical viewport: origin top left, y downward, one
// unit per logical pixel; z is the normalised depth 0..1.
//
// Threads: main thread only. The sprite filter switch (`set_filtering`) is
// plain process-wide state, read at every upload that names no filter.
// Failure: nothing here fails. A missing layer, row, frame or image gives
// fewer clips or an empty list, so a damaged sprite shows fewer pieces.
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

// Two floats: a screen point, an offset or a per-pixel depth gradient.
using Float2 = std::array<float, 2>;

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
  // Borrowed from the sprite or cache that owns the image, which outlives
  // the frame's batches. Null draws with no texture bound.
  const gpu::BindGroup* texture = nullptr;
  bool additive = false;  // both false: the default pipeline
  bool on_top = false;    // drawn without depth testing
};

// The images of one sprite image file on the GPU.
struct SpriteTextures {
  // One per image, in image order: the image's texture and sampler in the
  // texture bind-group layout given at upload.
  std::vector<gpu::BindGroup> bind_groups;
  // Width and height of each image, in pixels.
  std::vector<std::array<std::uint32_t, 2>> sizes;
  // How many leading images came from the palette images; the true-colour
  // images follow them.
  std::uint64_t indexed_count = 0;

  // Sizes alone, with empty bind groups: composition without a GPU.
  [[nodiscard]] static SpriteTextures from_sizes(std::vector<std::array<std::uint32_t, 2>> sizes,
                                                 std::uint64_t indexed_count);
};

// One optional layer of a unit: its images and the animation placing them.
struct SpriteLayer {
  SpriteTextures textures;
  formats::act::ActFile animation;
};

// One ACT layer as a textured quad, before it becomes a batch.
struct LayerClip {
  std::array<SpriteVertex, 4> vertices;
  std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};
  std::uint64_t image = 0;  // into the layer's `SpriteTextures`
};

// The clips of one frame per layer, and the body frame they were built for.
struct CompositeClips {
  enum List : std::uint8_t {
    kBody = 0,
    kHead = 1,
    kHeadBottom = 2,
    kHeadMid = 3,
    kHeadTop = 4,
    kWeapon = 5,
    kWeaponTrail = 6,
    kShield = 7,
  };
  std::array<std::vector<LayerClip>, 8> lists;
  std::size_t body_frame = 0;
};

// A unit's layered sprite: a body and up to eight optional layers.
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
  // Per body action row and frame: true draws the head before the body.
  std::optional<formats::imf::ImfLayerOrder> layer_order;
  // Taekwon-line classes: some head rows are replaced while kicking.
  std::uint8_t taekwon_pose = 0;
  // The character's sex value; 1 is male.
  std::uint8_t male = 0;

  // The sprite with its layer order replaced.
  [[nodiscard]] EntitySprite with_layer_order(std::optional<formats::imf::ImfLayerOrder> order) &&;
  [[nodiscard]] EntitySprite with_layer_order(
      std::optional<formats::imf::ImfLayerOrder> order) const&;

  // The frame's batches in draw order. With `view_relative` the state's
  // direction is the unit's facing and `view_direction` the camera sector;
  // otherwise the state's direction is the ACT direction. Every clip is
  // scaled about `anchor` and its vertices get depth + offset · gradient.
  // Weapon light 1 draws the weapon plainly and again additively; another
  // non-zero value draws it once additively. `hide_weapon_and_shield` leaves
  // out the weapon, its trail and the shield.
  [[nodiscard]] std::vector<SpriteBatch> build_layers(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
      float scale, Float2 gradient, std::uint8_t weapon_light, bool hide_weapon_and_shield) const;
  // `build_layers` with weapon light 0, nothing hidden.
  [[nodiscard]] std::vector<SpriteBatch> build_batches(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
      float scale, Float2 gradient) const;

  // The screen rectangle (left, top, right, bottom) of the composed sprite
  // standing on `anchor`. Until the composed bounds land: the body's first
  // image, centred in x, standing on the anchor.
  [[nodiscard]] std::array<float, 4> compute_pick_bounds(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
      float scale, float width) const;
  // How far above the anchor the overhead things are anchored, in pixels.
  [[nodiscard]] float compute_head_offset(const formats::act::SpriteAnimationState& state,
                                          bool view_relative, std::uint8_t view_direction,
                                          std::uint8_t head_direction, Float2 anchor, float depth,
                                          float scale) const;
  // The shadow layer at `size` times its natural size on the ground plane
  // through the anchor; none without a shadow layer.
  [[nodiscard]] std::vector<SpriteBatch> build_shadow_batches(Float2 anchor, float depth,
                                                              float size,
                                                              Float2 ground_gradient) const;
};

namespace sprite {

// The process-wide sprite filter: true (the start value) samples new sprite
// textures linearly, false with nearest filtering. Textures already
// uploaded keep theirs. Main thread only.
void set_filtering(bool linear);
[[nodiscard]] bool filtering();

// Textures labelled "spr_idx_{i}" for the palette images and
// "spr_rgba_{i - indexed_count}" for the rest; 8-bit RGBA sRGB, clamped at
// the edges, filtered as `filtering()` says.
[[nodiscard]] SpriteTextures upload_sprite_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);
[[nodiscard]] SpriteTextures upload_sprite_textures_filtered(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout, bool linear);
// Always nearest: number and glyph sheets stay crisp.
[[nodiscard]] SpriteTextures upload_glyph_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);
// Absent data gives an absent layer; the animation is moved in.
[[nodiscard]] std::optional<SpriteLayer> upload_optional(
    std::optional<formats::spr::SpriteData> data, RenderDevice& device,
    const gpu::BindGroupLayout& layout);

// Uploads every layer with `filtering()`; the pixel bytes are released
// after upload. No layer order, both pose flags 0.
[[nodiscard]] EntitySprite build_entity_sprite(
    RenderDevice& device, const gpu::BindGroupLayout& layout, formats::spr::SpriteData body,
    std::optional<formats::spr::SpriteData> head, std::optional<formats::spr::SpriteData> weapon,
    std::optional<formats::spr::SpriteData> weapon_trail,
    std::optional<formats::spr::SpriteData> head_top,
    std::optional<formats::spr::SpriteData> head_mid,
    std::optional<formats::spr::SpriteData> head_bottom,
    std::optional<formats::spr::SpriteData> shield, std::optional<formats::spr::SpriteData> shadow);

// One ACT layer as a quad centred on layer position + anchor + offset; none
// for a negative sprite index or an image the textures do not have.
[[nodiscard]] std::optional<LayerClip> build_clip_quad(const formats::act::SpriteFrame& layer,
                                                       const SpriteTextures& textures,
                                                       Float2 anchor, float depth, Float2 offset);
// The same with the corners scaled about the anchor.
[[nodiscard]] std::optional<LayerClip> build_clip_quad_scaled(
    const formats::act::SpriteFrame& layer, const SpriteTextures& textures, Float2 anchor,
    float depth, Float2 offset, float scale);

// The clips of body row `row` (already reduced modulo the body's action
// count) at `frame`, with the head and headgears anchored to the body. None
// when the row has no frames or the frame does not exist.
[[nodiscard]] std::optional<CompositeClips> build_composite_clips(const EntitySprite& sprite,
                                                                  std::size_t row,
                                                                  std::uint32_t frame,
                                                                  std::uint8_t head_direction,
                                                                  Float2 anchor, float depth);

// A batch of one clip; null texture when the image has no bind group.
[[nodiscard]] SpriteBatch clip_to_batch(const LayerClip& clip, const SpriteTextures& textures);

}  // namespace sprite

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
  void draw(gpu::RenderPass& pass, std::span<const SpriteBatch> batches);

  SpriteUniforms uniforms_;
  std::shared_ptr<gpu::Buffer> uniform_buffer_;
  gpu::BindGroup uniform_bind_group_;
  // Bound under batches that carry no texture.
  gpu::BindGroup white_;
  std::unique_ptr<gpu::Pipeline> pipeline_;
  std::unique_ptr<gpu::Buffer> vertex_buffer_;
  std::unique_ptr<gpu::Buffer> index_buffer_;
  std::size_t vertex_capacity_ = 0;
  std::size_t index_capacity_ = 0;
};

}  // namespace kelvanor::renderer
