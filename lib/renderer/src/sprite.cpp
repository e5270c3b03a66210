#include <kelvanor/common/numeric.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>
#include <kelvanor/renderer/texture.hpp>

#include "layer_quad.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace kelvanor::renderer {

using formats::act::ActFile;
using formats::act::Motion;
using formats::act::SpriteFrame;
using formats::spr::RgbaImageData;
using formats::spr::SpriteData;

SpriteTextures SpriteTextures::from_sizes(std::vector<std::array<std::uint32_t, 2>> sizes,
                                          std::uint64_t indexed_count) {
  SpriteTextures out;
  out.bind_groups.resize(sizes.size());
  out.sizes = std::move(sizes);
  out.indexed_count = indexed_count;
  return out;
}

SpriteBatch SpriteBatchPool::take() {
  if (spare_.empty()) return {};
  SpriteBatch batch = std::move(spare_.back());
  spare_.pop_back();
  batch.vertices.clear();
  batch.indices.clear();
  batch.texture = nullptr;
  batch.additive = false;
  batch.on_top = false;
  return batch;
}

void SpriteBatchPool::give_back(std::vector<SpriteBatch>& batches) {
  for (auto& batch : batches) {
    // A batch without storage has nothing to lend.
    if (batch.vertices.capacity() == 0 && batch.indices.capacity() == 0) continue;
    spare_.push_back(std::move(batch));
  }
  batches.clear();
}

EntitySprite EntitySprite::with_layer_order(std::optional<formats::imf::ImfLayerOrder> order) && {
  layer_order = std::move(order);
  return std::move(*this);
}

EntitySprite EntitySprite::with_layer_order(
    std::optional<formats::imf::ImfLayerOrder> order) const& {
  EntitySprite copy = *this;
  copy.layer_order = std::move(order);
  return copy;
}

