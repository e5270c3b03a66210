#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/buckets.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include "layer_quad.hpp"
#include "stable_merge_sort.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelvanor::renderer {
namespace effect_sprite_detail {

auto log() { return common::logger("kelvanor_renderer::effect_sprite"); }

// Sprite pixels per world unit of a sprite drawn at its natural size.
constexpr float kSpritePixelsPerUnit = 7.5F;
// One frame of 1/60 s, in milliseconds.
constexpr float kFrameMilliseconds = 16.666666F;
constexpr float kHalfPi = 1.5707964F;
constexpr float kTwoPi = 6.2831855F;
// Times per second the twinkle's sine runs; squared, it peaks twice as often.
constexpr float kTwinkleRate = 2.5F;
constexpr float kMinParticleAlpha = 0.01F;
// The two triangles of a layer quad.
constexpr std::array<std::uint32_t, 6> kLayerQuadIndices{0, 1, 2, 0, 2, 3};

// At least one frame of 1/60 s per animation frame; a NaN delay counts as 1.
float at_least_one(float frame_delay) { return frame_delay > 1.0F ? frame_delay : 1.0F; }

// age / life within [0, 1]; NaN (a zero life at age 0) counts as 0.
float life_fraction(float age, float life) {
  const float t = age / life;
  if (!(t > 0.0F)) return 0.0F;
  return t < 1.0F ? t : 1.0F;
}

// The frames of `action` (reduced modulo the action count); null when the
// animation has no actions or that action no frames.
const std::vector<formats::act::Motion>* action_frames(const formats::act::ActFile& act,
                                                       std::uint64_t action) {
  if (act.actions.empty()) return nullptr;
  const auto& frames = act.actions[action % act.actions.size()].frames;
  return frames.empty() ? nullptr : &frames;
}

// The layer clip when it exists and its image has a texture.
std::optional<LayerClip> textured_clip(const formats::act::SpriteFrame& layer,
                                       const SpriteTextures& textures, Float2 anchor, float depth,
                                       Float2 offset) {
  auto clip = sprite::build_clip_quad(layer, textures, anchor, depth, offset);
  if (!clip || clip->image >= textures.bind_groups.size()) return std::nullopt;
  return clip;
}

// The quads of the layers one batch build has met, by layer: the draws of
// one sprite repeat the layers of its few frames many times. A slot taken by
// another layer is built again.
class LayerQuadCache {
 public:
  // The layer's quad when it has a textured image, else null.
  const sprite::LayerQuad* get(const formats::act::SpriteFrame& layer,
                               const SpriteTextures& textures) {
    const auto key = reinterpret_cast<std::uintptr_t>(&layer);
    auto& slot = slots_[(key * 0x9E3779B97F4A7C15U) >> 58U];
    if (slot.layer != &layer || slot.textures != &textures) {
      slot.layer = &layer;
      slot.textures = &textures;
      slot.quad = sprite::layer_quad(layer, textures);
      if (slot.quad && slot.quad->image >= textures.bind_groups.size()) slot.quad.reset();
    }
    return slot.quad ? &*slot.quad : nullptr;
  }

