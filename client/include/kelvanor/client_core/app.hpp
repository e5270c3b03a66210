// The application object: the one owner of everything the client keeps
// between frames, grouped by role. The window event loop calls `resumed`
// (the first call builds the window, renderer, archive data, first screen and
// network link), `window_event` (input and the frame) and `about_to_wait`
// (frame pacing).
//
// Threads: main thread only. The network thread shares nothing with the
// `App` but its two channel ends; the archive is shared by pointer.
// Failure: a window or renderer that cannot be made stops the loop with a
// fatal error (`EventLoop::fail`); a missing or unreadable archive leaves a
// client without game data that still shows its first screen.
#pragma once

#include <kelvanor/ai/owner_command.hpp>
#include <kelvanor/audio/sound_manager.hpp>
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/client_core/companion.hpp>
#include <kelvanor/client_core/event_loop.hpp>
#include <kelvanor/client_core/events/app_events.hpp>
#include <kelvanor/client_core/frame.hpp>
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/client_core/gr2_loader.hpp>
#include <kelvanor/client_core/hover.hpp>
#include <kelvanor/client_core/network_link.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/client_core/window_event.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/random.hpp>
#include <kelvanor/effects/status_buff.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/game/map_cloud.hpp>
#include <kelvanor/game/sound.hpp>
#include <kelvanor/game/sound/bgm_table.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_component/account/char_create_window.hpp>
#include <kelvanor/ui_component/account/char_select_window.hpp>
#include <kelvanor/ui_component/account/login_server_list_window.hpp>
#include <kelvanor/ui_component/account/login_window.hpp>
#include <kelvanor/ui_component/account/server_list_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_core/context.hpp>
#include <kelvanor/ui_core/state.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Window;

namespace kelvanor::game::event {
struct LoginAccepted;
struct CharacterListReceived;
struct AccessibleMapsReceived;
struct CharacterCreated;
struct EntityAppearance;
struct SkillDamaged;
}  // namespace kelvanor::game::event

namespace kelvanor::client_core {

using Clock = std::chrono::steady_clock;
using MonotonicNow = std::function<Clock::time_point()>;
using WallNow = std::function<std::chrono::system_clock::time_point()>;

// One sixtieth of a second, rounded to 16.667 ms.
inline constexpr std::chrono::nanoseconds kFramePeriod{16'667'000};

// The client's random source for event handling and hit sounds: xorshift32
// with the shifts 13, 17, 5. Deterministic, so two clients draw alike.
struct Xorshift32 {
  std::uint32_t state = 0x12345678;
  std::uint32_t next() {
    state = effects::xorshift32(state);
    return state;
  }
};

// The login background: the entry at the sub-second nanoseconds of `now`
// modulo the number of entries (none without entries; a clock before the
// epoch counts as 0).
[[nodiscard]] std::optional<std::string> pick_login_background(
    std::span<const std::string> backgrounds, std::chrono::system_clock::time_point now);

// The interface scale: `dpi_scale` percent when above 0, else the window's
// own scale factor.
[[nodiscard]] float interface_scale(float dpi_scale, float window_scale_factor);

// The window's own scale factor: physical over logical width; 1 without a
// window or a size.
[[nodiscard]] float window_scale_factor(SDL_Window* window);

// The music-name table's key of a map: the file name after the last '/' or
// '\\', cut at its last '.', in ASCII lower case, with ".rsw"
// ("data/Foo.Bar.gat" gives "foo.bar.rsw").
[[nodiscard]] std::string music_key(std::string_view map_name);

// The sound manager of these settings over `host`'s default output: the
// music and effect volumes (0 for a category switched off) and the stereo
// switch.
[[nodiscard]] audio::SoundManager open_sound_manager(const client::config::Config& config,
                                                     audio::output::AudioHost& host);

// Settings and screens.
struct AppScreens {
  client::config::Config config;
  // Where the settings are saved.
  std::filesystem::path config_path = "config.json";
  ui_component::account::LoginWindow login_window;
  // Login errors and notices of the account screens; closed at start.
  ui_component::game::ConfirmDialog screen_dialog;
  std::optional<ui_component::account::LoginServerListWindow> login_server_list_window;
  std::size_t selected_login_server = 0;
  std::optional<std::string> login_background;
  // Window id to top-left corner, from the saved layout.
  ui_core::WindowPositions saved_window_positions;
  ui_core::StateCache ui_state;
  std::optional<ui_core::UiContext> ui_context;
  // Intents queued outside the interface frame; the frame takes them all.
  std::vector<GameEvent> pending_ui_events;
  bool window_layout_applied = false;
  // The hotkey rows, battle mode and the amount question took the settings'
  // values at a map entry: from then on they hold the player's choice.
  bool in_game_settings_applied = false;
  bool window_focused = true;
};

// For which choice the character-creation preview was last built.
struct CreationPreviewKey {
  bool built = false;
  std::uint16_t hair_style = 0;
  std::uint16_t hair_color = 0;
};

// The pet-capture slot-machine overlay, loaded when first shown.
struct CaptureRouletteAnimation {
  std::optional<formats::act::ActFile> act;
  std::optional<renderer::SpriteTextures> textures;
};

// The game side.
struct AppGame {
  GameState game_state;
  // Unit id to its sprite's animation clock.
  AnimationClocks sprite_animation_clocks;
  Xorshift32 random;
  CreationPreviewKey creation_preview_key;
  CaptureRouletteAnimation capture_roulette;
};

// Effects, audio and game data.
struct AppAssets {
  explicit AppAssets(audio::SoundManager sound_) : sound(std::move(sound_)) {}

