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
// the device's, read at every upload that names no filter.
// Failure: nothing here fails. A missing layer, row, frame or image gives
// fewer clips or an empty list, so a damaged sprite shows fewer pieces.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/imf.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <tl/expected.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;

namespace effect {
struct BodyChannels;
}  // namespace effect
namespace sprite_atlas {
class Lease;
}  // namespace sprite_atlas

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

// One run of a list's triangles with one texture: `vertex_count` of the
// list's vertices from `first_vertex`, drawn as quads (each four vertices
// as 0, 1, 2, 0, 2, 3) unless the run has indices of its own
// (`index_count` of the list's indices from `first_index`, which count
// from the list's first vertex).
struct SpriteRun {
  std::uint32_t first_vertex = 0;
  std::uint32_t vertex_count = 0;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  // Borrowed, as a batch's texture. Null draws with no texture bound.
  const gpu::BindGroup* texture = nullptr;
  bool additive = false;
  bool on_top = false;

  [[nodiscard]] bool quads() const { return index_count == 0; }
};

struct LayerClip;
struct SpriteTextures;

// The sprites of a pass written in place: one vertex array and its runs in
// drawing order, which the sprite renderer draws without copying them.
// Cleared, not freed, from frame to frame: a steady scene composes its
// sprites without allocating.
struct SpriteList {
  std::vector<SpriteVertex> vertices;
  std::vector<SpriteRun> runs;
  std::vector<std::uint32_t> indices;

  void clear();
  [[nodiscard]] bool empty() const { return runs.empty(); }
  // A clip as a quad run with its image's texture (none when the textures
  // lack the image); its four vertices, for the caller to move.
  std::span<SpriteVertex, 4> add_clip(const LayerClip& clip, const SpriteTextures& textures);
  // The same with a texture given.
  std::span<SpriteVertex, 4> add_clip(const LayerClip& clip, const gpu::BindGroup* texture,
                                      bool additive = false);
  // The batch copied in as a run of its own: quads when its indices are
  // those of quads. One without indices draws nothing and is left out, and
  // so is one with an index past its own vertices, with an error logged.
  void append(const SpriteBatch& batch);
  // The vertices of runs `first_run` onwards (their vertices follow each
  // other to the end of the list).
  [[nodiscard]] std::span<SpriteVertex> vertices_from(std::size_t first_run);
  [[nodiscard]] std::span<SpriteRun> runs_from(std::size_t first_run);
};

// Quad runs of a list kept to be appended again unchanged: what a unit that
// has not moved lays out from one frame to the next.
struct KeptRuns {
  std::vector<SpriteRun> runs;  // their vertices counted from 0
  std::vector<SpriteVertex> vertices;
  bool held = false;

  // Keeps the runs of `list` from `first_run` onwards; holds none when one
  // of them is not a quad run or their vertices do not follow each other.
  void keep(const SpriteList& list, std::size_t first_run);
  // The kept runs appended to `list`.
  void append_to(SpriteList& list) const;
};

// The runs of a list as batches of their own, in order (for callers that
// keep batches, such as window previews).
[[nodiscard]] std::vector<SpriteBatch> batches_of(const SpriteList& list);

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
  // Where each image lies in its texture: u0, v0, u1, v1 (images packed on
  // a shared page). Empty when every image has a texture of its own.
  std::vector<std::array<float, 4>> uv_rects;
  // Holds the packed images' page space until the last copy goes.
  std::shared_ptr<const sprite_atlas::Lease> page_space;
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

// A screen rectangle, logical pixels.
struct PickBounds {
  float left = 0.0F;
  float top = 0.0F;
  float right = 0.0F;
  float bottom = 0.0F;

  friend bool operator==(const PickBounds&, const PickBounds&) = default;
};

struct EntitySprite;

// What picking and the overhead anchor take of a unit's frame.
struct SpriteMeasure {
  PickBounds pick_bounds;
  float head_offset = 0.0F;
};

