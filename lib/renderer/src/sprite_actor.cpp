// A unit's batches for the actor pass with its body modifiers, ghost
// copies, shadow, portrait, overhead anchor and pick box.
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include "sprite_clips.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kelvanor::renderer {

using formats::act::Motion;

namespace {

using sprite_clips::bits_of;
using sprite_clips::list_textures;
using sprite_clips::same_bits;
using sprite_clips::sprite_row;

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

Bounds bounds_of(std::span<const SpriteVertex> vertices) {
  Bounds b;
  for (const auto& v : vertices) b.add(v);
  return b;
}

// Moves a vertex to (x, y), keeping it on its depth plane.
void move_to(SpriteVertex& v, float x, float y, Float2 gradient) {
  v.position[2] += (x - v.position[0]) * gradient[0] + (y - v.position[1]) * gradient[1];
  v.position[0] = x;
  v.position[1] = y;
}

// Scales every vertex about `pivot` by (sx, sy), on the depth plane.
void scale_about(std::span<SpriteVertex> vertices, Float2 pivot, Float2 factor, Float2 gradient) {
  for (auto& v : vertices) {
    move_to(v, (v.position[0] - pivot[0]) * factor[0] + pivot[0],
            (v.position[1] - pivot[1]) * factor[1] + pivot[1], gradient);
  }
}

// The vertices of one run.
std::span<SpriteVertex> run_vertices(SpriteList& list, const SpriteRun& run) {
  return std::span(list.vertices).subspan(run.first_vertex, run.vertex_count);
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
                 const effects::BodyCopy& copy, SpriteList& out) {
  const std::size_t start = out.runs.size();
  sprite.append_layers(composed, scale, gradient, 0, copy.body_only != 0, out);
  const auto vertices = out.vertices_from(start);
  if (copy.outline != 0.0F) {
    const float e = copy.outline * channels.extra_factor;
    if (e != 0.0F) {
      for (const auto& run : out.runs_from(start)) {
        const auto own_vertices = run_vertices(out, run);
        const auto own = bounds_of(own_vertices);
        const float w = own.max[0] - own.min[0];
        const float h = own.max[1] - own.min[1];
        if (!(w > 0.0F && h > 0.0F)) continue;
        scale_about(own_vertices, own.centre(), {(w + 2 * e) / w, (h + 2 * e) / h}, gradient);
      }
    }
  } else {
    float sx = copy.scale[0];
    const float sy = copy.scale[1];
    const auto size = unit.size();
    // A uniform copy scale widens the copy by as many pixels as it grows
    // in height.
    if (sy != 1.0F && std::abs(sx - sy) < 1e-6F) sx = ((sy - 1.0F) * size[1] + size[0]) / size[0];
    if (sx != 1.0F || sy != 1.0F) scale_about(vertices, unit.centre(), {sx, sy}, gradient);
  }
  if (copy.offset[0] != 0.0F || copy.offset[1] != 0.0F) {
    for (auto& v : vertices) {
      move_to(v, v.position[0] + copy.offset[0], v.position[1] + copy.offset[1], gradient);
    }
  }
  sprite::apply_tint_alpha(vertices, copy.color, copy.alpha);
  for (auto& run : out.runs_from(start)) run.additive = copy.additive != 0;
}

// What the body's layout takes beyond the composed clips, as bits: the
// same bits lay the body out the same way.
std::array<std::uint32_t, 20> body_inputs(float scale, Float2 gradient,
                                          const effect::BodyChannels& channels) {
  const auto& j = channels.edge_jitter;
  const auto& l = channels.light;
  const auto tint = channels.tint.value_or(std::array<std::uint8_t, 3>{});
  const std::uint32_t flags = (channels.tint ? 1U : 0U) | (channels.additive ? 2U : 0U) |
                              (static_cast<std::uint32_t>(channels.weapon_light) << 8U);
  return {bits_of(scale),
          bits_of(gradient[0]),
          bits_of(gradient[1]),
          bits_of(j[0]),
          bits_of(j[1]),
          bits_of(j[2]),
          bits_of(j[3]),
          bits_of(l[0]),
          bits_of(l[1]),
          bits_of(l[2]),
          bits_of(channels.yaw),
          bits_of(channels.vertical_factor),
          bits_of(channels.vertical_offset),
          bits_of(channels.angle),
          bits_of(channels.vertical_third),
          bits_of(channels.extra_factor),
          flags,
          tint[0],
          tint[1],
          tint[2]};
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

void apply_tint_alpha(std::span<SpriteVertex> vertices,
                      std::optional<std::array<std::uint8_t, 3>> tint, float alpha) {
  if (!tint && alpha == 1.0F) return;
  for (auto& v : vertices) {
    if (tint) {
      for (int k = 0; k < 3; ++k) v.color[k] = v.color[k] * (*tint)[k] / 255.0F;
    }
    v.color[3] *= alpha;
  }
}

void transform_batch_vertices_with_depth(std::span<SpriteVertex> vertices, Float2 pivot,
                                         float angle, Float2 scale, Float2 gradient) {
  if (angle == 0.0F && scale[0] == 1.0F && scale[1] == 1.0F) return;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (auto& v : vertices) {
    const float l = (v.position[0] - pivot[0]) * scale[0];
    const float m = (v.position[1] - pivot[1]) * scale[1];
    move_to(v, c * l - s * m + pivot[0], s * l + c * m + pivot[1], gradient);
  }
}

void append_actor_batches(const EntitySprite& sprite,
                          const formats::act::SpriteAnimationState& state,
                          std::uint8_t view_direction, std::uint8_t head_direction, Float2 anchor,
                          float depth, float scale, Float2 gradient,
                          const effect::BodyChannels& channels, SpriteComposition& composition,
                          SpriteList& out) {
  const std::uint8_t view = turned_view(view_direction, channels.yaw);
  const Float2 a{anchor[0], anchor[1] - channels.vertical_offset};
  const float s = scale * channels.scale;
  sprite.compose(state, true, view, head_direction, a, depth, composition);
  // A body without ghost copies laid out from these clips with the same
  // inputs is the same body: a unit standing still is laid out once.
  const bool plain = channels.copies.empty();
  auto& laid = composition.body;
  const auto inputs = plain ? body_inputs(s, gradient, channels) : std::array<std::uint32_t, 20>{};
  if (plain && laid.runs.held && laid.inputs == inputs) {
    laid.runs.append_to(out);
    return;
  }
  const std::size_t start = out.runs.size();
  const std::size_t first_vertex = out.vertices.size();
  sprite.append_layers(composition, s, gradient, channels.weapon_light, false, out);
  const std::size_t body_runs = out.runs.size() - start;
  const std::size_t body_vertices = out.vertices.size() - first_vertex;
  Bounds unit = bounds_of(std::span(out.vertices).subspan(first_vertex));
  if (!unit.any) unit.min = unit.max = a;

  bool behind = false;
  for (const auto& copy : channels.copies) {
    if (copy.behind == 0) continue;
    append_copy(sprite, composition, s, gradient, channels, unit, copy, out);
    behind = true;
  }
  // The copies behind the body are drawn before it; its vertices stay where
  // they are.
  if (behind) {
    const auto first = out.runs.begin() + static_cast<std::ptrdiff_t>(start);
    std::rotate(first, first + static_cast<std::ptrdiff_t>(body_runs), out.runs.end());
  }
  const auto base = std::span(out.vertices).subspan(first_vertex, body_vertices);

  const float q = channels.vertical_third;
  if (q != 1.0F && !base.empty()) {
    for (auto& v : base) move_to(v, v.position[0], (v.position[1] - a[1]) * q + a[1], gradient);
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
      for (auto& v : base) {
        move_to(v, now.min[0] + jitter[2] + (v.position[0] - now.min[0]) / w * new_w,
                now.min[1] + jitter[0] + (v.position[1] - now.min[1]) / h * new_h, gradient);
      }
    }
  }
  apply_tint_alpha(base, channels.tint, channels.vertical_factor);
  if (channels.additive) {
    const auto body = out.runs_from(behind ? out.runs.size() - body_runs : start);
    for (auto& run : body.first(body_runs)) run.additive = true;
  }

  for (const auto& copy : channels.copies) {
    if (copy.behind != 0) continue;
    append_copy(sprite, composition, s, gradient, channels, unit, copy, out);
  }

  const auto& light = channels.light;
  if (light[0] != 1.0F || light[1] != 1.0F || light[2] != 1.0F) {
    for (auto& v : std::span(out.vertices).subspan(first_vertex)) {
      for (int k = 0; k < 3; ++k) v.color[k] *= light[k];
    }
  }
  if (plain) {
    laid.inputs = inputs;
    laid.runs.keep(out, start);
  } else {
    laid.runs.held = false;
  }
}

void append_shadow_batches(const formats::act::ActFile& animation, const SpriteTextures& textures,
                           Float2 anchor, float depth, float scale, Float2 gradient,
                           SpriteList& out) {
  const Motion* frame = sprite_clips::frame_at(animation, 0, 0);
  if (frame == nullptr) return;
  for (const auto& layer : frame->layers) {
    const auto clip = build_clip_quad(layer, textures, anchor, depth, {0.0F, 0.0F});
    if (!clip || clip->image >= textures.bind_groups.size()) continue;
    sprite_clips::scale_onto_plane(out.add_clip(*clip, textures), anchor, scale, gradient);
  }
}

}  // namespace sprite

