// Effect primitives on the GPU: the self-contained draw record every effect
// shape becomes, the registry of primitive renderers by kind, the record
// builder and the dispatcher that draws one list of records in one pass.
//
// Every kind but 10 is drawn with its primitive renderer's pipelines;
// billboard records (kind 10) borrow the overlay sprite renderer's.
//
// Threads: main thread only.
// Failure: nothing here fails; a record with an index past its own vertices
// and a span whose kind has no renderer are dropped with a logged error.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::renderer {

class Camera;
class RenderDevice;
class TextureCache;

// How a record blends and tests depth; the value is also the drawing order
// (every bucket-0 record before any bucket-1 record, and so on).
enum class BlendBucket : std::uint8_t {
  AlphaDepth,     // alpha blend, depth-tested
  AlphaOnTop,     // alpha blend, depth test off where the pipeline has one
  AdditiveDepth,  // additive, depth-tested
  AdditiveOnTop,  // additive, depth test off where the pipeline has one
  AdditiveLast,   // additive, depth-tested, after everything else
};
inline constexpr std::size_t kBlendBucketCount = 5;

[[nodiscard]] constexpr std::size_t flush_index(BlendBucket bucket) {
  return static_cast<std::size_t>(bucket);
}

// The kind of billboard records, drawn with the overlay sprite pipelines.
inline constexpr std::uint8_t kBillboardKind = 10;
inline constexpr std::size_t kPrimitiveKindCount = 12;

// One drawable mesh of an effect.
struct DrawRecord {
  std::vector<SpriteVertex> vertices;
  std::vector<std::uint32_t> indices;  // into this record's own vertices
  gpu::BindGroup texture;
  float view_z = 0.0F;      // of the record's reference point
  std::uint32_t order = 0;  // of its source draw in the list
  BlendBucket bucket = BlendBucket::AlphaDepth;
  std::uint8_t kind = 0;  // the registry kind that made it
};

// The records of one list, kept from frame to frame: a record taken again
// keeps the storage of its vertices and indices, so that a frame like the
// last allocates nothing and the heap it used is not handed back to the
// system and faulted in again each frame.
class DrawRecordList {
 public:
  // A record at the end, with empty vertices and indices and default
  // fields.
  DrawRecord& add();
  // Takes back the last record added (a draw that draws nothing).
  void drop_last();
  // Moves `more` in after the list's records.
  void append(std::vector<DrawRecord>&& more);
  // Empties the list, keeping the storage but no texture.
  void clear();

  [[nodiscard]] std::span<const DrawRecord> records() const { return {records_.data(), size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }

 private:
  std::vector<DrawRecord> records_;  // the first `size_` are in the list
  std::size_t size_ = 0;
};

// The cached texture bind group a texture name finds, or null.
using TextureLookup = std::function<const gpu::BindGroup*(std::string_view)>;

// Draws one shape of effect primitives: makes the records of its draws and
// holds the pipelines that draw them.
class EffectPrimitiveRenderer {
 public:
  virtual ~EffectPrimitiveRenderer() = default;
  // Adds to `out` the records of the list's front draws of this renderer's
  // shapes, in list order; a texture `lookup` does not find is replaced by
  // `white`.
  virtual void prepare(const effects::EffectDrawList& list, const Camera& camera,
                       const gpu::BindGroup& white, const TextureLookup& lookup,
                       DrawRecordList& out) const = 0;
  // The pipeline that draws a record of `bucket`; null when it failed to
  // build (logged when it did).
  [[nodiscard]] virtual const gpu::Pipeline* pipeline(BlendBucket bucket) const = 0;
  // Rebuilds the pipelines from GLSL `shader` text with the same states;
  // renderers whose shader is fixed keep theirs.
  virtual void recreate(RenderDevice& device, gpu::TextureFormat color_format,
                        const gpu::BindGroupLayout& global_layout,
                        const gpu::BindGroupLayout& texture_layout, std::string_view shader) = 0;
};

// One primitive renderer per kind, all made up front with their pipelines.
class EffectPrimitiveRegistry {
 public:
  // `global_layout` is group 0 of the world pipelines, `texture_layout` the
  // texture cache's. Every slot but kind 10 is filled.
  EffectPrimitiveRegistry(RenderDevice& device, gpu::TextureFormat color_format,
                          const gpu::BindGroupLayout& global_layout,
                          const gpu::BindGroupLayout& texture_layout);
  ~EffectPrimitiveRegistry();
  EffectPrimitiveRegistry(const EffectPrimitiveRegistry&) = delete;
  EffectPrimitiveRegistry& operator=(const EffectPrimitiveRegistry&) = delete;

