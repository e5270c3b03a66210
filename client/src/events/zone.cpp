#include "events/zone.hpp"

#include "events/connection_switch.hpp"
#include "events/login.hpp"
#include "events/map_cells.hpp"
#include "events/map_exit.hpp"
#include "events/preload.hpp"
#include "events/units.hpp"
#include "events/waits.hpp"

#include <kelvanor/client_core/input.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/game/path.hpp>
#include <kelvanor/network/helpers.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace ev = game::event;
namespace command = network::command;

namespace {

auto& zone_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::zone");
  return logger;
}

// The option bits the map entry reads.
constexpr std::uint32_t kRidingBit = 0x20;
// Status icons recorded for a player who enters with a falcon or mounted.
constexpr std::uint16_t kFalconIcon = 28;
constexpr std::uint16_t kRidingIcon = 27;
// Map type and flag that hide the damage numbers of other units.
constexpr std::uint8_t kHideDamageMapType = 3;
constexpr std::uint32_t kHideDamageFlag = 0x4;
// Round trips from a second on are not taken as the last round trip.
constexpr std::uint32_t kRoundTripLimit = 1000;

const network::Session* session_of(const App& app) {
  const auto& session = app.game.game_state.session.login_session;
  return session ? &*session : nullptr;
}

// The switch to the zone server (which first sends the bare account id),
// with the zone-enter request and its wait when there is a session, and
// the zone's keepalive. The commands reach the network thread in this
// order, so the request goes to the new connection.
// The map the zone's acceptance enters: the one the last move named.
void name_map_to_enter(App& app, std::string_view map_name) {
  if (auto& session = app.game.game_state.session.login_session) {
    session->map_name = std::string(map_name);
  }
}

std::string zone_address(std::uint32_t ip, std::uint16_t port) {
  return network::helpers::ip_u32_to_string(ip) + ":" + std::to_string(port);
}

events::waits::Switch connect_to_zone(App& app, std::uint32_t ip, std::uint16_t port) {
  namespace waits = events::waits;
  const auto* session = session_of(app);
  waits::Connection zone{.address = zone_address(ip, port),
                         .expect_bare_aid = true,
                         .keepalive = command::SetKeepalive{2, 0}};
  if (session != nullptr) {
    zone.account_id = session->account_id;
    zone.opening = network::sender::build_zone_enter_packet(*session);
  }
  // The entry's answer is awaited when there is an entry to send.
  return waits::switch_connection(app, std::move(zone));
}

// Centres the camera on the cell at once, without gliding there.
void centre_camera(App& app, std::uint16_t x, std::uint16_t y) {
  const auto& session = app.game.game_state.session;
  if (!session.coordinates || !app.view.renderer) return;
  auto& camera = app.view.renderer->camera();
  input::position_camera_at(camera, session.walk_grid ? &*session.walk_grid : nullptr,
                            *session.coordinates, x, y);
  camera.target = camera.goal_target;
}

// Empties the inventory, tells the server the map is loaded and asks for the
// guild's data: the last steps of both map arms, once the map is entered.
// A map whose data did not load was not entered: the server is not told it
// was, and the inventory it would send again stays.
void finish_map_arrival(App& app) {
  app.game.game_state.character.inventory.clear();
  app.send_own_request(network::sender::build_map_loaded_packet(app.network.packet_version));
  app.request_guild_data();
}

// The map's minimap picture loaded and handed to the minimap, or none, so
// that the minimap shows its plain square. A missing picture is worth a
// warning when the map is entered; a map change on the same server goes on
// without one.
enum class MissingMinimap { Warn, Quiet };

void show_minimap(App& app, std::string_view map, MissingMinimap missing) {
  // A map that did not load was not entered: the notice says so, and the
  // minimap shows no picture of it.
  if (app.world.windows.map_missing.is_open()) {
    app.world.windows.minimap.set_map_texture(std::nullopt);
    return;
  }
  auto path = resources::ui::minimap::of(map);
  const std::string paths[] = {path};
  if (!app.view.renderer->preload_textures(paths, *app.assets.archive)) {
    if (missing == MissingMinimap::Warn) zone_log()->warn("Minimap texture not found: {}", path);
    app.world.windows.minimap.set_map_texture(std::nullopt);
    return;
  }
  app.world.windows.minimap.set_map_texture(std::move(path));
}

