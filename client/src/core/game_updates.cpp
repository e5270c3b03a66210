// The per-frame updates: one run of every timed thing of the world, in a
// fixed order (units walk before the camera follows them, hits land before
// animation picks the hurt pose, effects are spawned before the effect
// runtime steps), and the lookups the other parts share.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>

#include <cmath>

namespace kelvanor::client_core {

namespace game_updates {

namespace {
constexpr float kDegreesToRadians = 0.017453292F;
constexpr float kVisibilityMargin = 0.25F;
}  // namespace

std::optional<float> unit_facing_radians(const App& app, std::uint32_t unit_id) {
  const auto* unit = app.game.game_state.world.entities.get(unit_id);
  if (unit == nullptr) return std::nullopt;
  return unit->facing_angle * kDegreesToRadians;
}

std::optional<WorldPoint> unit_world_position(const App& app, std::uint32_t unit_id) {
  const auto& session = app.game.game_state.session;
  if (!session.walk_grid || !session.coordinates) return std::nullopt;
  const auto* unit = app.game.game_state.world.entities.get(unit_id);
  if (unit == nullptr) return std::nullopt;
  const auto cell = unit->movement.position();
  const float x = cell.x + 0.5F;
  const float y = cell.y + 0.5F;
  const auto world = session.coordinates->cell_to_world(x, y);
  return WorldPoint{world.x, ground_height_at(&*session.walk_grid, x, y), world.z};
}

bool is_world_point_visible(const App& app, const WorldPoint& point) {
  if (!app.view.renderer) return false;
  return app.view.renderer->camera().is_world_pos_visible(point[0], point[1], point[2],
                                                          kVisibilityMargin);
}

float ground_height_at(const formats::gat::GatFile* walk_grid, float x, float y) {
  // Negative positions are outside: unlike the grid's own lookup, nothing
  // is extrapolated from cell 0.
  if (walk_grid == nullptr || !(x >= 0.0F) || !(y >= 0.0F)) return 0.0F;
  const float cx = std::trunc(x);
  const float cy = std::trunc(y);
  if (cx >= static_cast<float>(walk_grid->width) || cy >= static_cast<float>(walk_grid->height)) {
    return 0.0F;
  }
  const auto index = static_cast<std::size_t>(cx) +
                     static_cast<std::size_t>(cy) * static_cast<std::size_t>(walk_grid->width);
  if (index >= walk_grid->cells.size()) return 0.0F;
  const auto& h = walk_grid->cells[index].heights;
  const float fx = x - cx;
  const float fy = y - cy;
  return (1.0F - fy) * ((1.0F - fx) * h[0] + fx * h[1]) + fy * ((1.0F - fx) * h[2] + fx * h[3]);
}

}  // namespace game_updates

void App::run_game_updates(float dt, float t) {
  update_creation_preview(t);
  prune_statuses();
  update_unit_movement(dt, t);
  update_camera_follow(dt);
  repeat_held_click(dt);
  tick_unit_states(dt);
  update_queued_move();
  drive_companion_ai(dt);
  update_damage_numbers(dt);
  process_scheduled_hits();
  fire_caster_replays();
  update_floor_item_drops(t);
  request_producer_names();
  update_arrows(dt);
  continue_pickup();
  continue_player_actions(dt);
  take_model_arrivals();
  retry_missing_sprites();
  animate_units(dt);
  animate_gr2_instances(dt, t);
  update_footprints(dt);
  update_hover_bobbing(dt);
  animate_carts_and_falcons(dt);
  update_pet_roulette(dt);
  update_fades(dt);
  update_bubbles_and_digit_clock(dt);
  update_map_light(dt);
  update_ambient_schedulers(dt);
  trace_queued_effects();
  run_effect_runtime(dt);
  update_camera_shake_and_str_preload();
  take_number_requests();
  update_trap_models();
}

void App::continue_player_actions(float dt) {
  continue_attack(dt);
  update_cast_marks(dt);
  continue_pending_skills();
}

void App::update_creation_preview(float /*t*/) {}
void App::prune_statuses() {}
void App::update_unit_movement(float /*dt*/, float /*t*/) {}
void App::update_camera_follow(float /*dt*/) {}
void App::tick_unit_states(float /*dt*/) {}
void App::update_damage_numbers(float /*dt*/) {}
void App::process_scheduled_hits() {}
void App::fire_caster_replays() {}
void App::request_producer_names() {}
void App::update_ambient_schedulers(float /*dt*/) {}
void App::trace_queued_effects() {}
void App::run_effect_runtime(float /*dt*/) {}
void App::update_camera_shake_and_str_preload() {}
void App::take_number_requests() {}

}  // namespace kelvanor::client_core