 private:
  struct Slot {
    const formats::act::SpriteFrame* layer = nullptr;
    const SpriteTextures* textures = nullptr;
    std::optional<sprite::LayerQuad> quad;
  };
  std::array<Slot, 64> slots_{};
};

void multiply_color(SpriteVertex& v, const std::array<float, 4>& color) {
  for (std::size_t i = 0; i < 4; ++i) v.color[i] *= color[i];
}

void collect_spr(const SprEmitter& e, const EffectSpriteEntry& entry,
                 const sprite_projection::BillboardProjector& projector,
                 std::vector<EmitterDraw>& out) {
  const auto* frames = action_frames(entry.act, e.action);
  if (frames == nullptr) return;
  const std::uint64_t count = frames->size();
  const auto index = common::saturating_cast<std::uint64_t>(
      e.elapsed * 1000.0F / (at_least_one(e.frame_delay) * kFrameMilliseconds));
  const auto projected = projector.project({e.position[0], e.position[1], e.position[2]});
  if (!projected) return;
  EmitterDraw d;
  d.color = e.color;
  d.offset = e.offset;
  d.action = e.action;
  d.entry = &entry;
  d.on_top = e.on_top;
  d.additive = e.additive;
  d.frame = e.loop ? index % count : std::min(index, count - 1);
  d.screen = projected->screen;
  d.depth = projected->depth;
  d.depth_gradient = projected->depth_gradient;
  d.scale = e.scale * projected->pixels_per_unit / kSpritePixelsPerUnit;
  out.push_back(d);
}

void collect_burst(const BurstEmitter& e, const EffectSpriteEntry& entry,
                   const sprite_projection::BillboardProjector& projector,
                   std::vector<EmitterDraw>& out) {
  const auto* frames = action_frames(entry.act, 0);
  if (frames == nullptr) return;
  const std::uint64_t count = frames->size();
  const float delay = at_least_one(e.frame_delay);
  for (const auto& p : e.particles) {
    const float t = life_fraction(p.age, p.life);
    float alpha = 0.0F;
    if (p.alpha) {
      alpha = *p.alpha;
    } else {
      alpha = (1.0F - t) * e.base_alpha;
      if (e.twinkle) {
        const float s = std::sin(p.age * kTwinkleRate * kTwoPi);
        alpha *= s * s * 0.6F + 0.4F;
      }
    }
    // Written so that a NaN alpha is skipped too.
    if (!(alpha > kMinParticleAlpha)) continue;
    const float size_factor = e.shrink ? std::max(1.0F - t, 0.0F) : 1.0F;
    const auto index = common::saturating_cast<std::uint64_t>(p.age * 60.0F / delay);
    const auto projected = projector.project({p.position[0], p.position[1], p.position[2]});
    if (!projected) continue;
    EmitterDraw d;
    d.color = {1.0F, 1.0F, 1.0F, alpha};
    d.screen = projected->screen;
    d.depth = projected->depth;
    d.depth_gradient = projected->depth_gradient;
    d.frame = index % count;
    d.entry = &entry;
    d.scale = size_factor * e.size * projected->pixels_per_unit / kSpritePixelsPerUnit;
    out.push_back(d);
  }
}

// What the draws are sorted by, and where each came from.
struct DrawKey {
  float depth = 0.0F;
  std::uint32_t index = 0;
  bool on_top = false;
};

// Not on top before on top; farther (larger depth) first. NaN is never
// before anything, so it keeps its place among equals.
bool key_before(const DrawKey& a, const DrawKey& b) {
  if (a.on_top != b.on_top) return !a.on_top;
  return a.depth > b.depth;
}

// A depth's bits turned so that unsigned order is farthest first; +0 and
// -0, which compare equal, get one key.
std::uint32_t farthest_first_bits(float depth) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(depth == 0.0F ? 0.0F : depth);
  const std::uint32_t ascending = (u & 0x80000000U) != 0 ? ~u : u | 0x80000000U;
  return ~ascending;
}

// The sort with NaN depths: the merge sort that treats NaN as equal to
// everything, whose order the radix sort could not reproduce.
void merge_sort_order(std::span<const EmitterDraw> draws, std::vector<std::uint64_t>& order) {
  std::vector<DrawKey> keys(draws.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = {draws[i].depth, static_cast<std::uint32_t>(i), draws[i].on_top};
  }
  stable_merge_sort(keys, [](const DrawKey& a, const DrawKey& b) { return key_before(a, b); });
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
}

// The draws' positions in sorted order, in the low 32 bits of `keys`. Without
// NaN depths the order is strict weak, so every stable sort gives the one
// answer the merge sort gives: a radix sort on the depth bits (least
// significant byte first, each pass stable), then the on-top draws moved
// after the others, keeping their order.
void sort_order(std::span<const EmitterDraw> draws, std::vector<std::uint64_t>& keys,
                std::vector<std::uint64_t>& scratch) {
  const std::size_t n = draws.size();
  keys.resize(n);
  scratch.resize(n);
  std::array<std::array<std::uint32_t, 256>, 4> counts{};
  std::size_t on_top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float depth = draws[i].depth;
    if (std::isnan(depth)) {
      merge_sort_order(draws, keys);
      return;
    }
    const std::uint32_t bits = farthest_first_bits(depth);
    keys[i] = (std::uint64_t{bits} << 32U) | i;
    for (std::size_t b = 0; b < 4; ++b) ++counts[b][(bits >> (8 * b)) & 0xFFU];
    on_top += draws[i].on_top ? 1 : 0;
  }
  for (std::size_t b = 0; b < 4; ++b) {
    auto& count = counts[b];
    // A byte every key shares moves nothing.
    if (std::find(count.begin(), count.end(), n) != count.end()) continue;
    std::uint32_t sum = 0;
    for (auto& c : count) {
      const auto here = c;
      c = sum;
      sum += here;
    }
    const unsigned shift = 32 + 8 * static_cast<unsigned>(b);
    for (const auto key : keys) scratch[count[(key >> shift) & 0xFFU]++] = key;
    keys.swap(scratch);
  }
  if (on_top == 0 || on_top == n) return;
  std::size_t below = 0;
  std::size_t above = n - on_top;
  for (const auto key : keys) {
    scratch[draws[static_cast<std::uint32_t>(key)].on_top ? above++ : below++] = key;
  }
  keys.swap(scratch);
}

