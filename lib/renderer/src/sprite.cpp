#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <type_traits>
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

void append_clips(std::vector<LayerClip>& out, const Motion& frame, const SpriteTextures& textures,
                  Float2 anchor, float depth, Float2 offset) {
  for (const auto& layer : frame.layers) {
    if (auto clip = build_clip_quad(layer, textures, anchor, depth, offset)) {
      out.push_back(*clip);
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

void build_headgear_clips(std::vector<LayerClip>& out, const std::optional<SpriteLayer>& gear,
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
    if (auto clip = build_clip_quad(layer, gear->textures, c.anchor, c.depth, offset)) {
      out.push_back(*clip);
    }
  }
}

void build_attached_clips(std::vector<LayerClip>& out, const std::optional<SpriteLayer>& layer,
                          const HeadgearContext& c) {
  if (!layer || c.row >= layer->animation.actions.size()) return;
  const auto picked = pick_frame(frame_count(layer->animation, c.row), c.head_direction_mode,
                                 c.head_direction, c.frame);
  if (!picked) return;
  const Motion* frame = frame_at(layer->animation, c.row, *picked);
  if (frame == nullptr) return;
  append_clips(out, *frame, layer->textures, c.anchor, c.depth,
               attach_offset(*c.body_frame, *frame));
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

std::optional<SpriteLayer> upload_optional(std::optional<SpriteData> data, RenderDevice& device,
                                           const gpu::BindGroupLayout& layout) {
  if (!data) return std::nullopt;
  SpriteLayer layer{upload_sprite_textures(data->images, data->indexed_image_count, device, layout),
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
  out.body_textures = upload_sprite_textures(body.images, body.indexed_image_count, device, layout);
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
  const float cx = static_cast<float>(layer.x) + anchor[0] + offset[0];
  const float cy = static_cast<float>(layer.y) + anchor[1] + offset[1];

  static constexpr std::array<std::array<float, 2>, 4> kCorners{
      {{-1.0F, -1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}};
  static constexpr std::array<std::array<float, 2>, 4> kUv{
      {{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  static constexpr std::array<std::array<float, 2>, 4> kUvMirrored{
      {{1.0F, 0.0F}, {0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
  const auto& uv = layer.mirror != 0 ? kUvMirrored : kUv;
  const float angle = static_cast<float>(layer.rotation) * kDegreesToRadians;
  const float cos_a = std::cos(angle);
  const float sin_a = std::sin(angle);
  const float color[4] = {layer.color[0] / 255.0F, layer.color[1] / 255.0F, layer.color[2] / 255.0F,
                          layer.color[3] / 255.0F};

  LayerClip clip;
  clip.image = image;
  for (std::size_t i = 0; i < 4; ++i) {
    const float px = kCorners[i][0] * hx;
    const float py = kCorners[i][1] * hy;
    auto& v = clip.vertices[i];
    v.position[0] = cx + px * cos_a - py * sin_a;
    v.position[1] = cy + px * sin_a + py * cos_a;
    v.position[2] = depth;
    v.tex_coord[0] = uv[i][0];
    v.tex_coord[1] = uv[i][1];
    std::copy(std::begin(color), std::end(color), std::begin(v.color));
  }
  return clip;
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

  CompositeClips out;
  out.body_frame = body_frame_number;
  append_clips(out.lists[CompositeClips::kBody], body_frame, sprite.body_textures, anchor, depth,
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
      append_clips(out.lists[CompositeClips::kHead], *head_frame, sprite.head->textures, anchor,
                   depth, attach_offset(body_frame, *head_frame));
    }
  }

  build_headgear_clips(out.lists[CompositeClips::kHeadBottom], sprite.head_bottom, c);
  build_headgear_clips(out.lists[CompositeClips::kHeadMid], sprite.head_mid, c);
  build_headgear_clips(out.lists[CompositeClips::kHeadTop], sprite.head_top, c);
  build_attached_clips(out.lists[CompositeClips::kWeapon], sprite.weapon, c);
  build_attached_clips(out.lists[CompositeClips::kWeaponTrail], sprite.weapon_trail, c);
  build_attached_clips(out.lists[CompositeClips::kShield], sprite.shield, c);
  return out;
}

SpriteBatch clip_to_batch(const LayerClip& clip, const SpriteTextures& textures) {
  SpriteBatch batch;
  batch.vertices.assign(clip.vertices.begin(), clip.vertices.end());
  batch.indices.assign(clip.indices.begin(), clip.indices.end());
  if (clip.image < textures.bind_groups.size()) batch.texture = &textures.bind_groups[clip.image];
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

std::vector<SpriteBatch> EntitySprite::build_layers(const formats::act::SpriteAnimationState& state,
                                                    bool view_relative, std::uint8_t view_direction,
                                                    std::uint8_t head_direction, Float2 anchor,
                                                    float depth, float scale, Float2 gradient,
                                                    std::uint8_t weapon_light,
                                                    bool hide_weapon_and_shield) const {
  std::vector<SpriteBatch> out;
  if (body_animation.actions.empty()) return out;
  const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
  auto composite =
      sprite::build_composite_clips(*this, row, state.frame, head_direction, anchor, depth);
  if (!composite) return out;

  auto emit = [&](std::size_t list, bool twice_additive, bool additive) {
    const auto* textures = list_textures(*this, list);
    if (textures == nullptr) return;
    for (const auto& clip : composite->lists[list]) {
      if (clip.image >= textures->bind_groups.size()) continue;
      auto batch = sprite::clip_to_batch(clip, *textures);
      for (auto& v : batch.vertices) {
        const float x = (v.position[0] - anchor[0]) * scale + anchor[0];
        const float y = (v.position[1] - anchor[1]) * scale + anchor[1];
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] += (x - anchor[0]) * gradient[0] + (y - anchor[1]) * gradient[1];
      }
      if (twice_additive) out.push_back(batch);
      batch.additive = additive;
      out.push_back(std::move(batch));
    }
  };

  const std::size_t d = row % 8;
  const bool shield_first = d >= 2 && d <= 5;
  if (shield_first && !hide_weapon_and_shield) emit(CompositeClips::kShield, false, false);
  if (head_before_body(*this, row, composite->body_frame)) {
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
  return out;
}

std::vector<SpriteBatch> EntitySprite::build_batches(
    const formats::act::SpriteAnimationState& state, bool view_relative,
    std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
    float scale, Float2 gradient) const {
  return build_layers(state, view_relative, view_direction, head_direction, anchor, depth, scale,
                      gradient, 0, false);
}

// ---- SpriteRenderer

namespace {

auto sprite_log() { return common::logger("kelvanor_renderer::sprite"); }

template <class T>
std::span<const std::uint8_t> bytes_of(std::span<const T> values) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

constexpr std::size_t kInitialSpriteVertices = 1024;
constexpr std::size_t kInitialSpriteIndices = 2048;

// The size of a layer's first image, (0, 0) without images.
Float2 first_image_size(const SpriteTextures& textures) {
  if (textures.sizes.empty()) return {0.0F, 0.0F};
  return {static_cast<float>(textures.sizes[0][0]), static_cast<float>(textures.sizes[0][1])};
}

}  // namespace

std::array<float, 4> EntitySprite::compute_pick_bounds(
    const formats::act::SpriteAnimationState& /*state*/, bool /*view_relative*/,
    std::uint8_t /*view_direction*/, std::uint8_t /*head_direction*/, Float2 anchor,
    float /*depth*/, float scale, float /*width*/) const {
  const auto [w, h] = first_image_size(body_textures);
  return {anchor[0] - w * scale * 0.5F, anchor[1] - h * scale, anchor[0] + w * scale * 0.5F,
          anchor[1]};
}

float EntitySprite::compute_head_offset(const formats::act::SpriteAnimationState& /*state*/,
                                        bool /*view_relative*/, std::uint8_t /*view_direction*/,
                                        std::uint8_t /*head_direction*/, Float2 /*anchor*/,
                                        float /*depth*/, float scale) const {
  return first_image_size(body_textures)[1] * scale;
}

std::vector<SpriteBatch> EntitySprite::build_shadow_batches(Float2 anchor, float depth, float size,
                                                            Float2 ground_gradient) const {
  std::vector<SpriteBatch> out;
  if (!shadow || shadow->textures.bind_groups.empty()) return out;
  const auto [w, h] = first_image_size(shadow->textures);
  const float half_w = w * size * 0.5F;
  const float half_h = h * size * 0.5F;
  SpriteBatch batch;
  const std::array<std::array<float, 4>, 4> corners{{
      {anchor[0] - half_w, anchor[1] - half_h, 0.0F, 0.0F},
      {anchor[0] + half_w, anchor[1] - half_h, 1.0F, 0.0F},
      {anchor[0] + half_w, anchor[1] + half_h, 1.0F, 1.0F},
      {anchor[0] - half_w, anchor[1] + half_h, 0.0F, 1.0F},
  }};
  for (const auto& c : corners) {
    SpriteVertex v;
    v.position[0] = c[0];
    v.position[1] = c[1];
    v.position[2] =
        depth + (c[0] - anchor[0]) * ground_gradient[0] + (c[1] - anchor[1]) * ground_gradient[1];
    v.tex_coord[0] = c[2];
    v.tex_coord[1] = c[3];
    batch.vertices.push_back(v);
  }
  batch.indices = {0, 1, 2, 0, 2, 3};
  batch.texture = &shadow->textures.bind_groups[0];
  out.push_back(std::move(batch));
  return out;
}

SpriteRenderer::SpriteRenderer(RenderDevice& device, gpu::TextureFormat /*color_format*/,
                               const gpu::BindGroupLayout& texture_layout, float width,
                               float height)
    : uniform_buffer_(std::make_shared<gpu::Buffer>("sprite_uniforms", sizeof(SpriteUniforms))),
      vertex_buffer_(std::make_unique<gpu::Buffer>("sprite_vertices",
                                                   kInitialSpriteVertices * sizeof(SpriteVertex))),
      index_buffer_(std::make_unique<gpu::Buffer>("sprite_indices",
                                                  kInitialSpriteIndices * sizeof(std::uint32_t))),
      vertex_capacity_(kInitialSpriteVertices),
      index_capacity_(kInitialSpriteIndices) {
  uniforms_.screen_size[0] = width;
  uniforms_.screen_size[1] = height;
  upload_uniforms();
  const gpu::BindGroupLayout uniform_layout{"sprite_uniforms",
                                            {{0, gpu::BindingKind::UniformBuffer}}};
  uniform_bind_group_ = gpu::BindGroup(uniform_layout, "sprite_uniforms",
                                       {{0, gpu::BindingKind::UniformBuffer, uniform_buffer_}}, {});
  const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
  white_ = texture::create_texture_bind_group_from_rgba(
      device, white, 1, 1, texture_layout, "sprite_white", gpu::FilterMode::Nearest,
      gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge);
  gpu::PipelineDesc desc;
  desc.label = "sprite";
  desc.shader = "sprite";
  desc.vertex = {static_cast<std::uint32_t>(sizeof(SpriteVertex)),
                 {{0, 3, offsetof(SpriteVertex, position)},
                  {1, 2, offsetof(SpriteVertex, tex_coord)},
                  {2, 4, offsetof(SpriteVertex, color)}}};
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  auto pipeline = gpu::Pipeline::create(desc);
  if (pipeline) {
    pipeline_ = std::make_unique<gpu::Pipeline>(std::move(*pipeline));
  } else {
    sprite_log()->error("Failed to create the sprite pipeline: {}", pipeline.error());
  }
}

void SpriteRenderer::upload_uniforms() const { uniform_buffer_->write_value(0, uniforms_); }

void SpriteRenderer::draw(gpu::RenderPass& pass, std::span<const SpriteBatch> batches) {
  if (!pipeline_) return;
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (const auto& b : batches) {
    vertices += b.vertices.size();
    indices += b.indices.size();
  }
  if (indices == 0) return;
  const auto vertex_capacity = ui_renderer::grown_capacity(vertex_capacity_, vertices);
  if (vertex_capacity != vertex_capacity_) {
    vertex_capacity_ = vertex_capacity;
    vertex_buffer_ =
        std::make_unique<gpu::Buffer>("sprite_vertices", vertex_capacity * sizeof(SpriteVertex));
  }
  const auto index_capacity = ui_renderer::grown_capacity(index_capacity_, indices);
  if (index_capacity != index_capacity_) {
    index_capacity_ = index_capacity;
    index_buffer_ =
        std::make_unique<gpu::Buffer>("sprite_indices", index_capacity * sizeof(std::uint32_t));
  }
  std::size_t vertex_offset = 0;
  std::size_t index_offset = 0;
  for (const auto& b : batches) {
    vertex_buffer_->write(vertex_offset * sizeof(SpriteVertex),
                          bytes_of(std::span<const SpriteVertex>(b.vertices)));
    index_buffer_->write(index_offset * sizeof(std::uint32_t),
                         bytes_of(std::span<const std::uint32_t>(b.indices)));
    vertex_offset += b.vertices.size();
    index_offset += b.indices.size();
  }
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, uniform_bind_group_);
  pass.set_vertex_buffer(*vertex_buffer_);
  pass.set_index_buffer(*index_buffer_);
  vertex_offset = 0;
  index_offset = 0;
  for (const auto& b : batches) {
    if (!b.indices.empty()) {
      pass.set_bind_group(1, b.texture != nullptr ? *b.texture : white_);
      pass.draw_indexed(static_cast<std::uint32_t>(index_offset),
                        static_cast<std::uint32_t>(b.indices.size()),
                        static_cast<std::int32_t>(vertex_offset));
    }
    vertex_offset += b.vertices.size();
    index_offset += b.indices.size();
  }
}

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth, std::span<const SpriteBatch> batches) {
  gpu::RenderPassDesc desc{"sprite", {color, std::nullopt}, std::nullopt};
  if (depth) desc.depth = gpu::DepthAttachment{*depth, std::nullopt};
  auto pass = encoder.begin_render_pass(desc);
  draw(pass, batches);
}

void SpriteRenderer::render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color,
                                       gpu::View depth,
                                       std::span<const SpriteBatch> /*silhouettes*/) {
  auto pass = encoder.begin_render_pass(
      {"sprite_silhouette", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});
}

}  // namespace kelvanor::renderer