  renderer::effect::EffectHolder effect_holder;
  renderer::EffectSpriteCache effect_sprite_cache;
  renderer::effect::StrEffectCache str_effect_cache;
  // The effects' batches and draw lists, refilled every frame in place so
  // that their storage is kept from frame to frame.
  renderer::effect::scene::EffectFrame effect_frame;
  // The unit sprites' batches and lists, kept from frame to frame in the
  // same way.
  SceneStorage scene_storage;
  audio::SoundManager sound;
  // World file name to music file.
  game::sound::bgm_table::Mp3NameTable music_names;
  std::shared_ptr<const formats::GrfArchive> archive;
  // Declared after the archive it shares, so that its worker is joined first.
  std::optional<Gr2Loader> model_loader;
};

// The in-game side: the windows, the frame's effect and sound requests, and
// what the map load keeps for later frames.
struct AppWorld {
  ui::Windows windows;
  effects::EffectQueue effect_queue;
  game::sound::SoundQueue sound_queue;
  // The current map's fog, as loaded (before the `fog` switch).
  std::optional<formats::FogEntry> map_fog;
  // The ground height under a world point, for ground-hugging effects; none
  // without a walk map.
  game::map_cloud::GroundSampler ground_sampler;
};

// The account screens' windows, and what the character server's
// answers fill in.
struct AppAccount {
  std::optional<ui_component::account::ServerListWindow> char_server_list_window;
  std::optional<ui_component::account::CharSelectWindow> char_select_window;
  std::optional<ui_component::account::CharCreateWindow> char_create_window;
  // The character chosen on the character select screen.
  std::optional<game::event::CharacterInfo> selected_character;
};

// The look of a player's layered sprite.
struct PlayerLook {
  std::uint16_t body = 0;  // the job
  std::uint8_t sex = 0;
  std::uint16_t hair_style = 0;
  std::uint16_t hair_colour = 0;
  std::uint16_t clothes_colour = 0;
  std::uint8_t weapon_type = 0;
  std::uint16_t weapon = 0;
  std::uint16_t head_top = 0;
  std::uint16_t head_mid = 0;
  std::uint16_t head_bottom = 0;
  std::uint16_t shield = 0;

  friend bool operator==(const PlayerLook&, const PlayerLook&) = default;
};

// The look a character of the account's list shows: its job, sex, hair and
// equipment as the character server reports them.
[[nodiscard]] PlayerLook player_look_of(const game::event::CharacterInfo& character);

// Rendering and the window.
struct AppView {
  // The renderer is declared after the window, so it goes first.
  std::shared_ptr<SDL_Window> window;
  std::unique_ptr<renderer::Renderer> renderer;
  // Where the windows' archive bitmaps are loaded: the renderer once it
  // exists; headless tests put a stand-in of their own.
  renderer::TexturePreloader* texture_preloader = nullptr;
  bool redraw_requested = false;
};

// The network link.
struct AppNetwork {
  // Declared before the channel, so that it is destroyed after it: the
  // commands close first, then the thread is asked to stop (a connect in
  // progress is cancelled) and joined.
  std::optional<NetworkThread> thread;
  GameChannel game_channel;
  packets::PacketVer packet_version = 0;
  // The network thread's body; tests replace it.
  NetworkBody body = default_network_body();
};

// Frame timing.
struct AppTime {
  MonotonicNow now = Clock::now;
  WallNow wall_now = std::chrono::system_clock::now;
  Clock::time_point start;
  Clock::time_point last_frame;
  Clock::time_point next_frame;
  float fps = 0.0F;
};

// Mouse and keyboard state kept between frames; positions in logical
// pixels.
struct AppInput {
  // Where a right-button camera drag was anchored.
  std::optional<std::array<double, 2>> drag_anchor;
  // What the right button was pressed on, when and where.
  std::optional<std::uint32_t> right_press_player;
  std::optional<std::uint32_t> right_press_target;
  std::optional<Clock::time_point> right_press_time;
  std::array<double, 2> right_press_position{};
  std::array<double, 2> cursor{};
  // Seconds until a held left button repeats its click.
  float hold_click_timer_s = 0.0F;
  bool right_held = false;
  bool right_drag_moved = false;
  bool left_held = false;
  bool alt_held = false;
  bool shift_held = false;
  bool ctrl_held = false;
  // Whether the pointer lies on the interface as the last frame drew it
  // (`interface_rects`): set by each frame, and again by each move of the
  // pointer, so that a press made before the next frame, after the pointer
  // left a window or a pop-up or came onto one, goes where it was made.
  bool pointer_over_ui = false;
  bool left_press_on_ui = false;
  std::vector<ui_core::Rect> interface_rects;
};

struct App {
  // The record with every field at its start value; the clocks may be
  // injected (tests), and the three instants are taken from `now`. The
  // sound manager is the creator's: the program opens the system's output
  // (`audio::SoundManager::disabled()` runs silent).
  [[nodiscard]] static std::unique_ptr<App> create(
      client::config::Config config, audio::SoundManager sound, MonotonicNow now = Clock::now,
      WallNow wall_now = std::chrono::system_clock::now);

  // The first call builds the window and everything that needs it; later
  // calls do nothing.
  void resumed(EventLoop& loop);
  void window_event(EventLoop& loop, const WindowEvent& event);
  // Requests at most one redraw per wake and asks to sleep until the next
  // frame is due.
  void about_to_wait(EventLoop& loop);

  // The first screen and packet version from the configured login servers.
  void setup_initial_screen();
  // Creates both channels and starts the network thread; a thread that
  // cannot start fails the loop.
  void spawn_network(EventLoop& loop);
  // Starts a music track: the file of that name in the `bgm_path` folder,
  // else the archive's "bgm\<name>", else "data/wav/bgm/<name>".
  void play_bgm_track(std::string_view track);

