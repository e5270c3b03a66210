// The client's frame: one whole run of the game per redraw request, in a
// fixed order (network events, the screen's interface, the player's
// intents, timing, updates, sound, picking, render lists, hovering,
// overlays, composition).
#include "events/connection_switch.hpp"
#include "events/intents.hpp"
#include "events/waits.hpp"

#include <kelvanor/audio/panning.hpp>
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/sound_loaders.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/game/sound/ambient.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <variant>

namespace kelvanor::client_core {

namespace {

constexpr ui_core::Color kDebugShadow{0.0F, 0.0F, 0.0F, 0.9F};
constexpr ui_core::Color kDebugText{1.0F, 0.9F, 0.25F, 1.0F};
// The latency compensation of a synchronised server clock.
constexpr std::uint32_t kLatencyCompensationMs = 72;

// Seconds from `from` to `to`, never negative.
float seconds_between(Clock::time_point from, Clock::time_point to) {
  if (to <= from) return 0.0F;
  return std::chrono::duration<float>(to - from).count();
}

// Ends the interface frame into the screen's record.
void take_frame_output(ui_core::UiFrame&& frame, ScreenUi& out) {
  auto finished = std::move(frame).finish();
  out.draw_calls = std::move(finished.draw_calls);
  out.top_calls = std::move(finished.overlay_calls);
  out.pointer_over_ui = finished.pointer_used;
  out.pointer_taken = finished.pointer_on_control;
  out.pointer_rects = std::move(finished.pointer_rects);
}

}  // namespace

FrameStep advance_frame_clock(Clock::time_point& last_frame, Clock::time_point now, float& fps) {
  const float raw = seconds_between(last_frame, now);
  last_frame = now;
  if (raw > 0.0F) {
    const float instant = 1.0F / raw;
    fps = fps == 0.0F ? instant : 0.1F * instant + 0.9F * fps;
  }
  return {raw, std::min(raw, kMaxFrameStep)};
}

std::vector<std::string> debug_lines(bool fps_overlay, float fps, bool ping_overlay,
                                     const PingReading& ping, std::uint32_t local_ms_now) {
  std::vector<std::string> lines;
  if (fps_overlay) lines.push_back(fmt::format("fps: {:.0f}", fps));
  if (ping_overlay) {
    std::uint32_t estimate = local_ms_now;
    if (ping.known) {
      estimate = local_ms_now - ping.local_ms_at_sync + ping.server_tick;
      if (ping.compensate) estimate -= kLatencyCompensationMs;
    }
    const auto offset =
        static_cast<std::int64_t>(estimate) - static_cast<std::int64_t>(local_ms_now);
    lines.push_back(fmt::format("net sync: {}", ping.known ? "yes" : "no"));
    lines.push_back(fmt::format("rtt: {} ms (avg {:.0f})", ping.last_rtt_ms, ping.avg_rtt_ms));
    lines.push_back(fmt::format("server tick est: {}", estimate));
    lines.push_back(fmt::format("offset: {} ms", offset));
  }
  return lines;
}

DebugLinePlace debug_line_place(std::size_t index, float width, float logical_screen_width) {
  const float right = std::max(logical_screen_width - 130.0F - 10.0F, 0.0F);
  return {right - width, 16.0F * static_cast<float>(index) + 10.0F};
}

void App::run_frame(EventLoop& loop) {
  view.redraw_requested = false;
  const float t = now_s();
  // What failed to load may be tried once more this frame, for all who
  // need it.
  game.game_state.sprites.failed_files.next_frame();
  if (view.renderer) view.renderer->texture_cache().next_frame();

  handle_game_events(loop);
  // A server silent past the deadline is given up before the screen is
  // built, so the notice shows this frame.
  events::waits::give_up_when_overdue(*this);
  if (screens.ui_context) screens.ui_context->now_ms = now_ms();

  auto ui = build_screen_ui(t);
  input.pointer_over_ui = ui.pointer_over_ui;
  input.interface_rects = std::move(ui.pointer_rects);
  hover.press_taken = ui.pointer_taken;

  apply_wheel();
  store_edited_key_bindings();

  auto intents = std::exchange(screens.pending_ui_events, {});
  for (auto& intent : ui.intents) intents.push_back(std::move(intent));
  handle_ui_events(std::move(intents), loop);
  if (game.game_state.session.quit) loop.exit();

  const auto step = advance_frame_clock(time.last_frame, time.now(), time.fps);
  run_game_updates(step.dt, t);
  queue_effect_sounds();
  drain_sound_queue(step.dt);
  const auto hovered_cell = update_cell_selector();

  const auto units = compute_render_list();
  const auto floor_items = compute_floor_item_render_list(t);
  const auto carts_and_falcons = compute_cart_falcon_render_list();
  const auto pickable = picking_entries(units);

  auto cursors = update_hover(hovered_cell, units, pickable, floor_items, step.dt);
  auto overlays = build_overlays(units, floor_items);
  auto skill_target = build_skill_target_list(units);

  ComposeInputs compose;
  compose.units = units;
  compose.floor_items = floor_items;
  compose.carts_and_falcons = carts_and_falcons;
  compose.now = t;
  compose.dt = step.dt;
  compose.mouse_clips = std::move(cursors.mouse);
  compose.target_clips = std::move(cursors.target);
  compose.overlays = std::move(overlays);
  compose.target_name_box = std::move(skill_target);
  compose.window_calls = std::move(ui.draw_calls);
  compose.top_calls = std::move(ui.top_calls);
  compose_and_render(std::move(compose));
  if (screens.ui_context) screens.ui_context->end_frame();
}

ScreenUi App::build_screen_ui(float t) {
  ScreenUi out;
  const auto screen_id = game.game_state.session.screen;
  if (screen_id == screen::kInGame) {
    if (!screens.ui_context || !view.renderer) return out;
    ui_core::UiFrame frame(*screens.ui_context, view.renderer->font_atlas(), screens.ui_state, t,
                           false, std::nullopt, screens.saved_window_positions);
    build_in_game_ui(frame, out.intents);
    take_frame_output(std::move(frame), out);
    return out;
  }
  if (!screens.ui_context || !view.renderer) return out;
  bool textures_loaded = false;
  std::optional<ui_core::WidgetId> forced_focus;
  if (screen_id == screen::kLogin) {
    textures_loaded = screens.login_window.has_grf_textures;
    // The typed keys always reach one of the two fields.
    forced_focus = screens.login_window.focus_index;
  } else if (screen_id == screen::kLoginServerList && screens.login_server_list_window) {
    textures_loaded = screens.login_server_list_window->has_grf_textures;
  } else if (screen_id == screen::kCharServerList && account.char_server_list_window) {
    textures_loaded = account.char_server_list_window->has_grf_textures;
  } else if (screen_id == screen::kCharSelect && account.char_select_window) {
    textures_loaded = account.char_select_window->has_textures;
  } else if (screen_id == screen::kCharCreate && account.char_create_window) {
    textures_loaded = account.char_create_window->has_textures;
  }
  ui_core::UiFrame frame(*screens.ui_context, view.renderer->font_atlas(), screens.ui_state, t,
                         textures_loaded, forced_focus, screens.saved_window_positions);
  draw_account_background(frame, screens.login_background);
  // With the dialog open the screen's window leaves the Enter and Escape
  // keys alone: they answer the dialog, as its OK would, and nothing is
  // sent for them.
  if (screens.screen_dialog.state) frame.keyboard_claimed = true;
  auto intents = build_account_window(frame, screen_id);
  for (auto& intent : intents) out.intents.push_back(std::move(intent));
  if (frame.ctx.escape_pressed && screens.screen_dialog.escape()) frame.ctx.escape_pressed = false;
  screens.screen_dialog.build(frame);
  take_frame_output(std::move(frame), out);
  return out;
}

void App::draw_account_background(ui_core::UiFrame& frame, const std::optional<std::string>& path) {
  ui_component::account::draw_background(frame, path);
}

std::vector<GameEvent> App::build_account_window(ui_core::UiFrame& frame, std::uint8_t screen_id) {
  switch (screen_id) {
    case screen::kLoginServerList:
      if (screens.login_server_list_window) return screens.login_server_list_window->build(frame);
      break;
    case screen::kLogin:
      return screens.login_window.build(frame);
    case screen::kCharServerList:
      if (account.char_server_list_window) return account.char_server_list_window->build(frame);
      break;
    case screen::kCharSelect:
      if (account.char_select_window) return account.char_select_window->build(frame);
      break;
    case screen::kCharCreate:
      if (account.char_create_window) return account.char_create_window->build(frame);
      break;
    default:
      break;
  }
  return {};
}

void App::build_in_game_ui(ui_core::UiFrame& frame, std::vector<GameEvent>& intents) {
  auto& cache = view.renderer->texture_cache();
  const ui_core::TextureSizeLookup texture_size = [&cache](const std::string& path) {
    return cache.texture_size(path);
  };
  auto built = ui::in_game::build_in_game_ui(game.game_state, event_handling, world.windows, frame,
                                             texture_size);
  std::ranges::move(built, std::back_inserter(intents));
  draw_debug_lines(frame);
}

void App::draw_debug_lines(ui_core::UiFrame& frame) {
  const auto& session = game.game_state.session;
  const auto& state = game.game_state;
  const auto& clock = session.server_clock;
  const PingReading ping{
      clock.synced,     clock.latency_coupled,   clock.server_base,
      clock.local_base, session.last_round_trip, static_cast<float>(session.average_round_trip)};
  const auto lines = debug_lines(state.show_fps, time.fps, state.show_ping, ping, now_ms());
  const float screen_width = frame.ctx.screen_size.x;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto place = debug_line_place(i, frame.font.measure_text(lines[i]), screen_width);
    frame.text(place.x + 1.0F, place.y + 1.0F, lines[i], kDebugShadow);
    frame.text(place.x, place.y, lines[i], kDebugText);
  }
}