BlendBucket particle_bucket(const effects::SpriteParticle& draw) {
  const auto bucket = effects::buckets(draw.blend, draw.bucket_flag);
  return static_cast<BlendBucket>(std::min<std::uint32_t>(bucket, kBlendBucketCount - 1));
}

void append_particle_records(const effects::SpriteParticle& draw, std::uint32_t order,
                             const EffectSpriteEntry& entry,
                             const sprite_projection::BillboardProjector& projector,
                             std::vector<DrawRecord>& out) {
  const Vec3 pos{draw.position[0], draw.position[1], draw.position[2]};
  const auto s = projector.screen(pos);
  if (!s) return;
  const float vz = projector.view_z(pos);
  // One pixel per unit (1 / 7.5) on or behind the camera's plane.
  const float scale = projector.pixels_per_unit(-vz) / kSpritePixelsPerUnit * draw.scale;

  const auto* frames = action_frames(entry.act, draw.action);
  if (frames == nullptr) return;
  const auto& frame = (*frames)[draw.frame % frames->size()];

  const Float2 anchor{s->x, s->y};
  std::optional<float> angle;
  if (draw.aim == 1) {
    const auto& t = draw.aim_target;
    if (const auto target = projector.screen({t[0], t[1], t[2]})) {
      angle = std::atan2(target->y - anchor[1], target->x - anchor[0]) - kHalfPi;
    }
  }
  const float cos_a = angle ? std::cos(*angle) : 1.0F;
  const float sin_a = angle ? std::sin(*angle) : 0.0F;
  const auto bucket = particle_bucket(draw);

  for (const auto& layer : frame.layers) {
    const auto clip = textured_clip(layer, entry.textures, anchor, s->ndc_depth, {0.0F, 0.0F});
    if (!clip) continue;
    DrawRecord record;
    record.vertices.assign(clip->vertices.begin(), clip->vertices.end());
    for (auto& v : record.vertices) {
      const float dx = (v.position[0] - anchor[0]) * scale;
      const float dy = (v.position[1] - anchor[1]) * scale;
      v.position[0] = anchor[0] + dx * cos_a - dy * sin_a;
      v.position[1] = anchor[1] + dx * sin_a + dy * cos_a;
      multiply_color(v, draw.color);
    }
    record.indices.assign(clip->indices.begin(), clip->indices.end());
    record.texture = entry.textures.bind_groups[clip->image];
    record.view_z = vz;
    record.order = order;
    record.bucket = bucket;
    record.kind = kBillboardKind;
    out.push_back(std::move(record));
  }
}

}  // namespace effect_sprite_detail

namespace esd = effect_sprite_detail;

// --- the cache ---