  // The ways of leaving a map reach these three through
  // `events::map_exit::leave_map`, which lists what each way adds.
  // The map scope every way of leaving a map forgets first: its effects,
  // sounds, storage, trade, aiming and the requests in flight on it.
  void forget_map_scope();
  // Removes every unit but the local player and the state bound to the
  // map's units and ground, keeping the player's own sprite.
  void clear_map_actors();
  // What only the session holds, forgotten back at character select: the
  // character, its companions, party, guild and quests, the windows that
  // show them, and the map itself (no map is drawn); the login music starts.
  void forget_session();
  // Loads the map `name` (no ".gat") and everything that depends on it;
  // whether it loaded, so that the player entered it. A map that does not
  // load (missing, damaged, or no archive) opens the missing-map notice and
  // leaves no map entered: the last one's walk grid, coordinates and light
  // go, and a damaged one takes its drawing along. The loader's error is
  // logged once per map name.
  bool load_map(std::string_view name);
  // Loads the textures into the renderer's cache (when both the archive and
  // the renderer exist).
  void preload_item_icons(std::vector<std::string> paths);

  // --- companion area: pushcarts, falcons and the companion AI ---

  // Creates the owner's pushcart sprite of that type (one of the same type
  // is kept, another type replaces it).
  void spawn_cart_visual(std::uint32_t owner, std::uint8_t cart_type);
  // Creates the owner's falcon, hovering behind it (one already there is
  // kept).
  void spawn_falcon_visual(std::uint32_t owner);
  // The point 1.5 cells behind the owner and 25 units above the ground
  // there, where its falcon hovers; none without map coordinates or for an
  // unknown owner.
  [[nodiscard]] std::optional<renderer::Vec3> falcon_orbit_target(std::uint32_t owner) const;
  // Sends the owner's falcon (if any) on its flight to `target`.
  void start_falcon_flight(std::uint32_t owner, renderer::Vec3 target);
  // A homunculus or mercenary record still without a unit id takes the id
  // of the first unit of that type in view (lowest id first).
  void adopt_companion_gid(game::EntityType kind);
  // Sends the requests of a companion engine's intents, in order.
  void dispatch_companion_intents(std::uint32_t companion_id,
                                  std::span<const ai::AiIntent> intents);

  // Applies every game event received since the last frame, in order, then
  // ends the first frame of every unit that appeared. Without a receiver
  // only the flags are cleared.
  void handle_game_events(EventLoop& loop);
  // Sends one encoded request on the current connection, never retried: a
  // request whose answer is awaited goes out only with its wait (through
  // the waits, `events::waits::request`), so here it is refused with one
  // error line per kind; nothing goes out once the connection in game was
  // lost, or while a switch of connection is on its way. The player asked
  // for it: held back, with the line the player knows, between a move to
  // another zone server and its acceptance of the entry.
  void send_request(std::vector<std::uint8_t> bytes);
  // As `send_request`, for the player's answer to what the zone asked (an
  // NPC's page, an invitation, a list to choose from): it goes out to the
  // zone that asked also before that zone accepted the entry.
  void send_answer(std::vector<std::uint8_t> bytes);
  // As `send_request`, for what the client sends by itself (a walk going
  // on, a name looked up, a reaction to news): held back unsaid.
  void send_own_request(std::vector<std::uint8_t> bytes);
  // The client's millisecond clock: time since the start instant (never
  // below 0), the one reader of the clock in milliseconds.
  [[nodiscard]] std::uint64_t elapsed_ms() const;
  // The same wrapping at 2^32, as the server's tick does.
  [[nodiscard]] std::uint32_t now_ms() const;
  // The client's clock in seconds: time since the start instant (never
  // below 0), for everything timed in seconds. Its one reader of the clock
  // in seconds, so that every timer measures from the same instant alike.
  [[nodiscard]] float now_s() const;

  // --- event handling: helpers of the arms and the frame (client/src/events/) ---

  // A unit's world point on the ground (x, height, z): the centre of its
  // drawn cell position; none without a map or for an unknown unit.
  [[nodiscard]] std::optional<formats::Vec3> entity_world_pos(std::uint32_t id) const;
  // Removes every effect attached to the unit, keyed or not.
  void despawn_entity_effects(std::uint32_t id);
  // Queues the sound of one shown hit at the target's world point (or its
  // ground skill unit's); nothing when it has neither. Draws one random
  // number either way.
  void queue_hit_sound(std::uint32_t target, std::uint32_t attacker, bool skill_hit);
  // Puts `count` arrows (at least one) in flight from one cell to another,
  // timed to land `hit_ms` from now, 0.2 s apart; nothing without a loaded
  // map's height grid and coordinates.
  void spawn_arrow_projectile(std::uint16_t source_x, std::uint16_t source_y,
                              std::uint16_t target_x, std::uint16_t target_y, std::int32_t hit_ms,
                              std::uint16_t count);
  // Puts the unit's guild emblem on its skinned model, when both the
  // emblem's model texture and the model are there.
  void apply_guild_emblem_to_model(std::uint32_t unit);
  // The same for every unit in view wearing that guild's emblem.
  void apply_guild_emblem_to_models(std::uint32_t guild_id, std::uint32_t emblem_id);

  // --- skills shown on units and on the ground
  // (client/src/events/skill_damage.cpp, skill_units.cpp) ---

