// Session changes, the map load and the map's music.

#include "events/units.hpp"
#include "events/waits.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sound_loaders.hpp>

#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/skill_units.hpp>
#include <kelvanor/game/chat_room.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/effects.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/game/map_loader.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {

namespace {

auto& session_log() {
  static const auto logger = common::logger("kelvanor_client::session");
  return logger;
}

// Loads every sprite effects may draw on this map: the effect kinds' own,
// the effect tables', the ground units' and the map's ambient ones, each
// once, in byte order.
void preload_effect_sprites(renderer::EffectSpriteCache& cache, renderer::Renderer& r,
                            const formats::GrfArchive& archive,
                            std::span<const std::string_view> ambient) {
  std::vector<std::string_view> paths(ambient.begin(), ambient.end());
  for (const auto& list : {effects::custom_effect_sprite_paths(), effects::effect_spr_paths(),
                           effects::skill_units::skill_unit_sprite_paths()}) {
    paths.insert(paths.end(), list.begin(), list.end());
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const auto path : paths) {
    (void)cache.load(path, archive, r.device(), r.texture_cache().layout());
  }
}

// What the in-game windows show of the character, its guild and its
// companions. The questions (the item-list choice too, whose indexes name
// the old character's items) close before, with the game's dialogs.
void close_session_windows(ui::Windows& windows) {
  windows.trade.reset_input();
  windows.guild.open = false;
  windows.homunculus.open = false;
  windows.homun_skill.open = false;
  windows.mercenary.open = false;
  windows.mercenary_skill.open = false;
  windows.pet.open = false;
  windows.world_map.close();
  // The slots are the next character's to fill; the rows shown are the
  // player's setting and stay.
  windows.hotkey_bar.slots = {};
}

// What the client knows of a map's ground beside its drawing: where the
// player may walk, the cell coordinates, the light, the ground effects sit
// on and the map's ambient effects and sounds. Without a map none of them
// may stay from the last one, and no map is entered.
void forget_map_ground(App& app) {
  auto& state = app.game.game_state;
  auto& session = state.session;
  session.map_entered = false;
  session.walk_grid.reset();
  session.coordinates.reset();
  session.lightmap.reset();
  app.world.ground_sampler = game::map_cloud::GroundSampler{};
  app.assets.effect_holder.set_ground_sampler(nullptr);
  auto& schedulers = state.schedulers;
  auto& queue = app.world.effect_queue;
  schedulers.clouds.clear(queue);
  schedulers.clouds = game::map_cloud::MapCloudScheduler{};
  schedulers.ambient_effects.clear(queue);
  schedulers.ambient_effects = game::effects::AmbientEffectScheduler{};
  schedulers.ambient_sounds = game::sound::ambient::AmbientSoundScheduler{};
  schedulers.repeat_sounds.clear();
  auto& light = schedulers.light;
  light = MapLight{};
  light.changed = true;
}

// No map: its ground forgotten and nothing of one drawn until the next map
// loads. The session's end leaves it, and so does a map whose files are
// damaged.
void leave_no_map(App& app) {
  forget_map_ground(app);
  app.game.game_state.session.map_loaded = false;
  if (app.view.renderer) app.view.renderer->release_map();
}

}  // namespace