const EffectSpriteEntry* EffectSpriteCache::get(std::string_view path) const {
  const auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

bool EffectSpriteCache::load(std::string_view path, const formats::grf::GrfArchive& archive,
                             RenderDevice& device, const gpu::BindGroupLayout& layout) {
  if (entries_.find(path) != entries_.end()) return true;
  const std::string spr_path = std::string(path) + ".spr";
  const auto spr_bytes = archive.read_file(spr_path);
  if (!spr_bytes) {
    if (failed_.first(spr_path))
      esd::log()->warn("Effect SPR missing: {} ({})", spr_path, spr_bytes.error().to_string());
    return false;
  }
  const auto spr = formats::spr::SprFile::parse(*spr_bytes);
  if (!spr) {
    if (failed_.first(spr_path))
      esd::log()->warn("Effect SPR parse failed: {} ({})", spr_path, spr.error().to_string());
    return false;
  }
  const std::string act_path = std::string(path) + ".act";
  const auto act_bytes = archive.read_file(act_path);
  if (!act_bytes) {
    if (failed_.first(act_path))
      esd::log()->warn("Effect ACT missing: {} ({})", act_path, act_bytes.error().to_string());
    return false;
  }
  auto act = formats::act::ActFile::parse(*act_bytes);
  if (!act) {
    if (failed_.first(act_path))
      esd::log()->warn("Effect ACT parse failed: {} ({})", act_path, act.error().to_string());
    return false;
  }
  // Only a file of a version without a palette cannot be converted.
  auto images = spr->to_rgba_images();
  if (!images) {
    if (failed_.first(spr_path))
      esd::log()->warn("Effect SPR parse failed: {} ({})", spr_path, images.error().to_string());
    return false;
  }
  for (auto& image : images->images) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
      image.pixels[i] = quantize_effect_alpha(image.pixels[i]);
    }
  }
  layout_ = layout;
  auto textures = sprite::upload_sprite_textures_filtered(
      images->images, images->indexed_image_count, device, layout, filtering);
  insert(std::string(path), EffectSpriteEntry{std::move(textures), std::move(*act)});
  return true;
}

void EffectSpriteCache::reload(const formats::grf::GrfArchive& archive, RenderDevice& device) {
  // The frame's batches point into the entries until they are rendered.
  assert(leases_ == 0 && "effect sprites reloaded while a frame borrows them");
  // Without an earlier load every entry was inserted: there is nothing to
  // read again.
  if (!layout_) return;
  std::vector<std::string> paths;
  paths.reserve(entries_.size());
  for (const auto& [path, entry] : entries_) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  entries_.clear();
  const auto layout = *layout_;
  for (const auto& path : paths) load(path, archive, device, layout);
}

void EffectSpriteCache::insert(std::string path, EffectSpriteEntry entry) {
  entries_.insert_or_assign(std::move(path), std::move(entry));
}

// --- snapshots and emitters ---

std::vector<effect::SprSnapshot> effect::EffectHolder::collect_spr_emitters(
    const PositionLookup& position_of) const {
  apply_removals();
  std::vector<SprSnapshot> out;
  for (const auto& held : effects_) {
    const auto* spr = std::get_if<SprPayload>(&held.payload);
    if (spr == nullptr) continue;
    const auto anchor = resolve_position(held.attach, position_of);
    if (!anchor) continue;
    const auto& def = spr->def;
    SprSnapshot snapshot;
    snapshot.sprite = spr->sprite;
    snapshot.color = def.color;
    snapshot.action = def.action;
    // The sprite definitions carry no pixel offset and no on-top flag.
    snapshot.offset = {0, 0};
    snapshot.position = {(*anchor)[0], (*anchor)[1] + def.y_offset, (*anchor)[2]};
    snapshot.elapsed = held.elapsed;
    snapshot.scale = def.scale;
    snapshot.frame_delay = def.frame_ticks;
    snapshot.loop = def.looping ? 1 : 0;
    snapshot.on_top = 0;
    snapshot.additive = def.additive ? 1 : 0;
    out.push_back(std::move(snapshot));
  }
  return out;
}

std::vector<SpriteEffectEmitter> sprite_effect_emitters(
    std::span<const effect::SprSnapshot> sprites,
    std::span<const effect::SprBurstSnapshot> bursts) {
  std::vector<SpriteEffectEmitter> out;
  out.reserve(sprites.size() + bursts.size());
  for (const auto& s : sprites) {
    out.emplace_back(SprEmitter{s.loop != 0, s.on_top != 0, s.position, s.scale, s.frame_delay,
                                s.elapsed, s.color, s.action, s.offset, s.sprite, s.additive != 0});
  }
  for (const auto& b : bursts) {
    out.emplace_back(BurstEmitter{b.shrink != 0,
                                  b.twinkle != 0,
                                  b.base_alpha,
                                  b.size,
                                  b.frame_delay,
                                  {1.0F, 1.0F, 1.0F, 1.0F},
                                  b.sprite,
                                  b.particles});
  }
  return out;
}

// --- the frame's draws and batches ---

