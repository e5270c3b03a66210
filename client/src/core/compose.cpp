// Scene composition: the frame's last step turns the render lists, the game
// state and the interface's output into the lists the renderer draws, in
// painter's order, and hands them over in one `FrameInputs`.
#include <kelvanor/client_core/app.hpp>

#include <algorithm>
#include <iterator>

namespace kelvanor::client_core {

namespace {

// The drawn frame's sprite lists go back to the storage the next frame
// composes into.
void keep_storage(ComposedFrame& frame, SceneStorage& storage) {
  storage.silhouettes = std::move(frame.silhouettes);
  storage.silhouette_requests = std::move(frame.silhouette_requests);
  storage.shadows = std::move(frame.shadows);
  storage.actors = std::move(frame.actors);
}

}  // namespace

void append_silhouette(const renderer::EntitySprite& sprite,
                       const renderer::SpriteComposition& composed, float scale,
                       renderer::SpriteList& silhouettes) {
  sprite.append_layers(composed, scale, {0.0F, 0.0F}, 0, false, silhouettes);
}

void complete_silhouettes(ComposedFrame& frame) {
  for (const auto& request : frame.silhouette_requests) {
    append_silhouette(*request.sprite, *request.frame, request.scale, frame.silhouettes);
  }
  frame.silhouette_requests.clear();
}

ComposedFrame App::compose_scene(ComposeInputs inputs) {
  ComposedFrame frame;
  frame.now = inputs.now;
  auto& state = game.game_state;
  // The lists start empty, with the storage the last drawn frame left.
  auto& storage = assets.scene_storage;
  frame.shadows = std::move(storage.shadows);
  frame.actors = std::move(storage.actors);
  frame.silhouettes = std::move(storage.silhouettes);
  frame.silhouette_requests = std::move(storage.silhouette_requests);
  frame.shadows.clear();
  frame.actors.clear();
  frame.silhouettes.clear();
  frame.silhouette_requests.clear();

  // 1. Distances that several drawing steps scale by.
  if (view.renderer) {
    const auto& camera = view.renderer->camera();
    frame.camera_distance = camera.distance;
    frame.distance_factor = std::max(400.0F / camera.goal_distance, 1.0F);
  }

  // 2. Finished ice breaks go.
  const auto frozen = state.assets.status_overlays.find(kFrozenOverlay);
  expire_ice_breaks(state.world.freeze_shatters,
                    frozen != state.assets.status_overlays.end() ? &frozen->second : nullptr,
                    inputs.now);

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

  // 5. Every shadow below every body: the renderer draws the shadows' list
  // before the actors' (`frame_inputs`).

  // 6 and 7: window previews, the roulette and the on-screen digits join
  // the interface parts as their builders fill them.
  draw_window_previews(frame);
  draw_capture_roulette(frame);
  auto& parts = frame.interface;
  parts.overlays = std::move(inputs.overlays);
  draw_damage_numbers(parts.overlays, frame.bind_groups);
  draw_screen_digits(parts.overlays, frame.bind_groups);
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
  out.actor_sprites = {&frame.shadows, &frame.actors};
  out.silhouettes = &frame.silhouettes;
  out.frame_bind_groups = frame.bind_groups;
  return out;
}

void App::compose_and_render(ComposeInputs inputs) {
  const float now = inputs.now;
  const float dt = inputs.dt;
  auto frame = compose_scene(std::move(inputs));
  if (!view.renderer) {
    keep_storage(frame, assets.scene_storage);
    return;
  }
  const auto& state = game.game_state;
  view.renderer->screen_distortion().set_active(state.session.screen == screen::kInGame &&
                                                state.session.screen_ripple &&
                                                screens.config.show_skill_effects);
  // The effect batches point into the sprite cache until they are drawn.
  const auto sprite_lease = assets.effect_sprite_cache.lease_for_frame();
  compose_effects(frame);
  // The cursor batches move out first: `frame_inputs` would copy them.
  auto cursors = std::move(frame.cursor_batches);
  auto record = frame_inputs(frame);
  record.complete_silhouettes = [&frame] { complete_silhouettes(frame); };
  record.interface_sprite_batches = std::move(cursors);
  if (frame.effects) {
    record.extra_draw_records = std::move(frame.effects->particle_records);
    record.overlay_sprite_batches = frame.effects->sprite_batches;
    record.effect_draw_list = &frame.effects->draw_list;
  }
  record.time = now;
  record.delta = dt;
  view.renderer->render(std::move(record));
  keep_storage(frame, assets.scene_storage);
}

}  // namespace kelvanor::client_core