void stop_walk_at(game::Entity& unit, std::uint16_t x, std::uint16_t y) {
  auto& walk = unit.movement;
  walk.path.clear();
  walk.arrival_times.clear();
  walk.segment = 0;
  walk.moving = false;
  walk.source_time = 0;
  walk.correction_left = 0;
  walk.correction_offset = {};
  walk.server_start_tick.reset();
  const game::movement::CellPoint cell{static_cast<float>(x), static_cast<float>(y)};
  walk.position_ = cell;
  walk.source_position = cell;
}

void save_settings_file(App& app) {
  app.capture_window_state();
  app.save_settings();
}

}  // namespace

namespace events::zone {

std::string strip_gat(std::string_view name) {
  constexpr std::string_view kSuffix = ".gat";
  if (name.size() >= kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix) {
    name.remove_suffix(kSuffix.size());
  }
  return std::string(name);
}

std::uint8_t lowest_cart_type(std::uint32_t option) {
  constexpr std::array<std::uint32_t, 5> kCartBits{0x8, 0x80, 0x100, 0x200, 0x400};
  for (std::size_t i = 0; i < kCartBits.size(); ++i) {
    if ((option & kCartBits[i]) != 0) return static_cast<std::uint8_t>(i + 1);
  }
  return 0;
}

void on_zone_server_assigned(App& app, EventLoop&, ev::ZoneServerAssigned& p) {
  // Only the character chosen moves on to a zone server: an address nobody
  // chose a character for connects nowhere.
  if (!waits::take(app, ev::GameEventKind::ZoneServerAssigned,
                   {waits::Stage::CharacterChoice, waits::Stage::AccessibleMap},
                   {.character_id = p.gid})) {
    return;
  }
  if (auto& session = app.game.game_state.session.login_session) {
    session->store_zone_info(p.gid, p.map_name);
  }
  connect_to_zone(app, p.ip, p.port);
}

void on_zone_server_changed(App& app, EventLoop&, ev::ZoneServerChanged& p) {
  // The player's own way out of the game stays awaited: its answer decides
  // where the player goes.
  if (waits::awaits(app, waits::Stage::Restart) || waits::awaits(app, waits::Stage::Quit)) {
    waits::ignore(app, ev::GameEventKind::ZoneServerChanged,
                  "the player's return to character select or quit is awaited");
    return;
  }
  app.handle_zone_server_changed(p.map_name, p.ip, p.port);
}

void on_map_entered(App& app, EventLoop&, ev::ZoneEntered& p) {
  // Each copy would load the map and build the player again.
  if (!waits::take(app, ev::GameEventKind::ZoneEntered, waits::Stage::ZoneEntry)) return;
  app.handle_map_entered(p.x, p.y, p.dir);
}

void on_zone_entry_refused(App& app, EventLoop&, ev::ZoneEntryRefused& p) {
  if (!waits::take(app, ev::GameEventKind::ZoneEntryRefused, waits::Stage::ZoneEntry)) return;
  zone_log()->warn("The zone server refused the entry (code {})", p.error_code);
  // The character server was left for the zone: a new try starts from the
  // character-server list, or in game ends the session.
  waits::leave_connection(app, waits::Stage::ZoneEntry, std::string(login::kZoneEntryRefused));
}

void on_map_changed(App& app, EventLoop&, ev::MapChanged& p) {
  app.handle_map_changed(p.map_name, p.x, p.y);
}

void on_map_property(App& app, EventLoop&, ev::MapPropertyReceived& p) {
  auto& state = app.game.game_state;
  auto& session = state.session;
  state.damage_numbers.hide =
      p.property_type == kHideDamageMapType || (p.flags & kHideDamageFlag) != 0;
  if (is_pk_map_type(session.map_property_type) && !is_pk_map_type(p.property_type)) {
    auto& auras = state.effect_keys.pk_rank_auras;
    for (const auto& [unit, aura] : auras) app.world.effect_queue.despawn(aura.key);
    auras.clear();
    for (auto& unit : state.world.entities.iter()) unit.pk_rank = 0;
  }
  session.map_property_flags = p.flags;
  session.map_property_type = p.property_type;
}

void on_server_time(App& app, EventLoop&, ev::ServerTimeReceived& p) {
  auto& session = app.game.game_state.session;
  auto& clock = session.server_clock;
  const std::uint32_t now = app.now_ms();
  // The request time is on the same clock; one after now gives no sample
  // worth a negative round trip.
  const std::uint32_t round_trip =
      static_cast<std::int32_t>(now - p.request_time) < 0 ? 0 : now - p.request_time;
  if (round_trip < kRoundTripLimit) session.last_round_trip = round_trip;
  session.average_round_trip =
      session.round_trip_samples == 0
          ? static_cast<float>(round_trip)
          : 0.8F * session.average_round_trip + 0.2F * static_cast<float>(round_trip);
  ++session.round_trip_samples;
  clock.latency_coupled = app.screens.config.custom.latency_coupled_walk;
  clock.misses = 0;
  std::uint32_t half = 0;
  if (!clock.latency_coupled) {
    const float value = std::floor(session.average_round_trip * 0.5F);
    constexpr auto kMax = static_cast<float>(std::numeric_limits<std::uint32_t>::max());
    half = value >= kMax ? std::numeric_limits<std::uint32_t>::max()
                         : static_cast<std::uint32_t>(std::max(value, 0.0F));
  }
  clock.server_base = p.time + half;
  clock.local_base = now;
  clock.synced = true;
}

void on_disconnected(App& app, EventLoop& loop, ev::Disconnected& p) {
  app.handle_disconnected(loop, p.reason);
}

void on_own_move(App& app, EventLoop&, ev::OwnMoveAccepted& p) {
  auto& state = app.game.game_state;
  // The walk asked for is answered.
  state.actions.walk_in_flight.reset();
  auto& session = state.session;
  auto& entities = state.world.entities;
  const bool coupled_walk = app.screens.config.custom.latency_coupled_walk;
  const auto* player = entities.player();
  const bool same_destination =
      player != nullptr && player->movement.moving && !player->movement.path.empty() &&
      player->movement.path.back().x == p.x1 && player->movement.path.back().y == p.y1;
  const std::uint32_t now = app.now_ms();
  session.server_clock.correct(p.move_start_time, now);
  if (same_destination && !coupled_walk) return;
  if (!session.walk_grid) return;
  // The walk starts where the server puts the player: both cells count.
  const bool start_on_map = events::map_cells::on_map(app, p.x0, p.y0);
  if (!events::map_cells::accept(app, "Own walk", entities.player_id().value_or(0),
                                 start_on_map ? p.x1 : p.x0, start_on_map ? p.y1 : p.y0)) {
    return;
  }
  auto path = game::path::path_search(*session.walk_grid, p.x0, p.y0, p.x1, p.y1);
  const float now_s = app.now_s();
  // A message never starts a walk in the future, even right after the
  // estimate moved forward.
  const float start = coupled_walk && session.server_clock.synced
                          ? std::min(session.server_clock.start_time(p.move_start_time, now), now_s)
                          : now_s;
  auto* unit = entities.player_mut();
  if (unit == nullptr) return;
  unit->movement.correct_to_cell(p.x0, p.y0);
  if (!path.empty()) unit->begin_move(std::move(path), start);
  if (coupled_walk) unit->movement.server_start_tick = p.move_start_time;
}

void on_restart(App& app, EventLoop&) {
  if (!waits::take(app, ev::GameEventKind::RestartAccepted, waits::Stage::Restart)) return;
  back_to_character_select(app);
}

void back_to_character_select(App& app) {
  save_settings_file(app);
  map_exit::leave_map(app, map_exit::MapExit::kSessionEnd);
  // The session ends here: the next one logs its first ignored answers.
  waits::begin_session(app);
  const auto* session = session_of(app);
  if (!app.network.game_channel.has_command_sender() || session == nullptr ||
      !session->char_server_addr) {
    return;
  }
  if (!login::enter_character_server(app, *session, *session->char_server_addr)) return;
  app.game.game_state.session.screen = screen::kCharSelect;
}

void on_quit_answer(App& app, EventLoop& loop, ev::QuitAnswered& p) {
  if (!waits::take(app, ev::GameEventKind::QuitAnswered, waits::Stage::Quit)) return;
  if (!p.allowed) {
    app.world.windows.chat.add_system("You cannot exit now.");
    return;
  }
  leave_the_game(app, loop);
}

void leave_the_game(App& app, EventLoop& loop) {
  save_settings_file(app);
  waits::end_connection(app);
  loop.exit();
}

}  // namespace events::zone