  // A skill's damage on a unit: the caster's motion and effects, the hits
  // scheduled on the target, arrows, sounds and caster replays.
  void handle_skill_damage(const game::event::SkillDamaged& event);
  // The fraction (0..1) of the unit's attack animation at which its hit
  // frame shows, for action group `action` seen from `direction`; 0.5 when
  // the unit's sprite cannot tell.
  [[nodiscard]] float atk_keyframe_fraction(std::uint32_t unit, std::uint64_t action,
                                            std::uint8_t direction) const;
  // Where a skill's trail starts and ends: the caster's and the target's
  // cell centres, 10 units above the ground; none without a loaded map or
  // when either unit is unknown.
  [[nodiscard]] std::optional<std::pair<std::array<float, 3>, std::array<float, 3>>>
  skill_trail_endpoints(std::uint32_t caster, std::uint32_t target) const;
  // Records a visible ground unit; one already there at another cell loses
  // its model, so that the trap-model step builds it again at the new cell.
  void register_skill_unit(std::uint32_t id, const TrapUnit& unit);
  // The nine arrows of an arrow shower from the caster onto the cells
  // around (x, y), landing together at the caster's hit frame; nothing
  // without a loaded map or for an unknown caster.
  void spawn_arrow_shower(std::uint32_t caster, std::uint16_t x, std::uint16_t y);
  // Draws the graffiti text as a texture cached under `key`; false when it
  // could not be made (nothing is tried without a renderer or archive).
  bool build_graffiti_texture(std::string_view key, std::string_view text);
  // Gives up the picture of every ground text whose record is gone or has
  // no picture: whatever removed it (its unit vanished, the map was left,
  // the session ended), its picture goes at the frame's updates, or before
  // the next ground text's picture is made. The places freed go to the
  // texts that have waited longest for one.
  void release_graffiti_pictures();
  // A numbered message of the game's message table, formatted with the
  // arguments, as a chat line in `colour` (red, green, blue, alpha); a
  // number the table lacks is only logged at debug level.
  void add_msg_string_line(std::uint16_t id, std::span<const std::string> arguments,
                           std::array<float, 4> colour);
  // An item's name as the item name table gives it in that identification
  // state ("Item #<id>" without a name), and its icon when the resource
  // table names one.
  [[nodiscard]] std::pair<std::string, std::optional<std::string>> resolve_name_icon(
      std::uint16_t item_id, bool identified) const;
  // The choose-one row of a weapon to refine or repair: "+<level> <name>"
  // above refine level 0.
  [[nodiscard]] ui_component::game::ListRow refine_row(
      const game::event::RefineItemRow& weapon) const;
  // The choose-one row of a plain item.
  [[nodiscard]] ui_component::game::ListRow simple_row(std::uint16_t item_id) const;
  // Tells the player that nothing can be made (message 424 with one OK);
  // nothing without that message.
  void show_cant_make_item();
  // Asks whether the current map becomes star place `which` (the question
  // is the message table's; nothing without it).
  void handle_star_place_request(std::uint8_t which);

  // --- items: the inventory, the cart, the storage and trades
  // (client/src/events/inventory.cpp, storage.cpp, trade.cpp) ---

  // The answer to an equip request: worn locations and, for a visible
  // piece, the player's look and sprite; a failure says so in the chat.
  void handle_inventory_equip_result(std::uint16_t index, std::uint16_t wear_location,
                                     std::uint16_t view_id, bool success);
  // The answer to a take-off request: the piece is no longer worn and its
  // look is cleared.
  void handle_inventory_unequip_result(std::uint16_t index, std::uint16_t wear_location,
                                       bool success);
  // The notice that the storage is locked after three wrong passwords.
  void show_storage_password_penalty();
  // Answers the trade request waiting for the player (accept or refuse); a
  // refusal forgets the requester's name.
  void respond_exchange_request(bool accept);

  // --- zone hand-over, map entry and change, and the session's end
  // (client/src/events/zone.cpp) ---

  // The server moves the player to another zone server.
  void handle_zone_server_changed(std::string_view map_name, std::uint32_t ip, std::uint16_t port);
  // The zone server accepts the player on the session's map, at a cell.
  void handle_map_entered(std::uint16_t x, std::uint16_t y, std::uint8_t direction);
  // The player moves to another map (or the same one) on this server.
  void handle_map_changed(std::string_view map_name, std::uint16_t x, std::uint16_t y);
  // The connection is gone; "User exit" ends the program.
  void handle_disconnected(EventLoop& loop, std::string_view reason);
  // Preloads the archive textures of one window, named as in the map
  // entry's preload list or as the account screens' windows
  // (`events::kCharacterSelect`, `events::kCharacterCreation`); nothing
  // without an archive or a renderer.
  void preload_window(std::string_view window);

  // --- unit auras, player statuses and guild requests of later event
  // topics, called by the arms above (client/src/events/) ---

  // The unit's lasting auras follow its state: each refresher compares what
  // the unit should show with the keyed effects recorded for it and spawns
  // or despawns (client/src/events/auras.cpp). An unknown unit changes
  // nothing.
  void refresh_level_aura(std::uint32_t id);
  void refresh_boss_aura(std::uint32_t id);
  void refresh_detect_aura(std::uint32_t id);
  void refresh_pk_rank_aura(std::uint32_t id);
  // Removes the unit's PK-rank entry and despawns its key.
  void despawn_pk_rank_aura(std::uint32_t id);
  // Spawns again the keyed auras of the local character's active statuses
  // (after a map change), with their remaining time, and its blind overlay
  // (client/src/events/status.cpp).
  void refresh_player_status_buffs();
  // The local character's status icon: on records it (its icon texture
  // preloaded when a renderer and the archive exist) with its value and
  // duration in ms; off forgets it.
  void track_player_status(std::uint16_t icon, bool on, std::uint32_t value = 0,
                           std::uint32_t duration_ms = 0);
  // A status's sound at the unit (nothing when it has no world point) or
  // as an interface sound, by its placement.
  void play_status_sound(std::uint32_t id, const effects::status_buff::StatusSound& sound);
  // The devil status of the local player: the keyed aura of the learned
  // level of SG_DEVIL while on, with its one-shot effect and sound.
  void handle_devil_blind_status(std::uint32_t id, std::uint16_t status, bool on,
                                 const std::optional<effects::status_buff::StatusSound>& sound);
  // Asks for the four guild menu pages (client/src/events/guild.cpp).
  void request_guild_data();
  // Asks once for a guild's emblem: not for id 0, nor when its texture is
  // already loaded.
  void request_entity_guild_emblem(std::uint32_t guild_id, std::uint32_t emblem_version);
  // A unit's option bits, body and health state changed: their sounds, the
  // sprite, pushcart and falcon, the local player's overlay and icons, and
  // the auras (client/src/events/options.cpp).
  void handle_entity_option_changed(std::uint32_t id, std::uint16_t body_state,
                                    std::uint16_t health_state, std::uint32_t option);
  // A unit's shown effect-state bits changed, with its option bits and
  // level: the keyed auras of the bits that came or went.
  void handle_entity_opt3_changed(std::uint32_t id, std::uint32_t option, std::uint16_t level,
                                  std::uint32_t opt3);

