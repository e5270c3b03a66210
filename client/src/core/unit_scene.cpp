// What a unit, cart or falcon entry of the merged render list adds to the
// frame: who is visible to the local character, shadows, silhouettes, the
// body with its modifiers, and the afterimages a moving unit leaves.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/ailment.hpp>
#include <kelvanor/game/shadow.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace kelvanor::client_core {

namespace {

using game::EntityState;
using renderer::Float2;

constexpr float kShadowScale = 1.2F;
// Cloaking, chase walk and hiding hide what follows the unit.
constexpr std::uint32_t kHidesFollowers = 0x4006;

// The frames a moving unit leaves ghosts of, from its last ghost: every
// frame it skipped up to the current one within one action, else the
// current one, and none while it still shows the ghost's frame.
std::vector<std::uint32_t> afterimage_frames(const renderer::effect::AfterimageSnapshot* last,
                                             const formats::act::SpriteAnimationState& now) {
  if (last != nullptr && last->state.group == now.group) {
    if (last->state.frame == now.frame) return {};
    if (last->state.frame < now.frame) {
      std::vector<std::uint32_t> out;
      for (std::uint32_t f = last->state.frame + 1; f <= now.frame; ++f) out.push_back(f);
      return out;
    }
  }
  return {now.frame};
}

// The unit's silhouette, from its frame composed unturned at its anchor. A
// frame its own composition still holds after the body is laid out waits
// there until the renderer asks for the silhouettes; any other is laid out
// now, as the next unit composes into the same storage.
void add_silhouette(const renderer::EntitySprite& sprite,
                    const formats::act::SpriteAnimationState& animation, const RenderEntry& entry,
                    std::uint8_t head_direction, bool own_composition,
                    renderer::SpriteComposition& composed, ComposedFrame& frame) {
  const bool changed = sprite.compose(animation, true, entry.view_direction, head_direction,
                                      {entry.x, entry.y}, entry.depth, composed);
  if (own_composition && !changed) {
    frame.silhouette_requests.push_back({&sprite, &composed, entry.scale});
    return;
  }
  append_silhouette(sprite, composed, entry.scale, frame.silhouettes);
}

// The unit's shadow, laid out again only when the unit's sprite, place,
// depth, scale or ground changed since the unit's entry kept it.
void add_kept_shadow(const renderer::EntitySprite& sprite, Float2 at, float depth, float scale,
                     Float2 gradient, UnitFrames::Entry& own, renderer::SpriteList& shadows) {
  const std::array<std::uintptr_t, 7> inputs{reinterpret_cast<std::uintptr_t>(&sprite),
                                             bits_of(at[0]),
                                             bits_of(at[1]),
                                             bits_of(depth),
                                             bits_of(scale),
                                             bits_of(gradient[0]),
                                             bits_of(gradient[1])};
  if (own.shadow.held && own.shadow_inputs == inputs) {
    own.shadow.append_to(shadows);
    return;
  }
  const std::size_t first = shadows.runs.size();
  sprite.append_shadow_batches(at, depth, scale, gradient, shadows);
  own.shadow_inputs = inputs;
  own.shadow.keep(shadows, first);
}

}  // namespace

std::array<float, 3> App::actor_light(float x, float y, UnitFrames::Entry* own) const {
  const auto& lightmap = game.game_state.session.lightmap;
  if (!view.renderer || !view.renderer->lightmap_enabled() || !lightmap) return {1.0F, 1.0F, 1.0F};
  if (own == nullptr) return lightmap->intensity_at_pos(x, y);
  const std::array<std::uint32_t, 2> at{bits_of(x), bits_of(y)};
  if (!own->light || own->light_at != at) {
    own->light = lightmap->intensity_at_pos(x, y);
    own->light_at = at;
  }
  return *own->light;
}