void App::handle_zone_server_changed(std::string_view map_name, std::uint32_t ip,
                                     std::uint16_t port) {
  // The rest of a write of moves, read after the connect went out, may name
  // the server being connected to: that connection and its wait stand, so
  // the zone login goes out once, and only the map to enter changes.
  if (connect_to_zone(*this, ip, port) == events::waits::Switch::kAsked) {
    zone_log()->info("Zone server change to '{}' at {}:{}", map_name,
                     network::helpers::ip_u32_to_string(ip), port);
    // The entry on the new zone server applies the settings again: they
    // take what the player chose here first.
    capture_window_state();
    events::map_exit::leave_map(*this, events::map_exit::MapExit::kServerMove);
  }
  name_map_to_enter(*this, map_name);
}

void App::handle_map_entered(std::uint16_t x, std::uint16_t y, std::uint8_t direction) {
  auto& state = game.game_state;
  auto& session = state.session;
  const auto& config = screens.config;
  // The game starts clean from an account screen; a move to another zone
  // server cleared the map scope when it left the last one.
  if (session.screen != screen::kInGame) {
    events::map_exit::leave_map(*this, events::map_exit::MapExit::kEntry);
  }

  std::uint32_t account_id = 0;
  std::uint8_t sex = 1;
  bool entered = false;
  if (const auto* login = session_of(*this)) {
    auto name = events::zone::strip_gat(login->map_name);
    zone_log()->info("Entering map: {}", name);
    account_id = login->account_id;
    sex = login->sex;
    entered = load_map(name);
    session.current_map = std::move(name);
  }
  std::tie(x, y) = events::map_cells::onto_map(*this, "Map entry", x, y);

  const ev::CharacterInfo chosen =
      account.selected_character ? *account.selected_character : ev::CharacterInfo{};
  if (account.selected_character && network.packet_version >= events::zone::kCharacterSexFrom) {
    sex = chosen.sex;
  }
  const std::uint32_t option = chosen.effectstate;
  auto unit = game::Entity::new_player(
      account_id, chosen.class_, sex, chosen.head, chosen.hair_color, chosen.weapon,
      chosen.head_top, chosen.head_mid, chosen.head_bottom, chosen.shield, x, y, direction);
  unit.effect_state = option;
  unit.gm_look = config.is_gm_account(account_id) && config.see_self_as_gm_when_gm;
  if (state.guild && state.guild->guild_id >= 0) {
    unit.guild_id = static_cast<std::uint32_t>(state.guild->guild_id);
    unit.emblem_id = static_cast<std::uint32_t>(state.guild->emblem_id);
  }
  auto& entities = state.world.entities;
  entities.set_player_id(account_id);
  entities.insert(std::move(unit));
  // The player enters alive: one who died and was sent to another zone
  // server (back to the save point), or went back to character select,
  // leaves the menu of the dead as a map change does.
  if (std::exchange(event_handling.player_dead, false)) {
    world.windows.system_menu.leave_death_mode();
  }
  event_handling.player_weapon = chosen.weapon;
  event_handling.player_shield = chosen.shield;

  if ((option & events::units::kFalconBit) != 0) track_player_status(kFalconIcon, 1);
  if ((option & kRidingBit) != 0) track_player_status(kRidingIcon, 1);

  auto look = player_look_of(chosen);
  look.body = body_job_for(chosen.class_, option);
  look.sex = sex;
  load_player_sprite(account_id, look);

  if ((option & events::units::kFalconBit) != 0) spawn_falcon_visual(account_id);
  if (auto* player = entities.get_mut(account_id)) {
    if (const auto cart = events::zone::lowest_cart_type(option); cart != 0) {
      state.character.pushcart = cart;
      state.character.cart.has_cart = true;
      player->has_cart = true;
      player->cart_type = cart;
      spawn_cart_visual(account_id, cart);
    }
  }
  refresh_player_status_buffs();
  centre_camera(*this, x, y);
  account.char_select_window.reset();

  if (assets.archive && view.texture_preloader != nullptr) {
    for (const auto window : events::zone::kPreloadOrder) preload_window(window);
    preload_window(events::zone::kDropQuantityDialog);
    preload_window(events::zone::kCardInsertDialog);
    preload_window(events::zone::kVendingBoard);
  }
  if (assets.archive && view.renderer) {
    if (session.current_map) show_minimap(*this, *session.current_map, MissingMinimap::Warn);
  }

  if (account.selected_character) state.character.init_from_info(*account.selected_character);
  refresh_level_aura(account_id);
  session.screen = screen::kInGame;
  if (!screens.window_layout_applied) {
    state.apply_window_state(world.windows, config.window_state);
    screens.window_layout_applied = true;
  }
  world.windows.hotkey_bar.set_visible_rows(config.hotkey_visible_rows);
  event_handling.battle_mode = config.battle_mode;
  world.windows.no_item_amount_question = config.no_item_amount_question;
  screens.in_game_settings_applied = true;
  if (entered) finish_map_arrival(*this);
}