std::string music_key(std::string_view map_name) {
  const auto slash = map_name.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? map_name : map_name.substr(slash + 1);
  if (const auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
  std::string key(file);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
  return key + ".rsw";
}

void App::play_bgm_track(std::string_view track) {
  assets.sound.play_bgm(track,
                        music_loader(assets.archive, screens.config.bgm_path, std::string(track)));
}

void App::preload_item_icons(std::vector<std::string> paths) {
  const auto consumed = std::move(paths);
  if (!assets.archive || !view.renderer || consumed.empty()) return;
  (void)view.renderer->preload_textures(consumed, *assets.archive);
}

void App::forget_map_scope() {
  auto& state = game.game_state;
  auto& session = state.session;
  auto& windows = world.windows;
  // The server's answers to a drop, a walk and what is awaited only while
  // the player stays (a trade request) belong to the old map.
  state.actions.walk_in_flight.reset();
  events::waits::leave_map(*this);
  state.reset_effects(world.effect_queue);
  assets.effect_holder.clear();
  world.sound_queue.clear();
  assets.sound.stop_all_sfx();
  state.damage_numbers.numbers.clear();
  state.damage_numbers.hide = false;
  state.character.storage.clear();
  windows.storage_password.close();
  state.character.trade.reset();
  windows.trade.reset_input();
  // The trade question asked on the map left closes with its requester:
  // its OK would accept a trade with nobody.
  if (const auto& dialog = windows.confirm_dialog.state;
      state.confirms.trade_request_pending && dialog && dialog->record_result) {
    state.drop_confirm(windows);
  }
  state.confirms.forget_trade_requester();
  session.map_property_flags = 0;
  session.map_property_type = 0;
  session.progress_bar.reset();
  auto& actions = state.actions;
  actions.targeting_mode = kNoSkill;
  actions.pending_unit_skill = kNoSkill;
  actions.pending_unit_skill_flag = 0;
  actions.pending_trap_skill = kNoSkill;
  actions.pending_companion_move = 2;
  actions.marriage_proposal_pending = false;
  if (state.companions.homunculus) state.companions.homunculus->ai.on_map_change();
  if (state.companions.mercenary) state.companions.mercenary->ai.on_map_change();
  actions.attack_target.reset();
  actions.lock_on = false;
  actions.queued_move.reset();
  actions.queued_move_awaited_state = 255;
  // An NPC's pictures belong to the map that showed them.
  state.cutins = {};
}

void App::forget_session() {
  auto& state = game.game_state;
  auto& session = state.session;
  screens.window_layout_applied = false;
  session.screen_ripple = false;
  state.character.clear();
  state.skills = {};
  state.digit_clock.reset();
  state.chat_rooms.clear();
  close_session_windows(world.windows);
  auto& actions = state.actions;
  actions.pending_pickup.reset();
  state.companions.capture_awaiting = false;
  state.companions.capture_mode = false;
  state.companions.capture_roulette = Companions::kRouletteClosed;
  state.companions.pet_state = {};
  state.companions.pending_pet_egg.reset();
  state.companions.homunculus.reset();
  state.companions.mercenary.reset();
  state.quests.clear();
  state.guild.reset();
  state.party.reset();
  state.doridori.clear();
  state.sprites.guild_member_sprites.clear();
  state.friends.clear();
  session.current_map.reset();
  leave_no_map(*this);
  // The new queue follows the player's setting, as the first one did.
  world.effect_queue = effects::EffectQueue{};
  world.effect_queue.enabled = screens.config.show_skill_effects;
  // Every unit and effect is gone: a key left behind would only stop the
  // unit or map effect it names from being spawned again.
  state.effect_keys = events::EffectKeys{};
  play_bgm_track("01.mp3");
}

void App::clear_map_actors() {
  auto& state = game.game_state;
  auto& sprites = state.sprites;
  auto& entities = state.world.entities;
  const auto player_id = entities.player_id();
  std::optional<std::shared_ptr<UnitSprite>> player_sprite;
  if (entities.player() != nullptr) {
    if (const auto it = sprites.unit_sprites.find(*player_id); it != sprites.unit_sprites.end()) {
      player_sprite = std::move(it->second);
    }
  }
  sprites.unit_sprites.clear();
  assets.scene_storage.unit_frames.clear();
  sprites.gr2_instances.clear();
  sprites.no_model.clear();
  boost::unordered::erase_if(game.sprite_animation_clocks,
                             [&](const auto& clock) { return clock.first != player_id; });
  if (view.renderer) view.renderer->skinned_instances().clear();
  if (assets.model_loader) assets.model_loader->invalidate();
  entities.clear_non_player();
  // A room is a board over its owner: the rooms of the units gone go with
  // them, so that those seen on earlier maps leave room for the next. The
  // player's own room goes along, and the one the player sits in stays
  // until the server closes it.
  const auto& room_window = world.windows.chat_room_member;
  state.chat_rooms.keep_only([&](const game::chat_room::ChatRoom& room) {
    return entities.get(entities.resolve_key(room.account_id)) != nullptr ||
           (room_window.open && room.room_id == room_window.room_id);
  });
  state.world.clear_map_scoped();
  state.companions.pet.reset();
  sprites.quest_markers.clear();
  // Emblems asked for on the last map: their units are gone.
  event_handling.requested_emblems.clear();
  state.tracked_boss.reset();
  state.assets.floor_item_sprites.clear();
  state.schedulers.repeat_sounds.clear();
  if (state.guild) {
    for (auto& member : state.guild->members) member.has_position = false;
  }
  if (player_id && player_sprite)
    sprites.unit_sprites.emplace(*player_id, std::move(*player_sprite));
  sprites.carts.clear();
  sprites.falcons.clear();
  // The player's own companions come back with it.
  if (const auto* player = entities.player()) {
    const bool falcon = (player->effect_state & events::units::kFalconBit) != 0;
    if (player->has_cart) spawn_cart_visual(*player_id, player->cart_type);
    if (falcon) spawn_falcon_visual(*player_id);
  }
}

bool App::load_map(std::string_view name) {
  // Without game data no map can load: the player is told, as for a map
  // the data lacks.
  if (!assets.archive) {
    world.windows.map_missing.show(name);
    leave_no_map(*this);
    return false;
  }
  const auto& archive = *assets.archive;
  auto& session = game.game_state.session;
  auto data = game::map_loader::load_map_data(archive, name, session.failed_maps);
  if (!data) {
    world.windows.map_missing.show(name);
    // The player has left the last map: where it could be walked, its
    // coordinates and its light go. A map whose files are damaged leaves
    // nothing of the last one on screen, as when the renderer refuses a
    // ground; a missing one leaves its ground dimmed behind the notice.
    if (data.error().kind == game::map_loader::MapLoadError::Kind::Damaged) {
      leave_no_map(*this);
    } else {
      forget_map_ground(*this);
    }
    return false;
  }
  // A map that loads ends the notice of one that did not.
  world.windows.map_missing.close();
  auto& state = game.game_state;
  auto& queue = world.effect_queue;

  session.coordinates = data->coordinates;
  world.ground_sampler = (data->gat && data->coordinates)
                             ? game::map_cloud::ground_sampler(*data->gat, *data->coordinates)
                             : game::map_cloud::GroundSampler{};
  assets.effect_holder.set_ground_sampler(
      world.ground_sampler ? std::make_shared<const effects::GroundSampler>(world.ground_sampler)
                           : nullptr);
  session.walk_grid = std::move(data->gat);
  session.lightmap = std::move(data->lightmap);
  // The units' entries keep light of the last map.
  assets.scene_storage.unit_frames.clear();

  const bool was_indoor = session.indoor;
  session.indoor = data->indoor;

  if (view.renderer) {
    auto& r = *view.renderer;
    const auto background = game::data_table::map_cloud_table::map_background_color(name);
    r.set_clear_color(background ? std::array<double, 4>{(*background)[0], (*background)[1],
                                                         (*background)[2], 1.0}
                                 : std::array<double, 4>{0.0, 0.0, 0.0, 1.0});
    auto& camera = r.camera();
    auto& left = was_indoor ? session.indoor_view : session.outdoor_view;
    left = {camera.yaw, camera.pitch, camera.distance};
    const auto& entered = session.indoor ? session.indoor_view : session.outdoor_view;
    camera.on_map_enter(session.indoor, {entered.yaw, entered.pitch, entered.distance});
  }

  auto& schedulers = state.schedulers;
  schedulers.ambient_effects.clear(queue);
  schedulers.ambient_effects =
      game::effects::AmbientEffectScheduler::from_rsw(data->rsw, data->gnd);
  schedulers.clouds.clear(queue);
  schedulers.clouds.set_map(name);
  schedulers.ambient_sounds =
      game::sound::ambient::AmbientSoundScheduler::from_rsw(data->rsw.objects, data->gnd);
  schedulers.repeat_sounds.clear();

  auto& light = schedulers.light;
  const auto diffuse = data->rsw.diffuse_color.value_or(formats::Vec3{1.0F, 1.0F, 1.0F});
  light.red = light.target_red = diffuse.x;
  light.green = light.target_green = diffuse.y;
  light.blue = diffuse.z;
  const auto ambient = data->rsw.ambient_color.value_or(formats::Vec3{0.3F, 0.3F, 0.3F});
  light.blend = {ambient.x, ambient.y, ambient.z};
  light.changed = true;

  std::optional<std::string> music;
  if (const auto it = assets.music_names.find(music_key(name)); it != assets.music_names.end()) {
    music = it->second;
  }

  // What the map's ambient effects draw, read before drawing needs it.
  auto ambient_assets = game::effects::ambient_effect_assets(data->rsw);

  world.map_fog = data->fog;
  if (view.renderer) {
    auto& r = *view.renderer;
    const auto fog = screens.config.fog ? data->fog : std::nullopt;
    if (!r.load_map(data->gnd, data->rsw, archive, fog)) {
      session_log()->error("Map {} has a damaged ground; it is not drawn", name);
    }
    // Effects look their textures up without loading while drawing.
    r.preload_effect_textures(effects::effect_texture_paths(), archive);
    preload_effect_sprites(assets.effect_sprite_cache, r, archive, ambient_assets.sprites);
    // Effect animations are read here rather than on the frame that first
    // shows them: the map's own, then every one the effect tables name.
    auto& ambient_str_names = ambient_assets.str_names;
    std::sort(ambient_str_names.begin(), ambient_str_names.end());
    ambient_str_names.erase(std::unique(ambient_str_names.begin(), ambient_str_names.end()),
                            ambient_str_names.end());
    auto& str_cache = assets.str_effect_cache;
    const auto& str_layout = r.texture_cache().layout();
    for (const auto& str_name : ambient_str_names) {
      (void)str_cache.load(str_name, {}, archive, r.device(), str_layout);
    }
    // Each list's first name, falling back on the others.
    for (const auto& names : effects::effect_str_names()) {
      (void)str_cache.load(names.front(), names.subspan(1), archive, r.device(), str_layout);
    }
    if (session.walk_grid) {
      r.rebuild_grid_selector(*session.walk_grid, data->gnd.width, data->gnd.height, data->gnd.zoom,
                              archive);
    }
  }
  session.map_loaded = true;
  session.map_entered = true;
  if (music) play_bgm_track(*music);
  return true;
}

void App::capture_window_state() {
  auto& config = screens.config;
  client::config::window_events::WindowPositions by_id;
  for (const auto& [id, position] : screens.ui_state.extract_window_positions()) {
    by_id.emplace(id, std::array<float, 2>{position.x, position.y});
  }
  client::config::window_events::merge_window_state(
      config.window_state, by_id,
      game.game_state.extract_window_state(world.windows, screens.ui_state));
  // Before a map entry gave them the settings' values they hold only their
  // defaults: a start closed before any map keeps what the file said.
  if (screens.in_game_settings_applied) {
    config.hotkey_visible_rows = world.windows.hotkey_bar.visible_rows;
    config.battle_mode = event_handling.battle_mode;
    config.no_item_amount_question = world.windows.no_item_amount_question;
  }
  if (config.fullscreen || !view.window) return;
  int pixel_w = 0;
  int pixel_h = 0;
  SDL_GL_GetDrawableSize(view.window.get(), &pixel_w, &pixel_h);
  int logical_w = 0;
  int logical_h = 0;
  SDL_GetWindowSize(view.window.get(), &logical_w, &logical_h);
  const float factor = logical_w > 0 ? static_cast<float>(pixel_w) / logical_w : 0.0F;
  const auto logical = [factor](int physical) -> std::uint32_t {
    if (!(factor > 0.0F)) return static_cast<std::uint32_t>(std::max(physical, 0));
    const float value = std::round(static_cast<float>(physical) / factor);
    constexpr float kMax = static_cast<float>(std::numeric_limits<std::uint32_t>::max());
    return static_cast<std::uint32_t>(std::clamp(value, 0.0F, kMax));
  };
  const auto width = logical(pixel_w);
  const auto height = logical(pixel_h);
  if (width != 0 && height != 0) {
    config.screen_width = width;
    config.screen_height = height;
  }
}

}  // namespace kelvanor::client_core
