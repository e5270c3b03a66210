// The per-frame updates: one run of every timed thing of the world, in a
// fixed order (units walk before the camera follows them, hits land before
// animation picks the hurt pose, effects are spawned before the effect
// runtime steps), and the lookups the other parts share.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <string>
#include <variant>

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
  release_graffiti_pictures();
}

void App::continue_player_actions(float dt_s) {
  continue_attack(dt_s);
  update_cast_marks(dt_s);
  continue_pending_skills();
}

namespace {

auto& game_updates_log() {
  static const auto logger = common::logger("kelvanor_client_core::game_updates");
  return logger;
}

// The unit of the creation screen's preview.
constexpr std::uint32_t kPreviewUnit = 0xFFFFFFFF;

}  // namespace

void App::update_creation_preview(float t) {
  if (game.game_state.session.screen != screen::kCharCreate || !account.char_create_window) {
    return;
  }
  const auto& window = *account.char_create_window;
  auto& key = game.creation_preview_key;
  if (!key.built || key.hair_style != window.hair_style || key.hair_color != window.hair_color) {
    PlayerLook look;
    const auto& login = game.game_state.session.login_session;
    look.sex = login ? login->sex : 0;
    look.hair_style = window.hair_style;
    look.hair_colour = window.hair_color;
    look.weapon_type = 255;
    load_player_sprite(kPreviewUnit, look);
    key = CreationPreviewKey{true, window.hair_style, window.hair_color};
    game.sprite_animation_clocks[kPreviewUnit] = formats::act::SpriteAnimationState{};
  }
  // One of the eight directions every half second.
  if (auto clock = game.sprite_animation_clocks.find(kPreviewUnit);
      clock != game.sprite_animation_clocks.end()) {
    clock->second.direction = common::saturating_cast<std::uint32_t>(2.0F * t) & 7U;
  }
}

void App::prune_statuses() { game.game_state.character.prune_expired(elapsed_ms()); }

void App::update_camera_follow(float dt) {
  auto& state = game.game_state;
  const auto& session = state.session;
  if (!view.renderer) return;
  auto& camera = view.renderer->camera();
  if (const auto* player = state.world.entities.player();
      player != nullptr && session.coordinates) {
    const auto at = player->movement.position();
    input::position_camera_at(camera, session.walk_grid ? &*session.walk_grid : nullptr,
                              *session.coordinates, at.x, at.y);
  }
  camera.interpolate(dt);

  // The ground under the eye, so that the eye never sinks below it.
  const float reach = camera.distance * std::cos(camera.pitch);
  const float eye_x = camera.target.x + reach * std::sin(camera.yaw);
  const float eye_z = camera.target.z - reach * std::cos(camera.yaw);
  camera.eye_ground_height.reset();
  if (!session.walk_grid || !session.coordinates) return;
  const auto& map = *session.coordinates;
  const auto& grid = *session.walk_grid;
  const float cell_x =
      eye_x / map.tile_size *
      (static_cast<float>(map.cell_grid_width) / static_cast<float>(map.ground_width));
  const float cell_y =
      eye_z / map.tile_size *
      (static_cast<float>(map.cell_grid_height) / static_cast<float>(map.ground_height));
  // NaN and negative positions fail these tests alike.
  if (!(cell_x >= 0.0F) || !(cell_y >= 0.0F) || !(cell_x < static_cast<float>(grid.width)) ||
      !(cell_y < static_cast<float>(grid.height))) {
    return;
  }
  camera.eye_ground_height = game_updates::ground_height_at(&grid, cell_x, cell_y);
}

void App::update_damage_numbers(float dt) { game.game_state.damage_numbers.update(dt); }

void App::request_producer_names() {
  const auto ids = game.game_state.character.pending_producer_names(elapsed_ms());
  for (const std::uint32_t id : ids) {
    // Nothing is retried.
    send_own_request(network::sender::build_solve_char_name_packet(id, network.packet_version));
  }
}

void App::update_ambient_schedulers(float dt) {
  auto& state = game.game_state;
  state.schedulers.ambient_effects.update(
      dt,
      [this](const game::effects::WorldPoint& point) {
        return game_updates::is_world_point_visible(*this, point);
      },
      world.effect_queue);
  const auto player = state.world.entities.player_id();
  state.schedulers.clouds.update(player.has_value(), player.value_or(0),
                                 screens.config.show_skill_effects, world.effect_queue);
}

void App::trace_queued_effects() {
  const auto& requests = world.effect_queue.requests();
  if (requests.empty() || !profiling::debug::trace_effects()) return;
  const auto now = elapsed_ms();
  for (const auto& request : requests) {
    game_updates_log()->debug("[effect-timing t={}ms] queue drain -> spawn {} (attach={})", now,
                              request.id.as_str(), effects::to_string(request.attach));
  }
}

void App::run_effect_runtime(float dt) {
  const auto position_of = [this](std::uint32_t id) {
    return game_updates::unit_world_position(*this, id);
  };
  game.game_state.schedulers.repeat_sounds.update(
      dt,
      [&position_of](std::uint32_t id) -> std::optional<formats::Vec3> {
        const auto point = position_of(id);
        if (!point) return std::nullopt;
        return formats::Vec3{(*point)[0], (*point)[1], (*point)[2]};
      },
      world.sound_queue);
  assets.effect_holder.drain_queue(world.effect_queue, position_of);
  effects::FrameContext frame;
  frame.dt = dt;
  const auto facing_of = [this](std::uint32_t id) {
    return game_updates::unit_facing_radians(*this, id);
  };
  assets.effect_holder.update(frame, facing_of, position_of);
}

void App::update_camera_shake_and_str_preload() {
  if (!view.renderer) return;
  const auto shake = assets.effect_holder.camera_shake_offset();
  view.renderer->camera().shake_offset = {shake[0], shake[1], shake[2]};
  if (!assets.archive) return;
  // A name that failed once is not read again: a missing file costs one
  // read for the whole run.
  auto& cache = assets.str_effect_cache;
  auto& r = *view.renderer;
  for (const auto& name : assets.effect_holder.live_str_names()) {
    if (cache.get(name) != nullptr || cache.failed(name)) continue;
    (void)cache.load(name, {}, *assets.archive, r.device(), r.texture_cache().layout());
  }
}

void App::take_number_requests() {
  for (auto& [unit, request] : assets.effect_holder.drain_number_requests()) {
    game::damage_number::DamageNumber number;
    number.target = unit;
    number.amount = request.value;
    number.colour = request.colour;
    number.backdrop = request.backdrop;
    number.kind = game::damage_number::kAmount;
    game.game_state.damage_numbers.add(std::move(number));
  }
}

}  // namespace kelvanor::client_core