  // The renderer of `kind`, or null when the slot is empty.
  [[nodiscard]] const EffectPrimitiveRenderer* renderer(std::uint8_t kind) const;
  // `recreate` of the renderer of `kind`, when there is one.
  void recreate(std::uint8_t kind, RenderDevice& device, gpu::TextureFormat color_format,
                const gpu::BindGroupLayout& global_layout,
                const gpu::BindGroupLayout& texture_layout, std::string_view shader);
  // The filled slots in kind order.
  [[nodiscard]] std::vector<std::pair<std::uint8_t, const EffectPrimitiveRenderer*>> iter() const;

 private:
  std::array<std::unique_ptr<EffectPrimitiveRenderer>, kPrimitiveKindCount> slots_;
};

// The z of a world point in view space: negative in front of the camera,
// smaller farther away.
[[nodiscard]] float view_z(const Camera& camera, Vec3 point);

// The record indices of each bucket, in drawing order: farthest (smallest
// view z) first; equal or incomparable (NaN) depths by order number, then
// by record order.
[[nodiscard]] std::array<std::vector<std::uint32_t>, kBlendBucketCount> partition_and_sort(
    std::span<const DrawRecord> records);

// The cached texture a name finds, never loading one: each "|"-separated
// alternative from left to right, as given and then as an effect texture
// path. Null when none is cached or the name is empty.
[[nodiscard]] const gpu::BindGroup* lookup_effect_texture(const TextureCache& textures,
                                                          std::string_view name);

// All records' vertices and indices in record order, each record's indices
// offset by the vertices before it, and where each record's indices lie. A
// record with an index past its own vertices is left out (its range is
// empty) with a logged error.
struct PackedRecords {
  struct Range {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
  };
  std::vector<SpriteVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Range> ranges;  // one per record
};
// The records' vertices and indices in one list each, into `out`, whose
// storage is reused.
void pack_records(std::span<const DrawRecord> records, PackedRecords& out);

// The records of the draw list's front list in place of `out`'s:
// billboards first, then each registered primitive kind in order. Textures
// are looked up in `textures` (never loaded); `white` stands in for those
// not found. `width` and `height` are the screen size in logical pixels.
void build_effect_records(const effects::EffectDrawList& list, const Camera& camera,
                          const TextureCache& textures, const gpu::BindGroup& white,
                          const EffectPrimitiveRegistry& registry, float width, float height,
                          DrawRecordList& out);

class EffectDispatcher {
 public:
  explicit EffectDispatcher(RenderDevice& device);

  // Nothing, not even the pass, when the records hold no vertex or no
  // index; else every record in the pass "effect_unified", keeping colour
  // and depth, bucket by bucket. The overlay sprite renderer lends its
  // pipelines and uniforms to the billboards. The buffers grow to powers of
  // two and never shrink.
  void dispatch(std::span<const DrawRecord> records, const gpu::CommandEncoder& encoder,
                gpu::View color, gpu::View depth, const gpu::BindGroup& globals,
                const SpriteRenderer& overlay_sprites, const EffectPrimitiveRegistry& registry);

  // Capacities in elements, for diagnostics and tests.
  [[nodiscard]] std::size_t vertex_capacity() const { return vertex_capacity_; }
  [[nodiscard]] std::size_t index_capacity() const { return index_capacity_; }

 private:
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
  std::size_t vertex_capacity_ = 0;
  std::size_t index_capacity_ = 0;
  PackedRecords packed_;  // kept between dispatches for its storage
};

}  // namespace kelvanor::renderer
