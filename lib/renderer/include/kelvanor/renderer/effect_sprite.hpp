// Effects drawn from sprite files (SPR/ACT pairs): the cache of loaded effect
// sprites, the frame's emitters (sprite effects and sprite bursts of the
// effect holder), the sprites they draw this frame in depth order, the
// overlay sprite batches those become, and the records of the
// sprite-particle draws that procedural effects put into their draw lists.
//
// Screen units are logical pixels, origin top left, y downward; depth is
// the normalised device depth (smaller is nearer).
//
// Threads: main thread only; loading needs the device's GL context current.
// Failure: a sprite that is missing or damaged is logged at warning level,
// once per file for the cache's life, and left out of the cache; every later
// draw of it is skipped silently, and every later load reads it again
// without a word.
// Out-of-range actions, frames and images are reduced or skipped; nothing
// fails at draw time.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::renderer {

class Camera;
class RenderDevice;

// One loaded effect sprite: its images on the GPU and its animation.
struct EffectSpriteEntry {
  SpriteTextures textures;
  formats::act::ActFile act;
};

// The effect sprites by path (archive path without ".spr"/".act"). Entries
// are only added between frames and only `reload` drops them, so a frame's
// draws and batches may point into them until the frame is rendered.
class EffectSpriteCache {
 public:
  // Held by the frame from the composition of its batches until they are
  // rendered; `reload` while one is held is a programming error.
  class FrameLease {
   public:
    explicit FrameLease(const EffectSpriteCache& cache) : cache_(&cache) { ++cache_->leases_; }
    ~FrameLease() { --cache_->leases_; }
    FrameLease(const FrameLease&) = delete;
    FrameLease& operator=(const FrameLease&) = delete;

   private:
    const EffectSpriteCache* cache_;
  };

  // Empty, filtering linearly.
  EffectSpriteCache() = default;

  [[nodiscard]] const EffectSpriteEntry* get(std::string_view path) const;
  // Reads `path` + ".spr" and `path` + ".act", quantises every alpha to 16
  // levels and uploads the images with `filtering`. True when the sprite is
  // in the cache afterwards (at once, without reading, when it already was).
  // A file that is missing or damaged is named in the log the first time
  // only.
  bool load(std::string_view path, const formats::grf::GrfArchive& archive, RenderDevice& device,
            const gpu::BindGroupLayout& layout);
  // Empties the cache and loads every path it held again, with the current
  // `filtering` and the layout of the earlier loads.
  void reload(const formats::grf::GrfArchive& archive, RenderDevice& device);
  // Stores a sprite made elsewhere (composition without a GPU).
  void insert(std::string path, EffectSpriteEntry entry);
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

  [[nodiscard]] FrameLease lease_for_frame() const { return FrameLease(*this); }

  // Texture filter for uploads: true linear, false nearest.
  bool filtering = true;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, EffectSpriteEntry, Hash, std::equal_to<>> entries_;
  std::optional<gpu::BindGroupLayout> layout_;
  // The files whose failure was logged: every map entry loads the effect
  // lists again, and a small archive lacks many of their sprites.
  common::ReportedOnce<std::string> failed_;
  mutable int leases_ = 0;
};

// Alpha quantised to 16 levels, the high nibble repeated: 0x80 becomes 0x88.
[[nodiscard]] constexpr std::uint8_t quantize_effect_alpha(std::uint8_t alpha) {
  return static_cast<std::uint8_t>((alpha & 0xF0U) | (alpha >> 4U));
}

// An emitter of one sprite effect; the path is borrowed from its snapshot.
struct SprEmitter {
  bool loop = false;
  bool on_top = false;
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float scale = 1.0F;
  float frame_delay = 1.0F;
  float elapsed = 0.0F;
  std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};
  std::uint64_t action = 0;
  std::array<std::int32_t, 2> offset{0, 0};
  std::string_view sprite;
  bool additive = false;
};

// An emitter of one sprite burst; the path is borrowed from its snapshot.
struct BurstEmitter {
  bool shrink = false;
  bool twinkle = false;
  float base_alpha = 1.0F;
  float size = 1.0F;
  float frame_delay = 1.0F;
  std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};
  std::string_view sprite;
  std::vector<effect::BurstParticle> particles;
};

using SpriteEffectEmitter = std::variant<SprEmitter, BurstEmitter>;

// One emitter per sprite effect, in order, then one per burst, in order.
[[nodiscard]] std::vector<SpriteEffectEmitter> sprite_effect_emitters(
    std::span<const effect::SprSnapshot> sprites, std::span<const effect::SprBurstSnapshot> bursts);

// One sprite to draw this frame.
struct EmitterDraw {
  std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};
  Float2 screen{};
  // Depth per pixel in x and y on the upright plane through the anchor.
  Float2 depth_gradient{};
  std::array<std::int32_t, 2> offset{0, 0};
  std::uint64_t frame = 0;
  std::uint64_t action = 0;  // taken modulo the action count when drawn
  const EffectSpriteEntry* entry = nullptr;
  float depth = 0.0F;
  // Applied to the layer quads about the anchor.
  float scale = 1.0F;
  bool on_top = false;
  bool additive = false;
};

// A frame's sorted draws with the storage that collects and sorts them,
// kept from frame to frame so that a frame like the last allocates nothing.
struct EmitterDrawList {
  std::vector<EmitterDraw> draws;  // sorted by `sort_emitter_draws`
  // Working storage: the draws in emitter order and the sort's keys.
  std::vector<EmitterDraw> unsorted;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> key_scratch;
};

// The draws of every emitter whose sprite is cached and whose point is in
// front of the camera, sorted by `sort_emitter_draws`, into `out.draws`,
// refilled in place.
void collect_sprite_effect_draws(std::span<const SpriteEffectEmitter> emitters,
                                 const EffectSpriteCache& cache, const Camera& camera, float width,
                                 float height, EmitterDrawList& out);
// Stable: the draws that are not on top first, then the on-top ones; within
// each, farthest first. A NaN depth compares equal to every other.
void sort_emitter_draws(std::vector<EmitterDraw>& draws);

// One batch per drawable layer, in draw and layer order, each pointing to
// its image in the draw's cache entry, into `out`, which the frame keeps
// from frame to frame:
// the batches it already holds are refilled in place, keeping the storage
// of their vertices and indices, so that a frame like the last allocates
// nothing for them.
void build_emitter_batches(std::span<const EmitterDraw> draws, std::vector<SpriteBatch>& out);

// The records of the sprite-particle draws of the front list whose sprite is
// cached, drawn with the overlay sprite pipelines; a draw's order number is
// its position in the list, counting every draw.
[[nodiscard]] std::vector<DrawRecord> prepare_sprite_particle_records(
    std::span<const effects::EffectPrimitiveDraw> front, const EffectSpriteCache& cache,
    const Camera& camera, float width, float height);

}  // namespace kelvanor::renderer