void App::draw_unit_entry(const RenderEntry& entry, ComposedFrame& frame) {
  const auto& state = game.game_state;
  const auto* unit = state.world.entities.at(entry.place, entry.id);
  auto& storage = assets.scene_storage;
  // The silhouette and the body share the composition of the unit's frame
  // the render list measured (unless the body is turned or raised), with
  // the sprite and the animation it measured; none is kept from another
  // unit.
  auto* listed = storage.unit_frames.find(entry);
  const renderer::EntitySprite* drawn = listed != nullptr ? listed->sprite.get() : nullptr;
  if (drawn == nullptr) {
    const auto it = state.sprites.unit_sprites.find(entry.id);
    if (it != state.sprites.unit_sprites.end()) drawn = it->second.get();
  }
  if (unit == nullptr || drawn == nullptr) return;
  const auto& sprite = *drawn;

  const auto player = state.world.entities.player_id();
  const bool own = player && *player == entry.id;
  const bool party_member =
      !own &&
      is_party_member(state.world.entities, state.party ? &*state.party : nullptr, entry.id);
  const auto shown = unit_visibility(unit->effect_state, own, party_member,
                                     state.character.has_status(kClairvoyanceStatus));
  if (!shown) return;

  const float fade = unit->alpha().value_or(1.0F);
  const float spawn = unit->spawn_alpha().value_or(1.0F);
  const bool shadow_ok = shown->shadow_allowed && fade >= 1.0F;
  const bool dead = unit->state == EntityState::Dead;
  const bool sitting = unit->state == EntityState::Sitting;
  const std::uint16_t job = unit->class_;
  const Float2 at{entry.x, entry.y};
  auto& composed = listed != nullptr ? listed->frame : storage.unit;
  if (listed == nullptr) composed.sprite = nullptr;

  if (shadow_ok && !dead && (!sitting || job == kHoveringJob)) {
    const float scale = entry.scale * kShadowScale * game::shadow::shadow_size(job);
    if (listed == nullptr) {
      sprite.append_shadow_batches(at, entry.depth, scale, entry.ground_depth_gradient,
                                   frame.shadows);
    } else {
      add_kept_shadow(sprite, at, entry.depth, scale, entry.ground_depth_gradient, *listed,
                      frame.shadows);
    }
  }
  formats::act::SpriteAnimationState animation;
  if (listed != nullptr) {
    animation = listed->animation;
  } else if (const auto clock = game.sprite_animation_clocks.find(entry.id);
             clock != game.sprite_animation_clocks.end()) {
    animation = clock->second;
  }
  // The silhouette after the body, which may compose the frame turned or
  // raised.
  const bool silhouette = shown->normal && shadow_ok && !dead;
  const bool own_composition = listed != nullptr;
  if (shown->shadow_only) {
    if (silhouette) {
      add_silhouette(sprite, animation, entry, unit->head_direction, own_composition, composed,
                     frame);
    }
    return;
  }

  auto& holder = assets.effect_holder;
  auto channels = holder.body_channels_for_entity(entry.id);
  channels.extra_factor = frame.distance_factor;
  channels.scale *= game::sprite_path::baby_body_scale(job);
  const auto ailment = game::ailment::ailment_visual(*unit);
  if (ailment.tint) channels.tint = ailment.tint;
  if (shown->revealed) channels.tint = std::array<std::uint8_t, 3>{0, 0, 0};
  channels.vertical_factor *= shown->alpha * fade * spawn;
  if (job == kHoveringJob) {
    const float angle = static_cast<float>(unit->hover.angle) * std::numbers::pi_v<float> / 180.0F;
    const float lift = 400.0F * (static_cast<float>(unit->hover.height) + 4.0F * std::sin(angle)) /
                       frame.camera_distance;
    channels.vertical_offset += std::max(0.0F, lift);
  }
  const auto position = unit->movement.position();
  channels.light = actor_light(position.x, position.y, listed);

  if (const auto params = holder.afterimage_params_for_entity(entry.id)) {
    if (unit->state == EntityState::Moving) {
      const auto& all = holder.afterimages();
      const auto last = std::find_if(all.rbegin(), all.rend(),
                                     [&](const auto& s) { return s.unit_id == entry.id; });
      for (const auto f : afterimage_frames(last != all.rend() ? &*last : nullptr, animation)) {
        renderer::effect::AfterimageSnapshot snapshot;
        snapshot.state = animation;
        snapshot.state.frame = f;
        snapshot.cell = {position.x, position.y};
        snapshot.screen = at;
        snapshot.unit_id = entry.id;
        snapshot.depth = entry.depth;
        snapshot.scale = entry.scale;
        snapshot.alpha = params->start_alpha;
        snapshot.fade_per_second = params->fade_per_frame * 60.0F;
        snapshot.view_relative = true;
        snapshot.view_direction = entry.view_direction;
        snapshot.head_direction = unit->head_direction;
        snapshot.color = params->color;
        holder.push_afterimage(std::move(snapshot));
      }
    }
    const auto projection = scene_projection();
    // The ghosts' composition holds no sprite alive: a sprite freed since the
    // last frame must not pass for a new one at the same address.
    storage.ghost.sprite = nullptr;
    for (const auto& ghost : holder.afterimages_for_entity(entry.id)) {
      Float2 place = at;
      float depth = entry.depth;
      float scale = entry.scale;
      Float2 upright = entry.upright_depth_gradient;
      if (projection) {
        if (const auto p = renderer::sprite_projection::project_entity_screen(
                ghost.cell[0], ghost.cell[1], projection->gat, projection->coords,
                projection->camera, projection->width, projection->height)) {
          place = p->screen;
          depth = p->depth;
          scale = p->scale;
          upright = p->depth_gradient;
        }
      }
      const std::size_t first = frame.actors.runs.size();
      sprite.compose(ghost.state, ghost.view_relative, ghost.view_direction, ghost.head_direction,
                     place, depth, storage.ghost);
      sprite.append_layers(storage.ghost, scale, upright, 0, false, frame.actors);
      for (auto& run : frame.actors.runs_from(first)) run.additive = true;
      for (auto& v : frame.actors.vertices_from(first)) {
        for (std::size_t k = 0; k < 3; ++k)
          v.color[k] *= static_cast<float>(ghost.color[k]) / 255.0F;
        v.color[3] *= ghost.alpha;
      }
    }
  }
  // The body after its ghosts. A dead unit lies on the ground.
  const Float2 gradient = dead ? entry.ground_depth_gradient : entry.upright_depth_gradient;
  renderer::sprite::append_actor_batches(sprite, animation, entry.view_direction,
                                         unit->head_direction, at, entry.depth, entry.scale,
                                         gradient, channels, composed, frame.actors);
  if (silhouette) {
    add_silhouette(sprite, animation, entry, unit->head_direction, own_composition, composed,
                   frame);
  }
  draw_attached_sprites(entry, *unit, frame);
}