void EntitySprite::append_shadow_batches(Float2 anchor, float depth, float scale, Float2 gradient,
                                         SpriteList& out) const {
  if (!shadow) return;
  sprite::append_shadow_batches(shadow->animation, shadow->textures, anchor, depth, scale, gradient,
                                out);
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
  auto standing = state;
  standing.group = 0;
  return sprite_row(s, standing, view_relative, view_direction);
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
  if (!sprite_clips::compose_clips(*this, row, 0, head_direction, anchor, depth, head))
    return fallback;
  return head.offset(fallback);
}

SpriteMeasure EntitySprite::measure(const formats::act::SpriteAnimationState& state,
                                    bool view_relative, std::uint8_t view_direction,
                                    std::uint8_t head_direction, Float2 anchor, float depth,
                                    float scale, float size_basis,
                                    SpriteComposition& composed) const {
  // The pick box measures the frame drawn: it is composed into `composed`,
  // where drawing the unit finds it.
  compose(state, view_relative, view_direction, head_direction, anchor, depth, composed);
  PickMeasure pick(anchor, scale);
  HeadTopMeasure head(anchor, scale);
  const float fallback = scale * 40.0F;
  if (composed.sprite != this || !composed.has_frame) {
    if (body_animation.actions.empty()) return {pick.rect(size_basis), fallback};
    return {pick.rect(size_basis), compute_head_offset(state, view_relative, view_direction,
                                                       head_direction, anchor, depth, scale)};
  }
  const std::size_t standing = standing_row(*this, state, view_relative, view_direction);
  // The clips unchanged, the same scale, size basis and standing row give
  // the same measure: a unit standing still measures its frame once.
  const auto& kept = composed.measured;
  if (kept && same_bits(kept->scale, scale) && same_bits(kept->size_basis, size_basis) &&
      kept->standing_row == standing) {
    return kept->value;
  }
  const auto keep = [&](SpriteMeasure value) {
    composed.measured = SpriteComposition::Measured{value, scale, size_basis, standing};
    return value;
  };
  // The head offset measures frame 0 of the standing row: the same clips
  // when that is the frame drawn.
  const bool same_frame = state.frame == 0 && composed.row == standing;
  for (std::size_t list = 0; list < composed.clips.lists.size(); ++list) {
    for (const auto& clip : composed.clips.lists[list]) {
      pick(list, clip);
      if (same_frame) head(list, clip);
    }
  }
  if (same_frame) return keep({pick.rect(size_basis), head.offset(fallback)});
  return keep({pick.rect(size_basis), compute_head_offset(state, view_relative, view_direction,
                                                          head_direction, anchor, depth, scale)});
}

}  // namespace kelvanor::renderer
