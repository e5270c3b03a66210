// Scene composition: the frame's last step turns the render lists, the game
// state and the interface's output into the lists the renderer draws, in
// painter's order, and hands them over in one `FrameInputs`.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/shadow.hpp>

#include <algorithm>
#include <iterator>

namespace kelvanor::client_core {

namespace {

// Drops every ice break: the overlay sprite that would play it is not loaded.
void expire_ice_breaks(std::vector<FreezeShatter>& shatters) { shatters.clear(); }

}  // namespace

ComposedFrame App::compose_scene(ComposeInputs inputs) {
  ComposedFrame frame;
  auto& state = game.game_state;

  // 1. Distances that several drawing steps scale by.
  if (view.renderer) {
    const auto& camera = view.renderer->camera();
    frame.camera_distance = camera.distance;
    frame.distance_factor = std::max(400.0F / camera.goal_distance, 1.0F);
  }

  // 2. Finished ice breaks go.
  expire_ice_breaks(state.world.freeze_shatters);

  // 3. One painter's order over the three lists; the input order (units,
  // floor items, carts and falcons) breaks depth ties.
  const auto merged =
      merge_render_lists(inputs.units, inputs.floor_items, inputs.carts_and_falcons);

  // 4. What each entry draws, by kind.
  for (const auto* entry : merged) {
    switch (entry->kind) {
      case kEntryUnit:
        draw_unit_entry(*entry, frame);
        break;
      case kEntryFloorItem:
        draw_floor_item_entry(*entry, frame);
        break;
      case kEntryCart:
      case kEntryFalcon:
        draw_attached_entry(*entry, frame);
        break;
      default:
        break;
    }
  }

  // 5. Every shadow below every body.
  frame.world_batches = std::move(frame.shadows);
  std::move(frame.actors.begin(), frame.actors.end(), std::back_inserter(frame.world_batches));
  frame.actors.clear();

  // 6 and 7: window previews, the roulette and the on-screen digits join
  // the interface parts as their builders fill them.
  auto& parts = frame.interface;
  parts.overlays = std::move(inputs.overlays);
  parts.window_calls = std::move(inputs.window_calls);
  parts.target_name_box = std::move(inputs.target_name_box);
  parts.account_previews_placed = state.session.screen == screen::kCharSelect;

  // 8. Cursor clips, drawn last in interface space.
  const auto& cursor = state.assets.cursor;
  frame.cursor_batches =
      cursor_clip_batches(std::move(inputs.target_clips), std::move(inputs.mouse_clips),
                          cursor ? &cursor->textures : nullptr);

  // 9. The merged interface list.
  frame.interface_calls = merge_interface_calls(std::move(parts));
  frame.interface = {};
  frame.top_calls = std::move(inputs.top_calls);
  return frame;
}

renderer::FrameInputs App::frame_inputs(const ComposedFrame& frame) const {
  renderer::FrameInputs out;
  out.interface_sprite_batches = frame.cursor_batches;
  out.interface_calls = frame.interface_calls;
  out.top_interface_calls = frame.top_calls;
  out.actor_sprite_batches = frame.world_batches;
  out.silhouettes = frame.silhouettes;
  out.frame_bind_groups = frame.bind_groups;
  return out;
}

void App::compose_and_render(ComposeInputs inputs) {
  const float now = inputs.now;
  const float dt = inputs.dt;
  auto frame = compose_scene(std::move(inputs));
  if (!view.renderer) return;
  const auto& state = game.game_state;
  view.renderer->screen_distortion().set_active(state.session.screen == screen::kInGame &&
                                                state.session.screen_ripple &&
                                                screens.config.show_skill_effects);
  auto record = frame_inputs(frame);
  record.interface_sprite_batches = std::move(frame.cursor_batches);
  record.time = now;
  record.delta = dt;
  view.renderer->render(std::move(record));
}

void App::draw_unit_entry(const RenderEntry& entry, ComposedFrame& frame) const {
  const auto& state = game.game_state;
  const auto* unit = state.world.entities.get(entry.id);
  const auto it = state.sprites.unit_sprites.find(entry.id);
  if (unit == nullptr || it == state.sprites.unit_sprites.end() || !it->second) return;
  const auto& sprite = *it->second;
  auto shadows = sprite.build_shadow_batches({entry.x, entry.y}, entry.depth,
                                             game::shadow::shadow_size(unit->class_),
                                             entry.ground_depth_gradient);
  std::move(shadows.begin(), shadows.end(), std::back_inserter(frame.shadows));
  const formats::act::SpriteAnimationState animation;
  auto body = sprite.build_batches(animation, true, entry.view_direction, unit->head_direction,
                                   {entry.x, entry.y}, entry.depth, entry.scale,
                                   entry.upright_depth_gradient);
  std::move(body.begin(), body.end(), std::back_inserter(frame.actors));
}

void App::draw_floor_item_entry(const RenderEntry& /*entry*/, ComposedFrame& /*frame*/) const {}

void App::draw_attached_entry(const RenderEntry& entry, ComposedFrame& frame) const {
  const auto& sprites = game.game_state.sprites;
  const renderer::EntitySprite* sprite = nullptr;
  const formats::act::SpriteAnimationState* animation = nullptr;
  if (entry.kind == kEntryCart) {
    if (const auto it = sprites.carts.find(entry.id); it != sprites.carts.end()) {
      sprite = it->second ? it->second->sprite.get() : nullptr;
      animation = it->second ? &it->second->animation : nullptr;
    }
  } else if (const auto it = sprites.falcons.find(entry.id); it != sprites.falcons.end()) {
    sprite = it->second ? it->second->sprite.get() : nullptr;
    animation = it->second ? &it->second->animation : nullptr;
  }
  if (sprite == nullptr) return;
  auto batches =
      sprite->build_batches(*animation, true, entry.view_direction, 0, {entry.x, entry.y},
                            entry.depth, entry.scale, entry.upright_depth_gradient);
  std::move(batches.begin(), batches.end(), std::back_inserter(frame.actors));
}

}  // namespace kelvanor::client_core