void App::handle_map_changed(std::string_view map_name, std::uint16_t x, std::uint16_t y) {
  using events::map_exit::MapExit;
  auto& state = game.game_state;
  auto& session = state.session;
  auto name = events::zone::strip_gat(map_name);
  // A move to another cell of the map entered loads nothing; a map whose
  // data did not load is tried again.
  const bool same_map = session.map_entered && session.current_map == name;
  events::map_exit::leave_map(*this, same_map ? MapExit::kMoveWithinMap : MapExit::kMapChange);
  if (!same_map) {
    load_map(name);
    session.current_map = name;
    if (assets.archive && view.renderer) show_minimap(*this, name, MissingMinimap::Quiet);
  }

  std::tie(x, y) = events::map_cells::onto_map(*this, "Map change", x, y);
  auto& entities = state.world.entities;
  if (event_handling.player_dead) {
    if (auto* player = entities.player_mut()) {
      player->change_state(game::EntityState::Standing);
      player->state_timer = 0;
      player->dead_pending = false;
    }
    event_handling.player_dead = false;
    world.windows.system_menu.leave_death_mode();
  }
  if (auto* player = entities.player_mut()) stop_walk_at(*player, x, y);
  centre_camera(*this, x, y);

  // Refreshing may add or drop keyed effects, never units: the ids are
  // taken first so that the walk does not depend on the collection's order.
  std::vector<std::uint32_t> ids;
  for (const auto& unit : entities.iter()) ids.push_back(unit.id);
  std::sort(ids.begin(), ids.end());
  auto& keys = state.effect_keys;
  for (const auto id : ids) {
    refresh_level_aura(id);
    refresh_boss_aura(id);
    refresh_detect_aura(id);
    refresh_pk_rank_aura(id);
    const auto* unit = entities.get(id);
    if (unit == nullptr || unit->type != game::EntityType::Npc ||
        unit->class_ != events::units::kWarpPortalClass || keys.warp_portals.contains(id)) {
      continue;
    }
    const auto key = keys.allocate();
    world.effect_queue.spawn_on_keyed(models::enums::EffectId::Warpzone2, id, key);
    keys.warp_portals[id] = key;
  }
  refresh_player_status_buffs();
  if (session.map_entered) finish_map_arrival(*this);
}

void App::handle_disconnected(EventLoop& loop, std::string_view reason) {
  if (reason == events::login::kUserExit) {
    loop.exit();
    return;
  }
  // Nothing comes on a lost connection: the notice says so once.
  events::waits::lose_connection(*this, reason);
}

void App::preload_window(std::string_view window) {
  if (!assets.archive || view.texture_preloader == nullptr) return;
  if (!events::preload_named_window(*this, window, *view.texture_preloader, *assets.archive)) {
    zone_log()->error("No window named \"{}\" to preload", window);
  }
}

}  // namespace kelvanor::client_core