  // --- units appearing, vanishing, walking and turning
  // (client/src/events/units.cpp, movement.cpp) ---

  void handle_unit_appeared(const game::event::EntityAppearance& unit);
  void handle_unit_vanished(std::uint32_t id, std::uint8_t vanish_type);
  // Forgets the unit with everything kept for it: its effects, sprite,
  // model, animation clock and failed-model mark.
  void forget_unit(std::uint32_t id);
  void handle_unit_moved(std::uint32_t id, std::uint32_t start_tick, std::uint16_t from_x,
                         std::uint16_t from_y, std::uint16_t to_x, std::uint16_t to_y);

  // --- the account and character-server answers ---
  void handle_login_accepted(game::event::LoginAccepted& event);
  void handle_login_refused(std::uint8_t code);
  void handle_char_server_connect_refused(std::uint8_t code);
  void handle_character_list_received(game::event::CharacterListReceived& event);
  // The request for the first usable map of the list for the character in
  // `slot`; empty when none can be asked for (logged).
  [[nodiscard]] std::vector<std::uint8_t> accessible_map_request(
      const game::event::AccessibleMapsReceived& event, std::uint8_t slot) const;
  void handle_character_created(game::event::CharacterCreated& event);

  // Composes a player's layered sprite from a look and stores it for the
  // unit (sprite_loading.cpp).
  void load_player_sprite(std::uint32_t unit_id, const PlayerLook& look);

  // Copies the window layout, the in-game switches and the window size into
  // the settings, before they are saved.
  void capture_window_state();
  // Writes the settings as they stand. Only the saves at window close, at
  // the return to character select and at an allowed quit capture the
  // window state first.
  void save_settings();

  // Stores a changed set of display preferences in the settings and pushes
  // each changed one into its live consumers (window, renderer, caches,
  // interface context); fog and the effect queue's switch every time.
  // Missing consumers are skipped. `save` writes the settings file.
  void apply_graphics_settings(float dpi_scale, bool fullscreen, bool fog, bool show_skill_effects,
                               const game::display::DisplayOptions& display,
                               const game::cursor::MouseSnapPrefs& snap, bool refuse_trade,
                               bool refuse_party_invite, bool bold_name_plates,
                               bool world_filtering, bool effect_filtering, bool sprite_filtering,
                               bool sprite_upscale, bool save);

  // ---- the frame, in its order (frame.cpp); the render lists and the
  // composition are further down.

  // One whole frame of the client, on a redraw request.
  void run_frame(EventLoop& loop);
  // The current screen's interface.
  [[nodiscard]] ScreenUi build_screen_ui(float t);
  // In game, the interface's wheel delta zooms the camera.
  void apply_wheel();
  // The flags every camera drag and wheel step is given.
  [[nodiscard]] renderer::CameraControlFlags camera_control() const;
  // Edited key bindings replace the settings' and are saved at once.
  void store_edited_key_bindings();
  // Carries out the player's intents of the frame, in order.
  void handle_ui_events(std::vector<GameEvent> intents, EventLoop& loop);
  // Advances the world by one frame (game_updates.cpp); `dt` is capped by
  // the caller, `t` is seconds since the start instant.
  void run_game_updates(float dt, float t);
  // The sounds effects emitted during the updates join the sound queue.
  void queue_effect_sounds();
  // Resolves the sound queue against the listener and plays it.
  void drain_sound_queue(float dt);
  // The cell under the cursor (in game with a map), with its highlight.
  [[nodiscard]] std::optional<std::array<std::int32_t, 2>> update_cell_selector();
  struct CursorQuads {
    std::vector<SpriteQuad> mouse;
    std::vector<SpriteQuad> target;
  };
  // What lies under the cursor over the pickable and floor-item entries,
  // the interface having taken a press (`press_taken`) or not.
  [[nodiscard]] HoverRecord hover_at_cursor(
      const std::optional<std::array<std::int32_t, 2>>& hovered_cell,
      std::span<const RenderEntry> pickable, std::span<const RenderEntry> floor_items,
      bool press_taken) const;
  // A press into the world acts on what lies where it lands: the hover
  // record again, over what the last frame drew.
  void hover_at_press();
  // Hover tracking and the mouse and target cursors, over the frame's unit,
  // pickable and floor-item entries; `dt` advances the cursor animations.
  [[nodiscard]] CursorQuads update_hover(
      const std::optional<std::array<std::int32_t, 2>>& hovered_cell,
      const std::vector<RenderEntry>& units, const std::vector<RenderEntry>& pickable,
      const std::vector<RenderEntry>& floor_items, float dt);
  // Name plates, bars, bubbles and boards over the units, the hovered floor
  // item's label and the unit boxes (client/src/overlay/); empty without a
  // renderer.
  [[nodiscard]] std::vector<ui_core::UiDrawCall> build_overlays(
      const std::vector<RenderEntry>& units, const std::vector<RenderEntry>& floor_items);
  // The name box of the skill being aimed and the level at the cursor.
  [[nodiscard]] std::vector<ui_core::UiDrawCall> build_skill_target_list(
      const std::vector<RenderEntry>& units);

