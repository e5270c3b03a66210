// The clips of one animation frame of a unit's layers, with the head and
// headgears anchored to the body, given to a sink in composition order:
// shared by the files that draw a unit's frame and those that measure it.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvanor::renderer::sprite_clips {

using formats::act::ActFile;
using formats::act::Motion;

// The first attach point of a frame, if any.
inline const formats::act::AnchorPoint* attach_point(const Motion& frame) {
  return frame.attach_points.empty() ? nullptr : &frame.attach_points.front();
}

// a − b between two frames' first attach points, or (0, 0).
inline Float2 attach_offset(const Motion& a, const Motion& b) {
  const auto* pa = attach_point(a);
  const auto* pb = attach_point(b);
  if (pa == nullptr || pb == nullptr) return {0.0F, 0.0F};
  // Differences of outside values in 64 bits: no signed overflow.
  return {static_cast<float>(static_cast<std::int64_t>(pa->x) - pb->x),
          static_cast<float>(static_cast<std::int64_t>(pa->y) - pb->y)};
}

inline const Motion* frame_at(const ActFile& act, std::size_t row, std::size_t frame) {
  if (row >= act.actions.size()) return nullptr;
  const auto& frames = act.actions[row].frames;
  return frame < frames.size() ? &frames[frame] : nullptr;
}

inline std::size_t frame_count(const ActFile& act, std::size_t row) {
  return row < act.actions.size() ? act.actions[row].frames.size() : 0;
}

// The clips of a composed frame go to a sink, called as sink(list, clip)
// in composition order: the lists that store them, or measures that need
// no storage at all.
template <typename Sink>
void append_clips(Sink& sink, std::size_t list, const Motion& frame, const SpriteTextures& textures,
                  Float2 anchor, float depth, Float2 offset) {
  for (const auto& layer : frame.layers) {
    if (const auto clip = sprite::build_clip_quad(layer, textures, anchor, depth, offset)) {
      sink(list, *clip);
    }
  }
}

// The frame of a layer with `frames` frames: the head direction in
// head-direction mode, else the requested frame when it exists.
inline std::optional<std::size_t> pick_frame(std::size_t frames, bool head_direction_mode,
                                             std::uint8_t head_direction, std::uint32_t frame) {
  if (frames == 0) return std::nullopt;
  if (head_direction_mode) return head_direction % frames;
  if (frame >= frames) return std::nullopt;
  return frame;
}

// The head row a kicking Taekwon pose uses instead of the body's row.
inline std::optional<std::size_t> head_row_override(const EntitySprite& sprite, std::size_t row,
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
    if (const auto clip =
            sprite::build_clip_quad(layer, gear->textures, c.anchor, c.depth, offset)) {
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

// A float's bits, and whether two floats are the same bits: what keeps a
// composition, a measure or a body (a NaN input included) for the same
// inputs.
inline std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }
inline bool same_bits(float a, float b) { return bits_of(a) == bits_of(b); }

// Fills `out` (keeping its lists' storage); false as `compose_clips`.
bool compose_into(const EntitySprite& sprite, std::size_t row, std::uint32_t frame,
                  std::uint8_t head_direction, Float2 anchor, float depth, CompositeClips& out);

// A clip's corners, scaled about the anchor, each moved onto the depth
// plane of the gradient.
void scale_onto_plane(std::span<SpriteVertex, 4> quad, Float2 anchor, float scale, Float2 gradient);

// The textures each clip list draws from; null for an absent layer.
const SpriteTextures* list_textures(const EntitySprite& s, std::size_t list);

// The body row of a frame, reduced modulo the body's (non-zero) action
// count: view-relative rows turn the unit's facing by the camera sector
// (facing 0 seen from sector 0 is ACT direction 4).
std::size_t sprite_row(const EntitySprite& s, const formats::act::SpriteAnimationState& state,
                       bool view_relative, std::uint8_t view_direction);

}  // namespace kelvanor::renderer::sprite_clips