// One frame of a unit's layers composed at one anchor and depth, and what it
// was composed from: the outputs drawn from the same frame (silhouette,
// body, ghost copies) share it. Composing into it again keeps its storage.
struct SpriteComposition {
  CompositeClips clips;
  // False when the body row has no such frame: there is no clip.
  bool has_frame = false;
  std::size_t row = 0;  // the body row, reduced modulo the body's rows
  // The inputs; `sprite` null when it holds nothing yet.
  const EntitySprite* sprite = nullptr;
  std::uint32_t frame = 0;
  std::uint8_t head_direction = 0;
  Float2 anchor{};
  float depth = 0.0F;
  // The body laid out from these clips (`sprite::append_actor_batches`)
  // and the inputs beyond them it took, as bits; not held once the clips
  // change (the storage stays).
  struct LaidBody {
    std::array<std::uint32_t, 20> inputs{};
    KeptRuns runs;
  };
  LaidBody body;
  // The measure of these clips (`EntitySprite::measure`) with the inputs it
  // took beyond them; none once the clips change.
  struct Measured {
    SpriteMeasure value;
    float scale = 0.0F;
    float size_basis = 0.0F;
    std::size_t standing_row = 0;  // the row the head offset measured
  };
  std::optional<Measured> measured;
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
  // Composes the frame `build_layers` draws into `out`, unless `out`
  // already holds that frame of this sprite (same row, frame, head
  // direction, anchor and depth). Whether `out` changed.
  bool compose(const formats::act::SpriteAnimationState& state, bool view_relative,
               std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
               SpriteComposition& out) const;
  // The batches `build_layers` gives for a composed frame, appended to
  // `out` as quad runs.
  void append_layers(const SpriteComposition& composed, float scale, Float2 gradient,
                     std::uint8_t weapon_light, bool hide_weapon_and_shield, SpriteList& out) const;
  // `build_layers` with weapon light 0, nothing hidden.
  [[nodiscard]] std::vector<SpriteBatch> build_batches(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
      float scale, Float2 gradient) const;
  // The shadow layer's action 0, frame 0 scaled about the anchor on the
  // ground's depth plane, appended to `out`; nothing without a shadow
  // layer.
  void append_shadow_batches(Float2 anchor, float depth, float scale, Float2 ground_gradient,
                             SpriteList& out) const;
  // The head and headgears fitted (larger side) into a `size` × `size`
  // square around `centre`, all at `depth`: the unit's portrait.
  [[nodiscard]] std::vector<SpriteBatch> build_head_batches(
      const formats::act::SpriteAnimationState& state, bool view_relative,
      std::uint8_t view_direction, std::uint8_t head_direction, Float2 centre, float size,
      float depth) const;
  // Pixels from the anchor up to the top of the standing unit (where names
  // and bubbles go); 40 × scale when the frame is empty.
  [[nodiscard]] float compute_head_offset(const formats::act::SpriteAnimationState& state,
                                          bool view_relative, std::uint8_t view_direction,
                                          std::uint8_t head_direction, Float2 anchor, float depth,
                                          float scale) const;
  // The above and the screen box that picks the unit (its body and head, at
  // least `size_basis` × 40 / 640 and at most 200 × 250 pixels, ending at
  // most 10 pixels below the anchor; a 40 × scale box above the anchor when
  // the frame is empty) for the same arguments, from the frame composed
  // into `composed` (unless it holds that frame already), which drawing
  // the unit then shares; frame 0 of a standing row measures both from
  // the same clips.
  [[nodiscard]] SpriteMeasure measure(const formats::act::SpriteAnimationState& state,
                                      bool view_relative, std::uint8_t view_direction,
                                      std::uint8_t head_direction, Float2 anchor, float depth,
                                      float scale, float size_basis,
                                      SpriteComposition& composed) const;
};