  // --- unit sprites (each does nothing without the archive or renderer) ---

  // Loads and attaches the sprite of any unit; the look values matter for
  // players only.
  void load_entity_sprite(std::uint32_t id, game::EntityType type, std::uint16_t class_id,
                          std::uint8_t sex, std::uint16_t hair_style, std::uint16_t weapon,
                          std::uint16_t shield, std::uint16_t head_top, std::uint16_t head_mid,
                          std::uint16_t head_bottom, std::uint16_t hair_colour);
  void load_player_sprite(std::uint32_t id, std::uint16_t body_job, std::uint8_t sex,
                          std::uint16_t hair_style, std::uint16_t hair_colour,
                          std::uint16_t clothes_colour, std::uint8_t weapon_type,
                          std::uint16_t weapon, std::uint16_t head_top, std::uint16_t head_mid,
                          std::uint16_t head_bottom, std::uint16_t shield);
  // Rebuilds a player's sprite from its current look and option flags.
  void reload_player_sprite(std::uint32_t id);
  [[nodiscard]] SharedSprite build_player_entity_sprite(
      std::uint16_t job, std::uint8_t sex, std::uint16_t hair_style, std::uint16_t hair_colour,
      std::uint16_t clothes_colour, std::uint8_t weapon_type, std::uint16_t weapon,
      std::uint16_t head_top, std::uint16_t head_mid, std::uint16_t head_bottom,
      std::uint16_t shield, bool orc_face, bool gm_look);
  void load_pet_sprite(std::uint32_t id, std::uint16_t class_id, std::uint16_t accessory);
  // Rebuilds every guild member's sprite from the member list.
  void load_guild_member_sprites();
  // The units still without a sprite or model that are worth another try.
  [[nodiscard]] std::vector<std::uint32_t> units_missing_sprites() const;
  // Tries every such unit again.
  void load_missing_entity_sprites();
  // Attaches a loaded skinned model to a unit.
  void spawn_gr2_instance(std::uint32_t unit, std::string_view path);

  // --- render lists (empty without a renderer or a loaded map) ---

  // Logical width and height of the surface.
  [[nodiscard]] std::array<float, 2> logical_size() const;
  // The camera, screen and map the render lists project with; none without
  // a renderer or a loaded map.
  [[nodiscard]] std::optional<ProjectionView> scene_projection() const;
  [[nodiscard]] std::vector<RenderEntry> compute_render_list() const;
  [[nodiscard]] std::vector<RenderEntry> compute_floor_item_render_list(float now) const;
  // Carts first, then falcons.
  [[nodiscard]] std::vector<RenderEntry> compute_cart_falcon_render_list() const;
  // The units' entries the mouse may pick this frame (see `picking_copy`):
  // the frame's hover step reads them.
  [[nodiscard]] std::vector<RenderEntry> picking_entries(
      std::span<const RenderEntry> units_list) const;

  // --- scene composition ---

  // Steps 1 to 9: every list of the frame, without drawing.
  [[nodiscard]] ComposedFrame compose_scene(ComposeInputs inputs);
  // The frame's record for the renderer; it borrows the composed lists.
  [[nodiscard]] renderer::FrameInputs frame_inputs(const ComposedFrame& frame) const;
  // The frame's last step: composes and hands the frame to the renderer.
  void compose_and_render(ComposeInputs inputs);

  // What one entry of the merged render list adds to the frame's shadows,
  // actors and silhouettes, by kind (at `frame.now`). A unit entry may leave
  // afterimages in the effect holder.
  void draw_unit_entry(const RenderEntry& entry, ComposedFrame& frame);
  void draw_floor_item_entry(const RenderEntry& entry, ComposedFrame& frame) const;
  void draw_attached_entry(const RenderEntry& entry, ComposedFrame& frame);
  // The emotion, quest marker, ailment overlays and ice breaks over and
  // under a drawn unit.
  void draw_attached_sprites(const RenderEntry& entry, const game::Entity& unit,
                             ComposedFrame& frame) const;
  // The sprite previews windows show (equipment, cart select, guild heads,
  // the account screens' characters) as interface calls in the frame's
  // parts, each with the insertion index its window recorded.
  void draw_window_previews(ComposedFrame& frame) const;
  // The pet-capture roulette's current frame at the centre of the screen,
  // while the roulette is open and its animation is loaded.
  void draw_capture_roulette(ComposedFrame& frame) const;
  // The local player's PK rank and points on a PK map, then the digit
  // clock, appended to the overhead overlays; each needs its digit sprite
  // and a renderer.
  void draw_screen_digits(std::vector<ui_core::UiDrawCall>& calls,
                          std::vector<renderer::gpu::BindGroup>& bind_groups) const;
  // Where a damage number of `target` sits: a unit's cell or a ground skill
  // unit's cell moved by the world offset and projected; none without a
  // renderer, a loaded map or such a target.
  [[nodiscard]] std::optional<game::damage_number::Anchor> place_damage_number(
      std::uint32_t target, const game::damage_number::Offset& offset) const;
  // Every placeable number as interface draw calls (each remembers where
  // it was last placed); nothing without the digit sprite.
  void draw_damage_numbers(std::vector<ui_core::UiDrawCall>& calls,
                           std::vector<renderer::gpu::BindGroup>& bind_groups);
  // Arrows in flight, then (with a loaded map and its walk grid) graffiti
  // and the marks of area skills, as effect draws.
  [[nodiscard]] std::vector<effects::EffectPrimitiveDraw> extra_primitives() const;
  // Fills the frame's extra primitives and composes its effects; nothing
  // without a renderer.
  void compose_effects(ComposedFrame& frame);
  // The light that falls on a sprite at a fractional cell position: the
  // map's actor lightmap while the renderer's lightmaps are on, else white.
  // A unit's entry, when given, keeps the light of its last position.
  [[nodiscard]] std::array<float, 3> actor_light(float x, float y,
                                                 UnitFrames::Entry* own = nullptr) const;

