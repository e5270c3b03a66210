// The clips of one animation frame of a unit's layers and their draw
// order: the batches of a unit's plain layered frame.
#include <kelvanor/renderer/sprite.hpp>

#include "layer_quad.hpp"
#include "sprite_clips.hpp"

#include <cmath>
#include <utility>

namespace kelvanor::renderer {

using formats::act::Motion;
using formats::act::SpriteFrame;

namespace sprite_clips {

bool compose_into(const EntitySprite& sprite, std::size_t row, std::uint32_t frame,
                  std::uint8_t head_direction, Float2 anchor, float depth, CompositeClips& out) {
  for (auto& list : out.lists) list.clear();
  auto store = [&out](std::size_t list, const LayerClip& clip) { out.lists[list].push_back(clip); };
  const auto body_frame = compose_clips(sprite, row, frame, head_direction, anchor, depth, store);
  out.body_frame = body_frame.value_or(0);
  return body_frame.has_value();
}

void scale_onto_plane(std::span<SpriteVertex, 4> quad, Float2 anchor, float scale,
                      Float2 gradient) {
  for (auto& v : quad) {
    const float x = (v.position[0] - anchor[0]) * scale + anchor[0];
    const float y = (v.position[1] - anchor[1]) * scale + anchor[1];
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] += (x - anchor[0]) * gradient[0] + (y - anchor[1]) * gradient[1];
  }
}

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

}  // namespace sprite_clips

namespace sprite {
namespace {

constexpr float kDegreesToRadians = 0.017453292F;

}  // namespace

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
  if (!sprite_clips::compose_into(sprite, row, frame, head_direction, anchor, depth, out))
    return std::nullopt;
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

using sprite_clips::list_textures;
using sprite_clips::same_bits;
using sprite_clips::scale_onto_plane;
using sprite_clips::sprite_row;

bool head_before_body(const EntitySprite& s, std::size_t row, std::size_t frame) {
  if (!s.layer_order) return false;
  const auto& table = s.layer_order->table;
  return row < table.size() && frame < table[row].size() && table[row][frame];
}

}  // namespace

bool EntitySprite::compose(const formats::act::SpriteAnimationState& state, bool view_relative,
                           std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor,
                           float depth, SpriteComposition& out) const {
  if (body_animation.actions.empty()) {
    const bool held = out.sprite != nullptr;
    out.sprite = nullptr;
    out.has_frame = false;
    out.body.runs.held = false;
    out.measured.reset();
    return held;
  }
  const std::size_t row = sprite_row(*this, state, view_relative, view_direction);
  // The clips are a function of these alone: bit for bit the same inputs
  // give the same clips.
  if (out.sprite == this && out.row == row && out.frame == state.frame &&
      out.head_direction == head_direction && same_bits(out.anchor[0], anchor[0]) &&
      same_bits(out.anchor[1], anchor[1]) && same_bits(out.depth, depth)) {
    return false;
  }
  out.has_frame =
      sprite_clips::compose_into(*this, row, state.frame, head_direction, anchor, depth, out.clips);
  out.body.runs.held = false;
  out.measured.reset();
  out.sprite = this;
  out.row = row;
  out.frame = state.frame;
  out.head_direction = head_direction;
  out.anchor = anchor;
  out.depth = depth;
  return true;
}

void EntitySprite::append_layers(const SpriteComposition& composed, float scale, Float2 gradient,
                                 std::uint8_t weapon_light, bool hide_weapon_and_shield,
                                 SpriteList& out) const {
  if (composed.sprite != this || !composed.has_frame) return;
  const auto& clips = composed.clips;
  const Float2 anchor = composed.anchor;
  const std::size_t row = composed.row;

  auto emit = [&](std::size_t list, bool twice_additive, bool additive) {
    const auto* textures = list_textures(*this, list);
    if (textures == nullptr) return;
    for (const auto& clip : clips.lists[list]) {
      if (clip.image >= textures->bind_groups.size()) continue;
      const auto* texture = &textures->bind_groups[clip.image];
      if (twice_additive) {
        // The plain copy first, then the clip itself additively.
        scale_onto_plane(out.add_clip(clip, texture), anchor, scale, gradient);
      }
      scale_onto_plane(out.add_clip(clip, texture, additive), anchor, scale, gradient);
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
  SpriteComposition composed;
  SpriteList out;
  compose(state, view_relative, view_direction, head_direction, anchor, depth, composed);
  append_layers(composed, scale, gradient, weapon_light, hide_weapon_and_shield, out);
  return batches_of(out);
}

std::vector<SpriteBatch> EntitySprite::build_batches(
    const formats::act::SpriteAnimationState& state, bool view_relative,
    std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor, float depth,
    float scale, Float2 gradient) const {
  return build_layers(state, view_relative, view_direction, head_direction, anchor, depth, scale,
                      gradient, 0, false);
}

}  // namespace kelvanor::renderer
