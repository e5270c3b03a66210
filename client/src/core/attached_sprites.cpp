// The small sprites drawn with a unit (its emotion, quest marker, ailment
// overlays and breaking ice) and the items lying on the ground, each a frame
// of an ACT animation whose layers become screen quads.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/ailment.hpp>
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include "core/unit_codes.hpp"

#include <algorithm>

namespace kelvanor::client_core {

namespace {

using renderer::Float2;

constexpr float kMarkerFallbackMs = 150.0F;
using unit_codes::kOverlayFallbackMs;
constexpr float kItemFallbackMs = 150.0F;
using unit_codes::kBreakAction;
constexpr float kItemShadowScale = 0.48F;

// The layers of one frame as quads at `anchor`, scaled about it when a
// scale is given. A quad showing an image the sprite has no texture for is
// dropped: nothing else stops the GPU from reading past the textures.
void append_frame(const renderer::SpriteTextures& textures, const formats::act::ActFile& act,
                  std::size_t action, std::uint64_t frame, Float2 anchor, float depth,
                  std::optional<float> scale, renderer::SpriteList& out) {
  if (action >= act.actions.size()) return;
  const auto& frames = act.actions[action].frames;
  if (frame >= frames.size()) return;
  for (const auto& layer : frames[frame].layers) {
    const auto clip =
        scale ? renderer::sprite::build_clip_quad_scaled(layer, textures, anchor, depth,
                                                         {0.0F, 0.0F}, *scale)
              : renderer::sprite::build_clip_quad(layer, textures, anchor, depth, {0.0F, 0.0F});
    if (!clip || clip->image >= textures.bind_groups.size()) continue;
    out.add_clip(*clip, textures);
  }
}

// The frame of an animation looping on the clock since `start`; none for
// an action without frames.
std::optional<std::uint64_t> looping_frame(const formats::act::ActFile& act, std::size_t action,
                                           float fallback_ms, float seconds) {
  if (action >= act.actions.size() || act.actions[action].frames.empty()) return std::nullopt;
  const float frame_ms = act_frame_ms(act, action, fallback_ms);
  return elapsed_frames(seconds * 1000.0F, frame_ms) % act.actions[action].frames.size();
}

// How far below its anchor the lowest layer of a frame reaches, in sprite
// pixels (0 at least).
float frame_bottom(const formats::act::Motion& motion, const renderer::SpriteTextures& textures) {
  float bottom = 0.0F;
  for (const auto& layer : motion.layers) {
    if (layer.sprite_index < 0) continue;
    const auto index = static_cast<std::uint64_t>(layer.sprite_index);
    const std::uint64_t image = layer.sprite_type == 0 ? index : textures.indexed_count + index;
    if (image >= textures.sizes.size()) continue;
    const float height = layer.width && layer.height && *layer.height != 0
                             ? static_cast<float>(*layer.height)
                             : static_cast<float>(textures.sizes[image][1]);
    bottom = std::max(bottom, static_cast<float>(layer.y) + height * layer.scale_y * 0.5F);
  }
  return bottom;
}

}  // namespace

void App::draw_attached_sprites(const RenderEntry& entry, const game::Entity& unit,
                                ComposedFrame& frame) const {
  const auto& state = game.game_state;
  const auto& assets = state.assets;
  const float now = frame.now;
  const Float2 overhead{entry.x, entry.y - entry.head_offset - 6.0F * entry.scale};
  const Float2 feet{entry.x, entry.y};

  // Emotions and quest markers keep their drawn size at any distance.
  if (assets.emotion) {
    const auto& sprite = *assets.emotion;
    if (unit.emotion) {
      if (const auto timing = game::emotion::emote_timing(sprite.act, unit.emotion->emotion_id)) {
        const auto frame_index = std::min<std::uint64_t>(
            elapsed_frames(unit.emotion->elapsed * 1000.0F, timing->frame_ms),
            timing->frame_count - 1);
        append_frame(sprite.textures, sprite.act, timing->action, frame_index, overhead,
                     entry.depth, std::nullopt, frame.actors);
      }
    }
    if (const auto marker = state.sprites.quest_markers.find(entry.id);
        marker != state.sprites.quest_markers.end()) {
      // Every marker runs on the one clock, so all markers of a type move
      // together.
      const std::size_t action = game::quest::marker_sprite_action(marker->second.type);
      if (const auto f = looping_frame(sprite.act, action, kMarkerFallbackMs, now)) {
        append_frame(sprite.textures, sprite.act, action, *f, overhead, entry.depth, std::nullopt,
                     frame.actors);
      }
    }
  }

  for (const auto kind : game::ailment::ailment_overlays(
           unit.body_state, static_cast<std::uint8_t>(unit.health_state & 0xFFU))) {
    const auto it = assets.status_overlays.find(static_cast<std::uint8_t>(kind));
    if (it == assets.status_overlays.end()) continue;
    const auto& sprite = it->second;
    if (const auto f = looping_frame(sprite.act, 0, kOverlayFallbackMs, now)) {
      const bool at_feet = static_cast<std::uint8_t>(kind) == kFrozenOverlay;
      append_frame(sprite.textures, sprite.act, 0, *f, at_feet ? feet : overhead, entry.depth,
                   entry.scale, frame.actors);
    }
  }

  const auto frozen = assets.status_overlays.find(kFrozenOverlay);
  if (frozen == assets.status_overlays.end()) return;
  const auto& ice = frozen->second;
  if (ice.act.actions.size() <= kBreakAction || ice.act.actions[kBreakAction].frames.empty()) {
    return;
  }
  const float frame_ms = act_frame_ms(ice.act, kBreakAction, kOverlayFallbackMs);
  for (const auto& shatter : state.world.freeze_shatters) {
    if (shatter.unit_id != entry.id) continue;
    const float start = shatter.start.value_or(now);
    const auto f = elapsed_frames((now - start) * 1000.0F, frame_ms);
    append_frame(ice.textures, ice.act, kBreakAction, f, feet, entry.depth, entry.scale,
                 frame.actors);
  }
}

void App::draw_floor_item_entry(const RenderEntry& entry, ComposedFrame& frame) const {
  const auto& state = game.game_state;
  const auto item_it = state.world.floor_items.find(entry.id);
  const auto sprite_it = state.assets.floor_item_sprites.find(entry.id);
  if (item_it == state.world.floor_items.end() ||
      sprite_it == state.assets.floor_item_sprites.end() || !sprite_it->second) {
    return;
  }
  const auto& item = item_it->second;
  const auto& act = sprite_it->second->body_animation;
  const auto& textures = sprite_it->second->body_textures;
  const float now = frame.now;
  const bool blink = item.blink_active(now);
  const auto light = actor_light(static_cast<float>(item.x), static_cast<float>(item.y));
  const formats::act::Motion* motion = nullptr;
  if (const auto f = looping_frame(act, 0, kItemFallbackMs, now - item.drop_time)) {
    motion = &act.actions[0].frames[*f];
  }

  if (const auto& shadow = state.assets.shadow) {
    // A falling item's shadow stays on the ground under it.
    Float2 at{entry.x, entry.y};
    float depth = entry.depth;
    float scale = entry.scale;
    if (item.falling != 0) {
      if (const auto view = scene_projection()) {
        const float cx = static_cast<float>(item.x) + static_cast<float>(item.sub_x) * 0.0625F;
        const float cy = static_cast<float>(item.y) + static_cast<float>(item.sub_y) * 0.0625F;
        const auto ground =
            renderer::sprite_projection::cell_world_pos(cx, cy, view->gat, view->coords);
        if (const auto p = renderer::sprite_projection::project_world_screen(
                ground, view->coords, view->camera, view->width, view->height)) {
          at = p->screen;
          depth = p->depth;
          scale = p->scale;
        }
      }
    }
    const float bottom = motion != nullptr ? frame_bottom(*motion, textures) : 0.0F;
    renderer::sprite::append_shadow_batches(
        shadow->act, shadow->textures, {at[0], at[1] + bottom * entry.scale}, depth,
        scale * kItemShadowScale, entry.ground_depth_gradient, frame.shadows);
  }

  if (motion == nullptr) return;
  const Float2 at{entry.x, entry.y};
  const auto& gradient = entry.upright_depth_gradient;
  for (const auto& layer : motion->layers) {
    const auto clip =
        renderer::sprite::build_clip_quad(layer, textures, at, entry.depth, {0.0F, 0.0F});
    if (!clip || clip->image >= textures.bind_groups.size()) continue;
    for (auto& v : frame.actors.add_clip(*clip, textures)) {
      const float dx = (v.position[0] - at[0]) * entry.scale;
      const float dy = (v.position[1] - at[1]) * entry.scale;
      v.position[0] = at[0] + dx;
      v.position[1] = at[1] + dy;
      v.position[2] += dx * gradient[0] + dy * gradient[1];
      if (blink) {
        v.color[0] = 1.0F;
        v.color[1] = 0.0F;
        v.color[2] = 0.0F;
        v.color[3] = 1.0F;
      } else {
        for (std::size_t k = 0; k < 3; ++k) v.color[k] *= light[k];
      }
    }
  }
}

}  // namespace kelvanor::client_core