void App::apply_wheel() {
  if (game.game_state.session.screen != screen::kInGame || !screens.ui_context) return;
  const float delta = std::exchange(screens.ui_context->wheel, 0.0F);
  // A NaN is not 0 either: the camera decides what it does with it.
  if (delta == 0.0F || !view.renderer) return;
  view.renderer->camera().apply_wheel(delta, camera_control());
}

void App::store_edited_key_bindings() {
  // "ok" in the key configuration window hands its copies over once; the
  // key handling reads the settings' maps, so they take effect at once. A
  // failed save is logged by the settings code.
  auto edited = world.windows.hotkey_config.take_dirty_bindings();
  if (!edited) return;
  auto& config = screens.config;
  config.keybindings = std::move(edited->first);
  config.emotion_keys = std::move(edited->second);
  config.save(screens.config_path);
}

void App::handle_ui_events(std::vector<GameEvent> intents, EventLoop& loop) {
  events::intents::handle_intents(*this, loop, std::move(intents), events::intents::intent_table());
  // A switch an intent asked for reaches the network this frame.
  events::waits::send_switch(*this);
}

void App::queue_effect_sounds() {
  for (auto& sound : assets.effect_holder.take_pending_sounds()) {
    // The tables store waves with a backslash separator; the sound folder
    // is resolved with forward slashes.
    std::replace(sound.wave.begin(), sound.wave.end(), '\\', '/');
    const float depth = effects::sfx_depth(sound.placement);
    if (std::holds_alternative<effects::sfx_placement::Interface>(sound.placement)) {
      world.sound_queue.ui_at_depth(std::move(sound.wave), depth);
    } else {
      world.sound_queue.world_at_depth(
          std::move(sound.wave), {sound.position[0], sound.position[1], sound.position[2]}, depth);
    }
  }
}