  // --- the per-frame updates' steps, in the order `run_game_updates` runs
  // them (game_updates*.cpp) ---

  void update_creation_preview(float t);
  void prune_statuses();
  void update_unit_movement(float dt, float t);
  void update_camera_follow(float dt);
  void repeat_held_click(float dt_s);
  void tick_unit_states(float dt);
  void update_queued_move();
  void drive_companion_ai(float dt);
  void update_damage_numbers(float dt);
  void process_scheduled_hits();
  void fire_caster_replays();
  void update_floor_item_drops(float t);
  void request_producer_names();
  void update_arrows(float dt);
  void continue_pickup();
  void continue_player_actions(float dt_s);
  void take_model_arrivals();
  void retry_missing_sprites();
  void animate_units(float dt);
  void animate_gr2_instances(float dt, float t);
  void update_footprints(float dt);
  void update_hover_bobbing(float dt);
  void animate_carts_and_falcons(float dt);
  void update_pet_roulette(float dt);
  void update_fades(float dt);
  void update_bubbles_and_digit_clock(float dt);
  void update_map_light(float dt);
  void update_ambient_schedulers(float dt);
  void trace_queued_effects();
  void run_effect_runtime(float dt);
  void update_camera_shake_and_str_preload();
  void take_number_requests();
  void update_trap_models();
  // The player's own actions around the cast marks (both within
  // `continue_player_actions`): the attack repeat timer, auto-attack and the
  // progress bar first; the three pending skill targets after.
  void continue_attack(float dt_s);
  void continue_pending_skills();
  void update_cast_marks(float dt);

  // --- the mouse in the world: cell picking, the left click and the walk,
  // attack and pickup actions (client/src/input/) ---

  // The cell under the cursor this frame; none without a renderer or a
  // loaded map's coordinates.
  [[nodiscard]] std::optional<std::array<std::int32_t, 2>> hovered_cell() const;
  // The whole left-click decision over the world: every outcome is a
  // request to the server (or a change of what waits for one).
  void handle_left_click();
  // With the input trace on, logs a left click on the world before it acts:
  // the companion order it gives (`alt_order`: the Alt order to the
  // mercenary, which goes out without the click's decision) and the unit
  // under the cursor.
  void trace_left_click(bool alt_order) const;
  // Starts attacking a unit or ground unit; true when the attack request
  // went out or the player started walking toward the target.
  bool begin_attack(std::uint32_t target, bool continuous);
  void send_attack_packet(std::uint32_t target);
  // Ends continuous attacking, cancelling the lock-on when one is set.
  void stop_attacking();
  // Asks to walk until within `range` cells of (to_x, to_y); true when a
  // move request went out or the player already walks there (or has just
  // asked to).
  bool try_move_toward(std::uint16_t to_x, std::uint16_t to_y, std::uint16_t from_x,
                       std::uint16_t from_y, std::int16_t range);
  // A walk `try_move_toward` asked for is still unanswered, for a second at
  // most: the player is as good as walking.
  [[nodiscard]] bool walk_answer_awaited() const;
  // A seated player only turns toward (x, y); true when the player sits.
  bool turn_while_sitting(std::int32_t x, std::int32_t y);
  // Picks the pending floor item up when in reach, else walks on to it.
  void check_pending_pickup();
  // Casts a ground skill now (the skills that write a text ask for it
  // first).
  void cast_on_ground(models::enums::SkillEnum skill, std::uint16_t level, std::uint16_t x,
                      std::uint16_t y);
  // The player is hidden and cannot tunnel.
  [[nodiscard]] bool player_hide_move_blocked() const;
  // The local player cannot act: a disabling status, an immobile body state
  // (1 to 4) or an open vending shop.
  [[nodiscard]] bool is_local_player_incapacitated() const;
  // Sends the queued move (to where the player can walk) and empties the
  // queue.
  void send_queued_move();
  // Ends a running progress bar and tells the server.
  void finish_progress_bar();

  // --- event handling: what the mouse actions ask of it ---

  // Opens the pet-capture roulette on a monster and stops waiting for one;
  // the first call that finds the slot machine in the archive while a
  // renderer exists loads its animation, kept for every later spin.
  void open_capture_roulette(std::uint32_t target);
  // Sends the act the pet shows for request `request` (0 to 6) from its
  // hunger and intimacy; nothing without a pet, for a request beyond the
  // table or where the table has no act.
  void emit_pet_act(std::uint8_t request);
  // Closes the player's own vending shop.
  void close_own_shop();
  // The cell of a unit (its drawn position rounded and clamped to
  // 0..65535; none when not finite) or of a ground skill unit.
  [[nodiscard]] std::optional<std::array<std::uint16_t, 2>> attack_target_cell(
      std::uint32_t target) const;
  // Whether the skill cools down at the time elapsed since the start.
  [[nodiscard]] bool skill_on_cooldown(models::enums::SkillEnum skill) const;

  // --- intents that reach beyond one request (client/src/events/*_intents.cpp) ---

  // Lists the emblem pictures of the emblem folder, decodes each new one
  // into the texture cache and opens the emblem picker with them; nothing
  // opens without a renderer.
  void open_emblem_picker();
  // A companion skill chosen in its window: aims it (a unit, the ground or
  // a trap) or hands it to the companion's AI at once.
  void handle_request_companion_use_skill(std::uint16_t skill_id, std::uint16_t level,
                                          bool is_mercenary);