namespace sprite {

// The device's sprite filter: true (the start value) samples new sprite
// textures linearly, false with nearest filtering. Textures already
// uploaded keep theirs.
void set_filtering(RenderDevice& device, bool linear);
[[nodiscard]] bool filtering(const RenderDevice& device);

// Textures labelled "spr_idx_{i}" for the palette images and
// "spr_rgba_{i - indexed_count}" for the rest; 8-bit RGBA sRGB, clamped at
// the edges, filtered as the device's `filtering` says.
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
// The images packed on the device's sprite pages (`SpriteAtlas`) with
// the device's `filtering`, drawn as their own textures would be: for sprites drawn
// through `build_clip_quad` (or `layer_quad`), whose texture coordinates
// follow `uv_rects`.
[[nodiscard]] SpriteTextures upload_packed_sprite_textures(
    std::span<const formats::spr::RgbaImageData> images, std::uint64_t indexed_count,
    RenderDevice& device, const gpu::BindGroupLayout& layout);
// Absent data gives an absent layer; the animation is moved in, the images
// packed as above.
[[nodiscard]] std::optional<SpriteLayer> upload_optional(
    std::optional<formats::spr::SpriteData> data, RenderDevice& device,
    const gpu::BindGroupLayout& layout);

// Packs every layer as above; the pixel bytes are released after upload.
// No layer order, both pose flags 0.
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

// The unit's batches for the actor pass with its body modifiers applied,
// appended to `out`: the view turned by the yaw, the anchor raised, the
// scale multiplied, ghost copies behind and in front, squash, rotation and
// edge jitter of the body, tint and alpha, and the light over everything.
// Every moved vertex stays on the unit's depth plane. The frame is composed
// into `composition` unless it holds it already.
void append_actor_batches(const EntitySprite& sprite,
                          const formats::act::SpriteAnimationState& state,
                          std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor,
                          float depth, float scale, Float2 gradient,
                          const effect::BodyChannels& channels, SpriteComposition& composition,
                          SpriteList& out);
// With a tint every colour's r, g, b is multiplied by its bytes / 255; the
// alpha is multiplied by `alpha`. Nothing changes without a tint at alpha 1.
void apply_tint_alpha(std::span<SpriteVertex> vertices,
                      std::optional<std::array<std::uint8_t, 3>> tint, float alpha);
// Action 0, frame 0 of a shadow sprite, scaled about the anchor on the
// ground's depth plane, appended to `out`; nothing when that frame does not
// exist.
void append_shadow_batches(const formats::act::ActFile& animation, const SpriteTextures& textures,
                           Float2 anchor, float depth, float scale, Float2 ground_gradient,
                           SpriteList& out);
// Rotates (radians) and scales vertex x and y about `pivot`, keeping each
// vertex on its depth plane.
void transform_batch_vertices_with_depth(std::span<SpriteVertex> vertices, Float2 pivot,
                                         float angle, Float2 scale, Float2 gradient);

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

// How a pass draws its sprite lists: their vertices one list after another
// in one vertex buffer, the indices of runs that have their own likewise in
// one index buffer, and quads from the renderer's fixed quad indices; one
// draw per stretch of neighbouring runs with the same flags and textures
// alike (images of one sprite page) whose vertices (or indices) follow each
// other, with the pipeline slot to switch to where the flags change. A
// stretch drawn at once blends as its runs drawn one by one: GL keeps the
// order of a draw's triangles.
struct SpriteDrawPlan {
  struct Draw {
    const gpu::BindGroup* texture = nullptr;
    // Quads: `index_count` of the quad indices from 0, counted from
    // `base_vertex`. Otherwise `index_count` of the pass's indices from
    // `first_index`, counted from `base_vertex`.
    bool quads = true;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::int32_t base_vertex = 0;
    std::optional<std::size_t> switch_to_slot;
    // With a switch: the slot's pipeline over the font's one-channel
    // picture (`GlyphPicture`).
    bool glyphs = false;
  };
  std::vector<Draw> draws;
  std::size_t first_slot = 0;
  // Of all the lists: vertices, own indices, and the most quads one draw
  // takes.
  std::size_t vertex_count = 0;
  std::size_t index_count = 0;
  std::size_t quad_count = 0;
};

// Fills `plan` (reusing its storage). Flags start as neither additive nor
// on top; silhouettes use one slot whatever their flags. A run that samples
// the font's picture switches to the slot's glyph pipeline.
void plan_sprite_draws(std::span<const SpriteList* const> lists, bool has_depth, bool silhouette,
                       SpriteDrawPlan& plan);

// Draws sprite lists (or lists of `SpriteBatch`) into a colour target,
// testing against the world's depth so that map geometry can hide sprites.
// Seven pipelines, one per blend and depth combination (`kSlots`); the
// vertex, index and quad index buffers grow to the next power of two and
// never shrink.
class SpriteRenderer {
 public:
  static constexpr std::size_t kSlotCount = 7;
  static constexpr std::size_t kSilhouetteSlot = 6;
  static constexpr std::size_t kInitialVertices = 1024;
  static constexpr std::size_t kInitialIndices = 2048;

  // `width` and `height` are the logical viewport; the uniform buffer
  // "sprite_uniforms" starts with the block above. `depth_mode` is the depth
  // state of the plain and additive slots (0 for the renderer's three).
  SpriteRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                 const gpu::BindGroupLayout& texture_layout, float width, float height,
                 std::uint8_t depth_mode = 0);

  // One pipeline of the sprite shader. Depth modes: 0 less-or-equal without
  // writes; 1 and 3 less-or-equal with writes; 2 (and any other) no depth
  // test; 4 always passes without writes; 5 less-or-equal with writes and
  // no colour writes.
  // `glyphs`: the shader reads the font's one-channel picture.
  [[nodiscard]] static tl::expected<gpu::Pipeline, std::string> create_pipeline(
      gpu::BlendMode blend, std::uint8_t depth_mode, std::string label, bool glyphs = false);
  // Builds the seven pipelines again in slot order with the stored depth
  // mode.
  void recreate_pipeline(gpu::TextureFormat color_format,
                         const gpu::BindGroupLayout& texture_layout);