void App::draw_attached_entry(const RenderEntry& entry, ComposedFrame& frame) {
  const auto& state = game.game_state;
  const auto* owner = state.world.entities.get(entry.id);
  if (owner == nullptr || (owner->effect_state & kHidesFollowers) != 0) return;
  const renderer::EntitySprite* sprite = nullptr;
  const formats::act::SpriteAnimationState* animation = nullptr;
  std::uint8_t direction = 0;
  if (entry.kind == kEntryCart) {
    const auto it = state.sprites.carts.find(entry.id);
    if (it == state.sprites.carts.end() || !it->second) return;
    sprite = it->second->sprite.get();
    animation = &it->second->animation;
    direction = owner->body_direction;
  } else {
    const auto it = state.sprites.falcons.find(entry.id);
    if (it == state.sprites.falcons.end() || !it->second) return;
    sprite = it->second->sprite.get();
    animation = &it->second->animation;
    direction = it->second->motion.direction;
  }
  if (sprite == nullptr) return;

  const float fade = owner->alpha().value_or(1.0F);
  auto channels = assets.effect_holder.body_channels_for_entity(entry.id);
  channels.extra_factor = frame.distance_factor;
  channels.vertical_factor *= fade;
  const auto position = owner->movement.position();
  channels.light = actor_light(position.x, position.y);
  const Float2 at{entry.x, entry.y};
  auto& storage = assets.scene_storage;
  auto& composed = storage.unit;
  composed.sprite = nullptr;
  if (fade >= 1.0F) {
    sprite->compose(*animation, true, entry.view_direction, direction, at, entry.depth, composed);
    append_silhouette(*sprite, composed, entry.scale, frame.silhouettes);
  }
  renderer::sprite::append_actor_batches(*sprite, *animation, entry.view_direction, direction, at,
                                         entry.depth, entry.scale, entry.upright_depth_gradient,
                                         channels, composed, frame.actors);
}

}  // namespace kelvanor::client_core