  // --- skills: using them, the auto-counter stance and the hotkeys
  // (client/src/events/skill_use.cpp, skills.cpp) ---

  // The one entry for using a skill: enters the targeting its target type
  // asks for, marked with its source, or sends the use request at once for
  // a skill used on oneself (the player's waits while it cools down, an
  // item's does not). While hidden only the skills usable from hiding go
  // on; the cart change opens the cart selection instead of sending
  // anything.
  void request_use_skill(models::enums::SkillEnum skill, std::uint16_t level, AimSource source);
  // Removes the cast mark of `caster` (0: the local player) and the lock-on
  // effect on the unit it aimed at.
  void remove_cast_mark(std::uint32_t caster);
  // Puts the unit into the auto-counter stance; the local player also
  // turns to its target and tells the server.
  void start_autocounter_channel(std::uint32_t unit);
  // Moves the hotkey slots holding the skill to its new level and tells the
  // server of each changed slot, in slot order.
  void sync_hotkey_skill_level(models::enums::SkillEnum skill, std::uint16_t old_level,
                               std::uint16_t new_level);
  // --- timed hits: the effects of one landed hit ---

  // Shows the effects of hit `hit` on the unit (or ground skill unit)
  // `target`: nothing for a hit without damage; travelling effects fly from
  // the attacker when both positions are known.
  void spawn_hit_effect(std::uint32_t target, const game::scheduled_hit::ScheduledHit& hit);

  // --- hover tracking, hotkey actions, companion commands and the unit
  // menus (hover area) ---

  // Performs the action bound to a key chord.
  void dispatch_action(game::keybinding::HotkeyAction action);
  // Runs the chat shortcut of an Alt+digit slot; nothing for a slot beyond
  // the list or an empty text.
  void trigger_shortcut(std::size_t index);
  // The mouse command for the homunculus (0) or the mercenary (1) on the
  // unit under the cursor, or on the hovered cell without one.
  void issue_owner_command(std::uint8_t companion, std::optional<std::uint32_t> target);
  // Hands a command to a companion's AI: its reserved slot when `reserved`,
  // else its command slot; dropped (and logged) without that companion out.
  void push_owner_command_to(bool is_mercenary, ai::OwnerCommand command, bool reserved);
  // The own pet's menu at the cursor; true when it opened.
  bool open_pet_context_menu(std::optional<std::uint32_t> target);
  // Another player character's menu at the cursor, when the target is one.
  void open_entity_context_menu(std::optional<std::uint32_t> target);
  // The chat room whose board over its owner contains the cursor.
  [[nodiscard]] std::optional<std::uint32_t> hovered_chat_room(
      std::span<const RenderEntry> pickable) const;
  // The owner of the vending board that contains the cursor.
  [[nodiscard]] std::optional<std::uint32_t> hovered_vending_board(
      std::span<const RenderEntry> pickable) const;
  // Runs a chat line as if typed: guild chat ("$"), party chat ("%"), a
  // "/" command, else public chat.
  void run_chat_command(std::string_view text);
  // Carries out one "/" command line.
  void handle_slash_command(std::string_view line);
  // Writes "Unknown command: " with the line's first word.
  void reply_unknown_command(std::string_view line);
  // Turns the local player's body by `eighths` of a turn and tells the
  // server; nothing without a local player.
  void turn_body(std::uint8_t eighths);
  // Forgets the companion targets whose companion is not out, whose unit
  // is gone, or whose cell the companion has reached.
  void tidy_companion_targets();

  // Declared first so that they go last: the settings outlive everything.
  AppScreens screens;
  AppGame game;
  AppAssets assets;
  AppTime time;
  AppInput input;
  AppWorld world;
  AppAccount account;
  AppCompanion companion;
  AppView view;
  AppNetwork network;
  AppEvents event_handling;
  AppHover hover;

 private:
  App(client::config::Config config, audio::SoundManager sound, MonotonicNow now, WallNow wall_now);
  void load_archive_data();
  // Loads and uploads the fixed sprites; a missing one leaves its slot empty.
  void load_fixed_sprites(const formats::GrfArchive& archive);
  // Stores a built sprite under the unit (and the cache key, when given).
  void attach_sprite(std::uint32_t id, renderer::EntitySprite sprite,
                     std::optional<std::string> cache_key);

  // Input beyond the interface: modifier flags, keys, the cursor and the
  // mouse buttons (client/src/input/keyboard_mouse.cpp).
  void route_input(const ui_core::UiEvent& event);
  // A key press or repeat; releases do nothing.
  void handle_key_press(std::optional<ui_core::KeyCode> physical);
  // The cursor at (x, y) physical pixels; a held right button drags the
  // camera.
  void handle_cursor_move(double x, double y);
  void handle_mouse_button(ui_core::event::PointerButton button, bool pressed);
  // A companion that mouse commands reach: out, with a unit id (and the
  // homunculus not away).
  [[nodiscard]] bool homunculus_usable() const;
  [[nodiscard]] bool mercenary_usable() const;
  // The in-game interface: windows, then the debug lines.
  void build_in_game_ui(ui_core::UiFrame& frame, std::vector<GameEvent>& intents);
  void draw_debug_lines(ui_core::UiFrame& frame);
  // The account screens' background picture and the screen's own window.
  static void draw_account_background(ui_core::UiFrame& frame,
                                      const std::optional<std::string>& path);
  [[nodiscard]] std::vector<GameEvent> build_account_window(ui_core::UiFrame& frame,
                                                            std::uint8_t screen_id);
  // The widget id of the login window's focused field.
};

}  // namespace kelvanor::client_core