  // The CPU copy. The writers below change it and send all 96 bytes; an
  // owner that edits it directly sends it with `upload_uniforms`.
  [[nodiscard]] SpriteUniforms& uniforms() { return uniforms_; }
  [[nodiscard]] const SpriteUniforms& uniforms() const { return uniforms_; }
  void upload_uniforms() const;
  // Sends `uniforms` without changing the CPU copy.
  void update_uniforms(const SpriteUniforms& uniforms) const;
  // Screen size, zoom 1 and no pan.
  void resize(float width, float height);
  void set_fog(const std::array<float, 4>& color, float near, float far, bool enabled,
               float clip_near, float clip_far);
  // Alpha stays 1.
  void set_world_light(float r, float g, float b);
  void set_sharpen(bool on);
  [[nodiscard]] const gpu::Buffer& uniform_buffer() const { return *uniform_buffer_; }
  // The uniforms at group 0 and one slot's pipeline (null when it failed
  // to build), lent to the effect dispatcher for billboards.
  [[nodiscard]] const gpu::BindGroup& uniform_group() const { return uniform_group_; }
  [[nodiscard]] const gpu::Pipeline* pipeline(std::size_t slot) const {
    return slot < pipelines_.size() && pipelines_[slot] ? &*pipelines_[slot] : nullptr;
  }

  // Draws the lists' runs in order (list after list) in the pass "sprite",
  // loading colour (and depth when given), or clearing both (depth to 1)
  // with a clear colour. Nothing at all, not even the pass, when there is
  // no vertex.
  void render(const gpu::CommandEncoder& encoder, gpu::View color, std::optional<gpu::View> depth,
              std::optional<std::array<double, 4>> clear, std::span<const SpriteList* const> lists);
  // The same for batches, copied into a list of the renderer's own (a batch
  // with an index past its own vertices is dropped with an error).
  void render(const gpu::CommandEncoder& encoder, gpu::View color, std::optional<gpu::View> depth,
              std::span<const SpriteBatch> batches);
  void render(const gpu::CommandEncoder& encoder, gpu::View color, std::optional<gpu::View> depth,
              std::optional<std::array<double, 4>> clear, std::span<const SpriteBatch> batches);
  // Writes the depth of the silhouettes' opaque texels, leaving the colour
  // as it is, in the pass "sprite_silhouette".
  void render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color, gpu::View depth,
                         std::span<const SpriteList* const> silhouettes);

  // The pipeline of a slot flags select: with depth, additive and on top 5,
  // additive 2, on top 4, neither 0; without depth, additive 3, otherwise 1.
  [[nodiscard]] static std::size_t slot_for(bool additive, bool on_top, bool has_depth);

  // Capacities in elements, for diagnostics and tests.
  [[nodiscard]] std::size_t vertex_capacity() const { return main_.vertex_capacity; }
  [[nodiscard]] std::size_t index_capacity() const { return main_.index_capacity; }
  [[nodiscard]] std::size_t silhouette_vertex_capacity() const {
    return silhouette_.vertex_capacity;
  }
  [[nodiscard]] std::size_t silhouette_index_capacity() const { return silhouette_.index_capacity; }
  // Quads the fixed quad indices cover.
  [[nodiscard]] std::size_t quad_capacity() const { return quad_capacity_; }
  [[nodiscard]] std::uint8_t depth_mode() const { return depth_mode_; }

 private:
  struct BufferPair {
    std::unique_ptr<gpu::Buffer> vertices;
    std::unique_ptr<gpu::Buffer> indices;
    std::size_t vertex_capacity = 0;
    std::size_t index_capacity = 0;
  };

  // Writes the lists' vertices and own indices as the plan lays them out,
  // growing the buffers (and the quad indices); false when there is no
  // vertex.
  bool upload(std::span<const SpriteList* const> lists, BufferPair& buffers,
              const char* vertex_label, const char* index_label);
  void draw_plan(gpu::RenderPass& pass, const BufferPair& buffers);
  // The slot's pipeline over the font's picture, made at its first use;
  // null when it does not build.
  const gpu::Pipeline* glyph_pipeline(std::size_t slot);

  std::uint8_t depth_mode_ = 0;
  SpriteUniforms uniforms_;
  // The block the buffer holds: a resize to the same size, as every frame
  // makes, sends nothing.
  mutable std::optional<SpriteUniforms> sent_;
  gpu::BindGroupLayout uniform_layout_;
  std::shared_ptr<gpu::Buffer> uniform_buffer_;
  gpu::BindGroup uniform_group_;
  std::array<std::optional<gpu::Pipeline>, kSlotCount> pipelines_;
  std::array<std::optional<gpu::Pipeline>, kSlotCount> glyph_pipelines_;
  std::array<bool, kSlotCount> glyph_pipelines_tried_{};
  BufferPair main_;
  BufferPair silhouette_;
  // 0, 1, 2, 0, 2, 3 for every quad, counted from each quad's first vertex.
  std::unique_ptr<gpu::Buffer> quad_indices_;
  std::size_t quad_capacity_ = 0;
  // Reused from frame to frame: the plan, and the list batches are copied
  // into.
  SpriteDrawPlan plan_;
  SpriteList batch_list_;
};

}  // namespace kelvanor::renderer