namespace sprite {
namespace {

// The sprite filter: linear until the graphics setting says otherwise. Only
// the main thread reads or writes it.
bool FILTERING = true;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

constexpr float kDegreesToRadians = 0.017453292F;

SpriteTextures upload(std::span<const RgbaImageData> images, std::uint64_t indexed_count,
                      RenderDevice& device, const gpu::BindGroupLayout& layout,
                      gpu::FilterMode filter) {
  SpriteTextures out;
  out.indexed_count = indexed_count;
  out.bind_groups.reserve(images.size());
  out.sizes.reserve(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& image = images[i];
    const auto label = i < indexed_count ? fmt::format("spr_idx_{}", i)
                                         : fmt::format("spr_rgba_{}", i - indexed_count);
    out.bind_groups.push_back(texture::create_texture_bind_group_from_rgba(
        device, image.pixels, image.width, image.height, layout, label, filter,
        gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge));
    out.sizes.push_back({image.width, image.height});
  }
  return out;
}

gpu::FilterMode filter_of(bool linear) {
  return linear ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest;
}

// The first attach point of a frame, if any.
const formats::act::AnchorPoint* attach_point(const Motion& frame) {
  return frame.attach_points.empty() ? nullptr : &frame.attach_points.front();
}

// a − b between two frames' first attach points, or (0, 0).
Float2 attach_offset(const Motion& a, const Motion& b) {
  const auto* pa = attach_point(a);
  const auto* pb = attach_point(b);
  if (pa == nullptr || pb == nullptr) return {0.0F, 0.0F};
  // Differences of outside values in 64 bits: no signed overflow.
  return {static_cast<float>(static_cast<std::int64_t>(pa->x) - pb->x),
          static_cast<float>(static_cast<std::int64_t>(pa->y) - pb->y)};
}

const Motion* frame_at(const ActFile& act, std::size_t row, std::size_t frame) {
  if (row >= act.actions.size()) return nullptr;
  const auto& frames = act.actions[row].frames;
  return frame < frames.size() ? &frames[frame] : nullptr;
}

std::size_t frame_count(const ActFile& act, std::size_t row) {
  return row < act.actions.size() ? act.actions[row].frames.size() : 0;
}

// The clips of a composed frame go to a sink, called as sink(list, clip)
// in composition order: the lists that store them, or measures that need
// no storage at all.
template <typename Sink>
void append_clips(Sink& sink, std::size_t list, const Motion& frame, const SpriteTextures& textures,
                  Float2 anchor, float depth, Float2 offset) {
  for (const auto& layer : frame.layers) {
    if (const auto clip = build_clip_quad(layer, textures, anchor, depth, offset)) {
      sink(list, *clip);
    }
  }
}

// The frame of a layer with `frames` frames: the head direction in
// head-direction mode, else the requested frame when it exists.
std::optional<std::size_t> pick_frame(std::size_t frames, bool head_direction_mode,
                                      std::uint8_t head_direction, std::uint32_t frame) {
  if (frames == 0) return std::nullopt;
  if (head_direction_mode) return head_direction % frames;
  if (frame >= frames) return std::nullopt;
  return frame;
}

// The head row a kicking Taekwon pose uses instead of the body's row.
std::optional<std::size_t> head_row_override(const EntitySprite& sprite, std::size_t row,
                                             std::uint32_t frame) {
  if (sprite.taekwon_pose == 0) return std::nullopt;
  static constexpr std::array<std::size_t, 6> kGroup12{0, 0, 6, 6, 4, 4};
  static constexpr std::array<std::size_t, 6> kGroup11First{6, 6, 6, 6, 2, 2};
  static constexpr std::array<std::size_t, 6> kGroup11Second{5, 5, 7, 7, 1, 1};
  const std::size_t d = row % 8;
  const std::size_t group = row / 8;
  const std::uint32_t m = sprite.male == 1 ? 1 : 0;
  if (group == 12 && frame == 1) return d < 6 ? kGroup12[d] : 2;
  if (group == 11 && frame == 4 - m) return d < 6 ? kGroup11First[d] : 2;
  if (group == 11 && frame == (5 ^ m)) return d < 6 ? kGroup11Second[d] : 3;
  return std::nullopt;
}

struct HeadChoice {
  std::size_t frame = 0;
  std::size_t count = 0;
};

struct HeadgearContext {
  std::size_t row = 0;
  std::uint32_t frame = 0;
  std::uint8_t head_direction = 0;
  bool head_direction_mode = false;
  const Motion* body_frame = nullptr;
  const Motion* head_frame = nullptr;
  formats::act::Float2 head_scale{1.0F, 1.0F};
  std::optional<HeadChoice> head_choice;
  std::optional<std::size_t> override_row;
  Float2 anchor{};
  float depth = 0.0F;
};

template <typename Sink>
void build_headgear_clips(Sink& sink, std::size_t list, const std::optional<SpriteLayer>& gear,
                          const HeadgearContext& c) {
  if (!gear || c.row >= gear->animation.actions.size()) return;
  const auto& act = gear->animation;
  const std::size_t g = frame_count(act, c.row);
  const Motion* frame = nullptr;
  if (c.head_choice && c.head_choice->count < g && g % c.head_choice->count == 0) {
    frame = frame_at(act, c.row, (g / c.head_choice->count) * c.head_choice->frame);
  } else if (c.override_row) {
    frame = frame_at(act, *c.override_row, 0);
  } else {
    const auto picked = pick_frame(g, c.head_direction_mode, c.head_direction, c.frame);
    if (!picked) return;
    frame = frame_at(act, c.row, *picked);
  }
  if (frame == nullptr) return;
  for (const auto& layer : frame->layers) {
    Float2 offset{};
    if (c.head_frame != nullptr) {
      const auto chained = formats::act::head_chained_attachment_offset(
          *c.body_frame, *c.head_frame, c.head_scale, *frame, {layer.scale_x, layer.scale_y});
      offset = {chained.x, chained.y};
    } else {
      offset = attach_offset(*c.body_frame, *frame);
    }
    if (const auto clip = build_clip_quad(layer, gear->textures, c.anchor, c.depth, offset)) {
      sink(list, *clip);
    }
  }
}

template <typename Sink>
void build_attached_clips(Sink& sink, std::size_t list, const std::optional<SpriteLayer>& layer,
                          const HeadgearContext& c) {
  if (!layer || c.row >= layer->animation.actions.size()) return;
  const auto picked = pick_frame(frame_count(layer->animation, c.row), c.head_direction_mode,
                                 c.head_direction, c.frame);
  if (!picked) return;
  const Motion* frame = frame_at(layer->animation, c.row, *picked);
  if (frame == nullptr) return;
  append_clips(sink, list, *frame, layer->textures, c.anchor, c.depth,
               attach_offset(*c.body_frame, *frame));
}

// The clips of body row `row` at `frame` with the head and headgears
// anchored to the body, given to `sink`; the body frame drawn, none when
// the row has no frames or the frame does not exist.
template <typename Sink>
std::optional<std::size_t> compose_clips(const EntitySprite& sprite, std::size_t row,
                                         std::uint32_t frame, std::uint8_t head_direction,
                                         Float2 anchor, float depth, Sink& sink) {
  const std::size_t n = frame_count(sprite.body_animation, row);
  if (n == 0) return std::nullopt;
  const std::size_t group = row / 8;
  const bool head_direction_mode = (group == 0 || group == 2) && sprite.head.has_value();
  std::size_t body_frame_number = 0;
  if (head_direction_mode) {
    body_frame_number = head_direction % n;
  } else {
    if (frame >= n) return std::nullopt;
    body_frame_number = frame;
  }
  const Motion& body_frame = sprite.body_animation.actions[row].frames[body_frame_number];

  append_clips(sink, CompositeClips::kBody, body_frame, sprite.body_textures, anchor, depth,
               {0.0F, 0.0F});

  HeadgearContext c;
  c.row = row;
  c.frame = frame;
  c.head_direction = head_direction;
  c.head_direction_mode = head_direction_mode;
  c.body_frame = &body_frame;
  c.override_row = head_row_override(sprite, row, frame);
  c.anchor = anchor;
  c.depth = depth;

  if (sprite.head) {
    const auto& head_act = sprite.head->animation;
    const std::size_t hn = frame_count(head_act, row);
    if (hn > 0) {
      const auto picked = pick_frame(hn, head_direction_mode, head_direction, frame);
      if (picked) c.head_choice = HeadChoice{*picked, hn};
    }
    const Motion* head_frame = nullptr;
    if (c.override_row) {
      head_frame = frame_at(head_act, *c.override_row, 0);
    } else if (c.head_choice) {
      head_frame = frame_at(head_act, row, c.head_choice->frame);
    }
    if (head_frame != nullptr) {
      c.head_frame = head_frame;
      if (!head_frame->layers.empty()) {
        c.head_scale = {head_frame->layers.front().scale_x, head_frame->layers.front().scale_y};
      }
      append_clips(sink, CompositeClips::kHead, *head_frame, sprite.head->textures, anchor, depth,
                   attach_offset(body_frame, *head_frame));
    }
  }

  build_headgear_clips(sink, CompositeClips::kHeadBottom, sprite.head_bottom, c);
  build_headgear_clips(sink, CompositeClips::kHeadMid, sprite.head_mid, c);
  build_headgear_clips(sink, CompositeClips::kHeadTop, sprite.head_top, c);
  build_attached_clips(sink, CompositeClips::kWeapon, sprite.weapon, c);
  build_attached_clips(sink, CompositeClips::kWeaponTrail, sprite.weapon_trail, c);
  build_attached_clips(sink, CompositeClips::kShield, sprite.shield, c);
  return body_frame_number;
}

// Fills `out` (keeping its lists' storage); false as `compose_clips`.
bool compose_into(const EntitySprite& sprite, std::size_t row, std::uint32_t frame,
                  std::uint8_t head_direction, Float2 anchor, float depth, CompositeClips& out) {
  for (auto& list : out.lists) list.clear();
  auto store = [&out](std::size_t list, const LayerClip& clip) { out.lists[list].push_back(clip); };
  const auto body_frame = compose_clips(sprite, row, frame, head_direction, anchor, depth, store);
  out.body_frame = body_frame.value_or(0);
  return body_frame.has_value();
}

}  // namespace

void set_filtering(bool linear) { FILTERING = linear; }
bool filtering() { return FILTERING; }

SpriteTextures upload_sprite_textures(std::span<const RgbaImageData> images,
                                      std::uint64_t indexed_count, RenderDevice& device,
                                      const gpu::BindGroupLayout& layout) {
  return upload(images, indexed_count, device, layout, filter_of(FILTERING));
}

SpriteTextures upload_sprite_textures_filtered(std::span<const RgbaImageData> images,
                                               std::uint64_t indexed_count, RenderDevice& device,
                                               const gpu::BindGroupLayout& layout, bool linear) {
  return upload(images, indexed_count, device, layout, filter_of(linear));
}

SpriteTextures upload_glyph_textures(std::span<const RgbaImageData> images,
                                     std::uint64_t indexed_count, RenderDevice& device,
                                     const gpu::BindGroupLayout& layout) {
  return upload(images, indexed_count, device, layout, gpu::FilterMode::Nearest);
}

SpriteTextures upload_packed_sprite_textures(std::span<const RgbaImageData> images,
                                             std::uint64_t indexed_count, RenderDevice& device,
                                             const gpu::BindGroupLayout& layout) {
  return device.sprite_atlas().pack(images, indexed_count, device, layout, filter_of(FILTERING));
}

std::optional<SpriteLayer> upload_optional(std::optional<SpriteData> data, RenderDevice& device,
                                           const gpu::BindGroupLayout& layout) {
  if (!data) return std::nullopt;
  SpriteLayer layer{
      upload_packed_sprite_textures(data->images, data->indexed_image_count, device, layout),
      std::move(data->act)};
  // The pixels live on the GPU now.
  data->images = {};
  return layer;
}

EntitySprite build_entity_sprite(
    RenderDevice& device, const gpu::BindGroupLayout& layout, SpriteData body,
    std::optional<SpriteData> head, std::optional<SpriteData> weapon,
    std::optional<SpriteData> weapon_trail, std::optional<SpriteData> head_top,
    std::optional<SpriteData> head_mid, std::optional<SpriteData> head_bottom,
    std::optional<SpriteData> shield, std::optional<SpriteData> shadow) {
  EntitySprite out;
  out.body_textures =
      upload_packed_sprite_textures(body.images, body.indexed_image_count, device, layout);
  out.body_animation = std::move(body.act);
  body.images = {};
  out.head = upload_optional(std::move(head), device, layout);
  out.weapon = upload_optional(std::move(weapon), device, layout);
  out.weapon_trail = upload_optional(std::move(weapon_trail), device, layout);
  out.head_top = upload_optional(std::move(head_top), device, layout);
  out.head_mid = upload_optional(std::move(head_mid), device, layout);
  out.head_bottom = upload_optional(std::move(head_bottom), device, layout);
  out.shield = upload_optional(std::move(shield), device, layout);
  out.shadow = upload_optional(std::move(shadow), device, layout);
  return out;
}

std::optional<LayerClip> build_clip_quad(const SpriteFrame& layer, const SpriteTextures& textures,
                                         Float2 anchor, float depth, Float2 offset) {
  const auto quad = layer_quad(layer, textures);
  if (!quad) return std::nullopt;
  LayerClip clip;
  clip.image = quad->image;
  place_layer_quad(*quad, anchor, depth, offset, clip.vertices);
  return clip;
}

std::optional<LayerQuad> layer_quad(const SpriteFrame& layer, const SpriteTextures& textures) {
  if (layer.sprite_index < 0) return std::nullopt;
  // In 64 bits: an index near 2^31 cannot wrap before the bounds check,
  // which is all that keeps GL from reading past the images.
  const auto index = static_cast<std::uint64_t>(layer.sprite_index);
  const std::uint64_t image = layer.sprite_type == 0 ? index : textures.indexed_count + index;
  if (image >= textures.sizes.size()) return std::nullopt;

  float w = 0.0F;
  float h = 0.0F;
  if (layer.width && layer.height && *layer.width != 0 && *layer.height != 0) {
    w = static_cast<float>(*layer.width);
    h = static_cast<float>(*layer.height);
  } else {
    w = static_cast<float>(textures.sizes[image][0]);
    h = static_cast<float>(textures.sizes[image][1]);
  }
  const float hx = layer.scale_x * w * 0.5F;
  const float hy = layer.scale_y * h * 0.5F;

  static constexpr std::array<std::array<float, 2>, 4> kCorners{
      {{-1.0F, -1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}};
  static constexpr std::array<std::array<float, 2>, 4> kUv{
      {{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  static constexpr std::array<std::array<float, 2>, 4> kUvMirrored{
      {{1.0F, 0.0F}, {0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
  // Most layers are not turned: cos 0 and sin 0 are exactly 1 and 0.
  const float angle = static_cast<float>(layer.rotation) * kDegreesToRadians;
  const float cos_a = layer.rotation == 0 ? 1.0F : std::cos(angle);
  const float sin_a = layer.rotation == 0 ? 0.0F : std::sin(angle);

  LayerQuad quad;
  quad.image = image;
  quad.centre = {static_cast<float>(layer.x), static_cast<float>(layer.y)};
  quad.uv = layer.mirror != 0 ? kUvMirrored : kUv;
  if (image < textures.uv_rects.size()) {
    // The image's rectangle on its page: 0 and 1 become its edges exactly.
    const auto& r = textures.uv_rects[image];
    for (auto& uv : quad.uv) uv = {uv[0] == 0.0F ? r[0] : r[2], uv[1] == 0.0F ? r[1] : r[3]};
  }
  quad.color = {layer.color[0] / 255.0F, layer.color[1] / 255.0F, layer.color[2] / 255.0F,
                layer.color[3] / 255.0F};
  for (std::size_t i = 0; i < 4; ++i) {
    const float px = kCorners[i][0] * hx;
    const float py = kCorners[i][1] * hy;
    quad.corners[i] = {px * cos_a, py * sin_a, px * sin_a, py * cos_a};
  }
  return quad;
}

std::optional<LayerClip> build_clip_quad_scaled(const SpriteFrame& layer,
                                                const SpriteTextures& textures, Float2 anchor,
                                                float depth, Float2 offset, float scale) {
  auto clip = build_clip_quad(layer, textures, anchor, depth, offset);
  if (clip && scale != 1.0F) {
    for (auto& v : clip->vertices) {
      v.position[0] = (v.position[0] - anchor[0]) * scale + anchor[0];
      v.position[1] = (v.position[1] - anchor[1]) * scale + anchor[1];
    }
  }
  return clip;
}

std::optional<CompositeClips> build_composite_clips(const EntitySprite& sprite, std::size_t row,
                                                    std::uint32_t frame,
                                                    std::uint8_t head_direction, Float2 anchor,
                                                    float depth) {
  CompositeClips out;
  if (!compose_into(sprite, row, frame, head_direction, anchor, depth, out)) return std::nullopt;
  return out;
}

namespace {

// A clip's quad written into a batch taken empty from a pool.
void fill_batch(const LayerClip& clip, const SpriteTextures& textures, SpriteBatch& batch) {
  batch.vertices.assign(clip.vertices.begin(), clip.vertices.end());
  batch.indices.assign(clip.indices.begin(), clip.indices.end());
  if (clip.image < textures.bind_groups.size()) batch.texture = &textures.bind_groups[clip.image];
}

}  // namespace

SpriteBatch clip_to_batch(const LayerClip& clip, const SpriteTextures& textures) {
  SpriteBatch batch;
  fill_batch(clip, textures, batch);
  return batch;
}

}  // namespace sprite

namespace {

// The textures each clip list draws from.
const SpriteTextures* list_textures(const EntitySprite& s, std::size_t list) {
  const std::optional<SpriteLayer>* layer = nullptr;
  switch (list) {
    case CompositeClips::kBody:
      return &s.body_textures;
    case CompositeClips::kHead:
      layer = &s.head;
      break;
    case CompositeClips::kHeadBottom:
      layer = &s.head_bottom;
      break;
    case CompositeClips::kHeadMid:
      layer = &s.head_mid;
      break;
    case CompositeClips::kHeadTop:
      layer = &s.head_top;
      break;
    case CompositeClips::kWeapon:
      layer = &s.weapon;
      break;
    case CompositeClips::kWeaponTrail:
      layer = &s.weapon_trail;
      break;
    default:
      layer = &s.shield;
      break;
  }
  return *layer ? &(*layer)->textures : nullptr;
}

bool head_before_body(const EntitySprite& s, std::size_t row, std::size_t frame) {
  if (!s.layer_order) return false;
  const auto& table = s.layer_order->table;
  return row < table.size() && frame < table[row].size() && table[row][frame];
}

// The body row of a frame, reduced modulo the body's (non-zero) action
// count: view-relative rows turn the unit's facing by the camera sector
// (facing 0 seen from sector 0 is ACT direction 4).
std::size_t sprite_row(const EntitySprite& s, const formats::act::SpriteAnimationState& state,
                       bool view_relative, std::uint8_t view_direction) {
  const std::uint64_t group = state.group;
  const std::uint64_t direction =
      view_relative ? (view_direction + 4U + 8U - state.direction % 8U) % 8U : state.direction;
  return static_cast<std::size_t>((group * 8U + direction) % s.body_animation.actions.size());
}

}  // namespace

namespace {

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

void EntitySprite::compose(const formats::act::SpriteAnimationState& state, bool view_relative,
                           std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor,
                           float depth, SpriteComposition& out) const {
  if (body_animation.actions.empty()) {
    out.sprite = nullptr;
    out.has_frame = false;
    return;
  }
  const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
  // The clips are a function of these alone: bit for bit the same inputs
  // give the same clips.
  if (out.sprite == this && out.row == row && out.frame == state.frame &&
      out.head_direction == head_direction && same_bits(out.anchor[0], anchor[0]) &&
      same_bits(out.anchor[1], anchor[1]) && same_bits(out.depth, depth)) {
    return;
  }
  out.has_frame =
      sprite::compose_into(*this, row, state.frame, head_direction, anchor, depth, out.clips);
  out.sprite = this;
  out.row = row;
  out.frame = state.frame;
  out.head_direction = head_direction;
  out.anchor = anchor;
  out.depth = depth;
}

void EntitySprite::append_layers(const SpriteComposition& composed, float scale, Float2 gradient,
                                 std::uint8_t weapon_light, bool hide_weapon_and_shield,
                                 SpriteBatchPool& pool, std::vector<SpriteBatch>& out) const {
  if (composed.sprite != this || !composed.has_frame) return;
  const auto& clips = composed.clips;
  const Float2 anchor = composed.anchor;
  const std::size_t row = composed.row;

  auto emit = [&](std::size_t list, bool twice_additive, bool additive) {
    const auto* textures = list_textures(*this, list);
    if (textures == nullptr) return;
    for (const auto& clip : clips.lists[list]) {
      if (clip.image >= textures->bind_groups.size()) continue;
      auto batch = pool.take();
      sprite::fill_batch(clip, *textures, batch);
      for (auto& v : batch.vertices) {
        const float x = (v.position[0] - anchor[0]) * scale + anchor[0];
        const float y = (v.position[1] - anchor[1]) * scale + anchor[1];
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] += (x - anchor[0]) * gradient[0] + (y - anchor[1]) * gradient[1];
      }
      if (twice_additive) {
        auto plain = pool.take();
        plain.vertices = batch.vertices;
        plain.indices = batch.indices;
        plain.texture = batch.texture;
        out.push_back(std::move(plain));
      }
      batch.additive = additive;
      out.push_back(std::move(batch));
    }
  };

  const std::size_t d = row % 8;
  const bool shield_first = d >= 2 && d <= 5;
  if (shield_first && !hide_weapon_and_shield) emit(CompositeClips::kShield, false, false);
  if (head_before_body(*this, row, clips.body_frame)) {
    emit(CompositeClips::kHead, false, false);
    emit(CompositeClips::kBody, false, false);
  } else {
    emit(CompositeClips::kBody, false, false);
    emit(CompositeClips::kHead, false, false);
  }
  emit(CompositeClips::kHeadBottom, false, false);
  emit(CompositeClips::kHeadTop, false, false);
  emit(CompositeClips::kHeadMid, false, false);
  if (!hide_weapon_and_shield) {
    emit(CompositeClips::kWeapon, weapon_light == 1, weapon_light != 0);
    emit(CompositeClips::kWeaponTrail, false, false);
    if (!shield_first) emit(CompositeClips::kShield, false, false);
  }
}

std::vector<SpriteBatch> EntitySprite::build_layers(const formats::act::SpriteAnimationState& state,
                                                    bool view_relative, std::uint8_t view_direction,
                                                    std::uint8_t head_direction, Float2 anchor,
                                                    float depth, float scale, Float2 gradient,
                                                    std::uint8_t weapon_light,
                                                    bool hide_weapon_and_shield) const {
  std::vector<SpriteBatch> out;
  SpriteComposition composed;
  SpriteBatchPool pool;
  compose(state, view_relative, view_direction, head_direction, anchor, depth, composed);
  append_layers(composed, scale, gradient, weapon_light, hide_weapon_and_shield, pool, out);
  return out;
}

std::vector<SpriteBatch> EntitySprite::build_batches(
    const formats::act::SpriteAnimationState& state, bool view_relative,
    std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
    float scale, Float2 gradient) const {
  return build_layers(state, view_relative, view_direction, head_direction, anchor, depth, scale,
                      gradient, 0, false);
}

// ---- actor composition

namespace {

struct Bounds {
  Float2 min{};
  Float2 max{};
  bool any = false;

  void add(const SpriteVertex& v) {
    if (!any) {
      min = max = {v.position[0], v.position[1]};
      any = true;
      return;
    }
    min = {std::min(min[0], v.position[0]), std::min(min[1], v.position[1])};
    max = {std::max(max[0], v.position[0]), std::max(max[1], v.position[1])};
  }
  [[nodiscard]] Float2 centre() const { return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2}; }
  // Each extent at least 1, so that scaling by it never divides by 0.
  [[nodiscard]] Float2 size() const {
    return {std::max(max[0] - min[0], 1.0F), std::max(max[1] - min[1], 1.0F)};
  }
};

Bounds bounds_of(std::span<const SpriteBatch> batches) {
  Bounds b;
  for (const auto& batch : batches) {
    for (const auto& v : batch.vertices) b.add(v);
  }
  return b;
}

// Moves a vertex to (x, y), keeping it on its depth plane.
void move_to(SpriteVertex& v, float x, float y, Float2 gradient) {
  v.position[2] += (x - v.position[0]) * gradient[0] + (y - v.position[1]) * gradient[1];
  v.position[0] = x;
  v.position[1] = y;
}

// Scales every vertex about `pivot` by (sx, sy), on the depth plane.
void scale_about(std::span<SpriteBatch> batches, Float2 pivot, Float2 factor, Float2 gradient) {
  for (auto& b : batches) {
    for (auto& v : b.vertices) {
      move_to(v, (v.position[0] - pivot[0]) * factor[0] + pivot[0],
              (v.position[1] - pivot[1]) * factor[1] + pivot[1], gradient);
    }
  }
}

// The view direction turned by the whole number of sectors nearest to the
// yaw (halves away from zero; NaN counts as 0, a huge yaw saturates).
std::uint8_t turned_view(std::uint8_t view, float yaw) {
  if (yaw == 0.0F) return view;
  constexpr float kSector = 0.7853982F;
  const float steps = yaw / kSector;
  const auto n =
      common::saturating_cast<std::int64_t>(std::isnan(steps) ? 0.0F : std::round(steps));
  const std::int64_t turned = ((static_cast<std::int64_t>(view) + n % 8) % 8 + 8) % 8;
  return static_cast<std::uint8_t>(turned);
}

// A ghost copy of the composed frame, appended to `out`.
void append_copy(const EntitySprite& sprite, const SpriteComposition& composed, float scale,
                 Float2 gradient, const effect::BodyChannels& channels, const Bounds& unit,
                 const effects::BodyCopy& copy, SpriteBatchPool& pool,
                 std::vector<SpriteBatch>& out) {
  const std::size_t start = out.size();
  sprite.append_layers(composed, scale, gradient, 0, copy.body_only != 0, pool, out);
  const auto batches = std::span(out).subspan(start);
  if (copy.outline != 0.0F) {
    const float e = copy.outline * channels.extra_factor;
    if (e != 0.0F) {
      for (auto& b : batches) {
        const auto own = bounds_of(std::span(&b, 1));
        const float w = own.max[0] - own.min[0];
        const float h = own.max[1] - own.min[1];
        if (!(w > 0.0F && h > 0.0F)) continue;
        scale_about(std::span(&b, 1), own.centre(), {(w + 2 * e) / w, (h + 2 * e) / h}, gradient);
      }
    }
  } else {
    float sx = copy.scale[0];
    const float sy = copy.scale[1];
    const auto size = unit.size();
    // A uniform copy scale widens the copy by as many pixels as it grows
    // in height.
    if (sy != 1.0F && std::abs(sx - sy) < 1e-6F) sx = ((sy - 1.0F) * size[1] + size[0]) / size[0];
    if (sx != 1.0F || sy != 1.0F) scale_about(batches, unit.centre(), {sx, sy}, gradient);
  }
  if (copy.offset[0] != 0.0F || copy.offset[1] != 0.0F) {
    for (auto& b : batches) {
      for (auto& v : b.vertices) {
        move_to(v, v.position[0] + copy.offset[0], v.position[1] + copy.offset[1], gradient);
      }
    }
  }
  sprite::apply_tint_alpha(batches, copy.color, copy.alpha);
  for (auto& b : batches) b.additive = copy.additive != 0;
}

// Clips of the listed layers, each with its layer's textures.
template <typename Visit>
void for_each_clip(const EntitySprite& s, const CompositeClips& composite,
                   std::initializer_list<std::size_t> lists, Visit&& visit) {
  for (const auto list : lists) {
    const auto* textures = list_textures(s, list);
    if (textures == nullptr) continue;
    for (const auto& clip : composite.lists[list]) visit(clip, *textures);
  }
}

}  // namespace

namespace sprite {

void apply_tint_alpha(std::span<SpriteBatch> batches,
                      std::optional<std::array<std::uint8_t, 3>> tint, float alpha) {
  if (!tint && alpha == 1.0F) return;
  for (auto& b : batches) {
    for (auto& v : b.vertices) {
      if (tint) {
        for (int k = 0; k < 3; ++k) v.color[k] = v.color[k] * (*tint)[k] / 255.0F;
      }
      v.color[3] *= alpha;
    }
  }
}

void transform_batch_vertices(std::span<SpriteBatch> batches, Float2 pivot, float angle,
                              Float2 scale) {
  transform_batch_vertices_with_depth(batches, pivot, angle, scale, {0.0F, 0.0F});
}

void transform_batch_vertices_with_depth(std::span<SpriteBatch> batches, Float2 pivot, float angle,
                                         Float2 scale, Float2 gradient) {
  if (angle == 0.0F && scale[0] == 1.0F && scale[1] == 1.0F) return;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (auto& b : batches) {
    for (auto& v : b.vertices) {
      const float l = (v.position[0] - pivot[0]) * scale[0];
      const float m = (v.position[1] - pivot[1]) * scale[1];
      move_to(v, c * l - s * m + pivot[0], s * l + c * m + pivot[1], gradient);
    }
  }
}

void append_actor_batches(const EntitySprite& sprite,
                          const formats::act::SpriteAnimationState& state,
                          std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor,
                          float depth, float scale, Float2 gradient,
                          const effect::BodyChannels& channels, SpriteComposition& composition,
                          SpriteBatchPool& pool, std::vector<SpriteBatch>& out) {
  const std::uint8_t view = turned_view(view_direction, channels.yaw);
  const Float2 a{anchor[0], anchor[1] - channels.vertical_offset};
  const float s = scale * channels.scale;
  sprite.compose(state, true, view, head_direction, a, depth, composition);
  const std::size_t start = out.size();
  sprite.append_layers(composition, s, gradient, channels.weapon_light, false, pool, out);
  const std::size_t body_count = out.size() - start;
  Bounds unit = bounds_of(std::span(out).subspan(start));
  if (!unit.any) unit.min = unit.max = a;

  bool behind = false;
  for (const auto& copy : channels.copies) {
    if (copy.behind == 0) continue;
    append_copy(sprite, composition, s, gradient, channels, unit, copy, pool, out);
    behind = true;
  }
  // The copies behind the body go before it.
  if (behind) {
    const auto first = out.begin() + static_cast<std::ptrdiff_t>(start);
    std::rotate(first, first + static_cast<std::ptrdiff_t>(body_count), out.end());
  }
  const auto base = std::span(out).subspan(out.size() - body_count, body_count);

  const float q = channels.vertical_third;
  if (q != 1.0F && !base.empty()) {
    for (auto& b : base) {
      for (auto& v : b.vertices)
        move_to(v, v.position[0], (v.position[1] - a[1]) * q + a[1], gradient);
    }
  }
  if (channels.angle != 0.0F) {
    transform_batch_vertices_with_depth(base, unit.centre(), channels.angle, {1.0F, 1.0F},
                                        gradient);
  }
  const auto& jitter = channels.edge_jitter;  // top, bottom, left, right
  if (jitter[0] != 0.0F || jitter[1] != 0.0F || jitter[2] != 0.0F || jitter[3] != 0.0F) {
    const auto now = bounds_of(base);
    const float w = now.max[0] - now.min[0];
    const float h = now.max[1] - now.min[1];
    if (w > 0.0F && h > 0.0F) {
      const float new_w = w + jitter[3] - jitter[2];
      const float new_h = h + jitter[1] - jitter[0];
      for (auto& b : base) {
        for (auto& v : b.vertices) {
          move_to(v, now.min[0] + jitter[2] + (v.position[0] - now.min[0]) / w * new_w,
                  now.min[1] + jitter[0] + (v.position[1] - now.min[1]) / h * new_h, gradient);
        }
      }
    }
  }
  apply_tint_alpha(base, channels.tint, channels.vertical_factor);
  if (channels.additive) {
    for (auto& b : base) b.additive = true;
  }

  for (const auto& copy : channels.copies) {
    if (copy.behind != 0) continue;
    append_copy(sprite, composition, s, gradient, channels, unit, copy, pool, out);
  }

  const auto& light = channels.light;
  if (light[0] != 1.0F || light[1] != 1.0F || light[2] != 1.0F) {
    for (auto& b : std::span(out).subspan(start)) {
      for (auto& v : b.vertices) {
        for (int k = 0; k < 3; ++k) v.color[k] *= light[k];
      }
    }
  }
}

std::vector<SpriteBatch> compose_actor_batches(const EntitySprite& sprite,
                                               const formats::act::SpriteAnimationState& state,
                                               std::uint8_t view_direction,
                                               std::uint8_t head_direction, Float2 anchor,
                                               float depth, float scale, Float2 gradient,
                                               const effect::BodyChannels& channels) {
  std::vector<SpriteBatch> out;
  SpriteComposition composition;
  SpriteBatchPool pool;
  append_actor_batches(sprite, state, view_direction, head_direction, anchor, depth, scale,
                       gradient, channels, composition, pool, out);
  return out;
}

void append_shadow_batches(const formats::act::ActFile& animation, const SpriteTextures& textures,
                           Float2 anchor, float depth, float scale, Float2 gradient,
                           SpriteBatchPool& pool, std::vector<SpriteBatch>& out) {
  const Motion* frame = frame_at(animation, 0, 0);
  if (frame == nullptr) return;
  for (const auto& layer : frame->layers) {
    const auto clip = build_clip_quad(layer, textures, anchor, depth, {0.0F, 0.0F});
    if (!clip || clip->image >= textures.bind_groups.size()) continue;
    auto batch = pool.take();
    fill_batch(*clip, textures, batch);
    for (auto& v : batch.vertices) {
      v.position[0] = (v.position[0] - anchor[0]) * scale + anchor[0];
      v.position[1] = (v.position[1] - anchor[1]) * scale + anchor[1];
      v.position[2] +=
          (v.position[0] - anchor[0]) * gradient[0] + (v.position[1] - anchor[1]) * gradient[1];
    }
    out.push_back(std::move(batch));
  }
}

std::vector<SpriteBatch> build_shadow_batches(const formats::act::ActFile& animation,
                                              const SpriteTextures& textures, Float2 anchor,
                                              float depth, float scale, Float2 gradient) {
  std::vector<SpriteBatch> out;
  SpriteBatchPool pool;
  append_shadow_batches(animation, textures, anchor, depth, scale, gradient, pool, out);
  return out;
}

}  // namespace sprite

std::vector<SpriteBatch> EntitySprite::build_shadow_batches(Float2 anchor, float depth, float scale,
                                                            Float2 gradient) const {
  if (!shadow) return {};
  return sprite::build_shadow_batches(shadow->animation, shadow->textures, anchor, depth, scale,
                                      gradient);
}

void EntitySprite::append_shadow_batches(Float2 anchor, float depth, float scale, Float2 gradient,
                                         SpriteBatchPool& pool,
                                         std::vector<SpriteBatch>& out) const {
  if (!shadow) return;
  sprite::append_shadow_batches(shadow->animation, shadow->textures, anchor, depth, scale, gradient,
                                pool, out);
}

std::vector<SpriteBatch> EntitySprite::build_head_batches(
    const formats::act::SpriteAnimationState& state, bool view_relative,
    std::uint8_t view_direction, std::uint8_t head_direction, Float2 centre, float size,
    float depth) const {
  std::vector<SpriteBatch> out;
  if (body_animation.actions.empty()) return out;
  const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
  const auto composite =
      sprite::build_composite_clips(*this, row, state.frame, head_direction, {0.0F, 0.0F}, depth);
  if (!composite) return out;
  const auto lists = {std::size_t{CompositeClips::kHead}, std::size_t{CompositeClips::kHeadBottom},
                      std::size_t{CompositeClips::kHeadTop}, std::size_t{CompositeClips::kHeadMid}};
  Bounds bounds;
  for_each_clip(*this, *composite, lists, [&](const LayerClip& clip, const SpriteTextures&) {
    for (const auto& v : clip.vertices) bounds.add(v);
  });
  if (!bounds.any) return out;
  const float k =
      size / std::max(std::max(bounds.max[0] - bounds.min[0], bounds.max[1] - bounds.min[1]), 1.0F);
  const Float2 c = bounds.centre();
  for_each_clip(*this, *composite, lists, [&](const LayerClip& clip, const SpriteTextures& t) {
    if (clip.image >= t.bind_groups.size()) return;
    auto batch = sprite::clip_to_batch(clip, t);
    for (auto& v : batch.vertices) {
      v.position[0] = (v.position[0] - c[0]) * k + centre[0];
      v.position[1] = (v.position[1] - c[1]) * k + centre[1];
      v.position[2] = depth;
    }
    out.push_back(std::move(batch));
  });
  return out;
}

namespace {

// The top of the standing unit over every layer but the weapon trail, the
// clips scaled about the anchor.
struct HeadTopMeasure {
  HeadTopMeasure(Float2 anchor_, float scale_) : anchor(anchor_), scale(scale_) {}

  Float2 anchor{};
  float scale = 1.0F;
  bool any = false;
  float top = 0.0F;

  void operator()(std::size_t list, const LayerClip& clip) {
    if (list == CompositeClips::kWeaponTrail) return;
    for (const auto& v : clip.vertices) {
      const float y = (v.position[1] - anchor[1]) * scale + anchor[1];
      top = any ? std::min(top, y) : y;
      any = true;
    }
  }
  [[nodiscard]] float offset(float fallback) const {
    return any ? std::max(anchor[1] - top, 0.0F) : fallback;
  }
};

// The box of the body and head clips, scaled about the anchor.
struct PickMeasure {
  PickMeasure(Float2 anchor_, float scale_) : anchor(anchor_), scale(scale_) {}

  Float2 anchor{};
  float scale = 1.0F;
  Bounds bounds;

  void operator()(std::size_t list, const LayerClip& clip) {
    if (list != CompositeClips::kBody && list != CompositeClips::kHead) return;
    for (auto v : clip.vertices) {
      v.position[0] = (v.position[0] - anchor[0]) * scale + anchor[0];
      v.position[1] = (v.position[1] - anchor[1]) * scale + anchor[1];
      bounds.add(v);
    }
  }
  [[nodiscard]] PickBounds rect(float size_basis) const {
    if (!bounds.any) {
      const float u = scale * 20.0F;
      return {anchor[0] - u, anchor[1] - 2 * u, anchor[0] + u, anchor[1]};
    }
    const float bottom = std::min(bounds.max[1], anchor[1] + 10.0F);
    const float least = size_basis * 40.0F / 640.0F;
    const float w = std::min(std::max(bounds.max[0] - bounds.min[0], least), 200.0F);
    const float h = std::min(std::max(bounds.max[1] - bounds.min[1], least), 250.0F);
    return {anchor[0] - w / 2, bottom - h, anchor[0] + w / 2, bottom};
  }
};

// The row the head offset measures: the direction alone, as a standing
// unit shows it.
std::size_t standing_row(const EntitySprite& s, const formats::act::SpriteAnimationState& state,
                         bool view_relative, std::uint8_t view_direction) {
  const std::uint64_t direction =
      view_relative ? (view_direction + 4U + 8U - state.direction % 8U) % 8U : state.direction;
  return static_cast<std::size_t>(direction % s.body_animation.actions.size());
}

}  // namespace

float EntitySprite::compute_head_offset(const formats::act::SpriteAnimationState& state,
                                        bool view_relative, std::uint8_t view_direction,
                                        std::uint8_t head_direction, Float2 anchor, float depth,
                                        float scale) const {
  const float fallback = scale * 40.0F;
  if (body_animation.actions.empty()) return fallback;
  HeadTopMeasure head(anchor, scale);
  const std::size_t row = standing_row(*this, state, view_relative, view_direction);
  if (!sprite::compose_clips(*this, row, 0, head_direction, anchor, depth, head)) return fallback;
  return head.offset(fallback);
}

PickBounds EntitySprite::compute_pick_bounds(const formats::act::SpriteAnimationState& state,
                                             bool view_relative, std::uint8_t view_direction,
                                             std::uint8_t head_direction, Float2 anchor,
                                             float depth, float scale, float size_basis) const {
  PickMeasure pick(anchor, scale);
  if (!body_animation.actions.empty()) {
    const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
    sprite::compose_clips(*this, row, state.frame, head_direction, anchor, depth, pick);
  }
  return pick.rect(size_basis);
}

SpriteMeasure EntitySprite::measure(const formats::act::SpriteAnimationState& state,
                                    bool view_relative, std::uint8_t view_direction,
                                    std::uint8_t head_direction, Float2 anchor, float depth,
                                    float scale, float size_basis) const {
  const bool same_frame = !body_animation.actions.empty() && state.frame == 0 &&
                          sprite_row(*this, state, view_relative, view_direction) ==
                              standing_row(*this, state, view_relative, view_direction);
  if (!same_frame) {
    return {compute_pick_bounds(state, view_relative, view_direction, head_direction, anchor, depth,
                                scale, size_basis),
            compute_head_offset(state, view_relative, view_direction, head_direction, anchor, depth,
                                scale)};
  }
  PickMeasure pick(anchor, scale);
  HeadTopMeasure head(anchor, scale);
  auto both = [&](std::size_t list, const LayerClip& clip) {
    pick(list, clip);
    head(list, clip);
  };
  const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
  const float fallback = scale * 40.0F;
  const bool composed =
      sprite::compose_clips(*this, row, 0, head_direction, anchor, depth, both).has_value();
  return {pick.rect(size_basis), composed ? head.offset(fallback) : fallback};
}

}  // namespace kelvanor::renderer