void App::drain_sound_queue(float dt) {
  // The listener stands where the local player does, on the ground of a
  // loaded map; without one, world sounds play unpanned at their source.
  std::optional<formats::Vec3> listener;
  const auto& state = game.game_state;
  if (state.session.map_loaded) {
    if (const auto player = state.world.entities.player_id()) {
      if (const auto at = game_updates::unit_world_position(*this, *player)) {
        listener = formats::Vec3{(*at)[0], (*at)[1], (*at)[2]};
      }
    }
  }
  std::optional<game::sound::ambient::GroundPoint> ground;
  if (listener) ground = game::sound::ambient::GroundPoint{listener->x, listener->z};
  game.game_state.schedulers.ambient_sounds.update(dt, ground, world.sound_queue);

  std::array<float, 2> right{1.0F, 0.0F};
  if (view.renderer) {
    const auto r = view.renderer->camera().right_vector();
    right = {r.x, r.z};
  }
  auto resolved = world.sound_queue.drain_resolved(listener, [right](float dx, float dz) {
    return audio::panning::pan(dx, dz, right[0], right[1]);
  });
  if (assets.archive) {
    for (const auto& sound : resolved) {
      assets.sound.play_sfx(resources::sound::sfx(sound.name), sound.volume, sound.pan,
                            sound_effect_loader(assets.archive, sound.name));
    }
  }
  if (auto retry = assets.sound.take_bgm_retry()) play_bgm_track(*retry);
  assets.sound.tick();
}

}  // namespace kelvanor::client_core