void collect_sprite_effect_draws(std::span<const SpriteEffectEmitter> emitters,
                                 const EffectSpriteCache& cache, const Camera& camera, float width,
                                 float height, EmitterDrawList& out) {
  const sprite_projection::BillboardProjector projector(camera, width, height);
  std::size_t capacity = 0;
  for (const auto& emitter : emitters) {
    const auto* burst = std::get_if<BurstEmitter>(&emitter);
    capacity += burst != nullptr ? burst->particles.size() : 1;
  }
  auto& draws = out.unsorted;
  draws.clear();
  draws.reserve(capacity);
  for (const auto& emitter : emitters) {
    std::visit(
        [&](const auto& e) {
          const auto* entry = cache.get(e.sprite);
          if (entry == nullptr) return;
          if constexpr (std::is_same_v<std::decay_t<decltype(e)>, SprEmitter>) {
            esd::collect_spr(e, *entry, projector, draws);
          } else {
            esd::collect_burst(e, *entry, projector, draws);
          }
        },
        emitter);
  }
  esd::sort_order(draws, out.keys, out.key_scratch);
  out.draws.resize(draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    out.draws[i] = draws[static_cast<std::uint32_t>(out.keys[i])];
  }
}

void sort_emitter_draws(std::vector<EmitterDraw>& draws) {
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> scratch;
  esd::sort_order(draws, keys, scratch);
  std::vector<EmitterDraw> sorted(draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    sorted[i] = draws[static_cast<std::uint32_t>(keys[i])];
  }
  draws.swap(sorted);
}

void build_emitter_batches(std::span<const EmitterDraw> draws, std::vector<SpriteBatch>& out) {
  esd::LayerQuadCache quads;
  std::size_t count = 0;
  // The next batch: one the list already holds or a new one, with the four
  // vertices and six indices of a quad (kept when it has them already).
  const auto next_batch = [&]() -> SpriteBatch& {
    if (count == out.size()) out.emplace_back();
    SpriteBatch& batch = out[count++];
    batch.vertices.resize(4);
    batch.indices.resize(esd::kLayerQuadIndices.size());
    std::copy(esd::kLayerQuadIndices.begin(), esd::kLayerQuadIndices.end(), batch.indices.begin());
    return batch;
  };
  for (const auto& d : draws) {
    if (d.entry == nullptr) continue;
    const auto* frames = esd::action_frames(d.entry->act, d.action);
    if (frames == nullptr) continue;
    const auto& frame = (*frames)[d.frame % frames->size()];
    const Float2 anchor = d.screen;
    const Float2 offset{static_cast<float>(d.offset[0]), static_cast<float>(d.offset[1])};
    for (const auto& layer : frame.layers) {
      const auto* quad = quads.get(layer, d.entry->textures);
      if (quad == nullptr) continue;
      SpriteBatch& batch = next_batch();
      const std::span<SpriteVertex, 4> corners(batch.vertices.data(), 4);
      sprite::place_layer_quad(*quad, anchor, d.depth, offset, corners);
      // The layer's colour times the draw's, the same at every corner.
      SpriteVertex tinted;
      std::copy(quad->color.begin(), quad->color.end(), std::begin(tinted.color));
      esd::multiply_color(tinted, d.color);
      for (auto& v : corners) {
        v.position[0] = (v.position[0] - anchor[0]) * d.scale + anchor[0];
        v.position[1] = (v.position[1] - anchor[1]) * d.scale + anchor[1];
        v.position[2] += (v.position[0] - anchor[0]) * d.depth_gradient[0] +
                         (v.position[1] - anchor[1]) * d.depth_gradient[1];
        std::copy(std::begin(tinted.color), std::end(tinted.color), std::begin(v.color));
      }
      batch.texture = &d.entry->textures.bind_groups[quad->image];
      batch.additive = d.additive;
      batch.on_top = d.on_top;
    }
  }
  out.resize(count);
}

std::vector<DrawRecord> prepare_sprite_particle_records(
    std::span<const effects::EffectPrimitiveDraw> front, const EffectSpriteCache& cache,
    const Camera& camera, float width, float height) {
  const sprite_projection::BillboardProjector projector(camera, width, height);
  std::vector<DrawRecord> records;
  for (std::size_t i = 0; i < front.size(); ++i) {
    const auto* draw = std::get_if<effects::SpriteParticle>(&front[i]);
    if (draw == nullptr) continue;
    const auto* entry = cache.get(draw->sprite);
    if (entry == nullptr) continue;
    esd::append_particle_records(*draw, static_cast<std::uint32_t>(i), *entry, projector, records);
  }
  return records;
}

}  // namespace kelvanor::renderer
