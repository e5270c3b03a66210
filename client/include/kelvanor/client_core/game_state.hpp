// The game side of the session: the world around the player, the character,
// the companions, the social lists, the session and screen, the data tables
// read at start, the caches of built sprites, and the one confirmation that
// waits for a yes or no. The `App` owns exactly one.
//
// Owns: `GameState` and its parts, `ConfirmCallback` (the pending
// confirmation), the saved-layout functions `apply_window_state` and
// `extract_window_state`.
// Threads: main thread only; nothing is locked.
// Failure: nothing fails; a confirm answer with no pending callback
// produces no intent.
#pragma once

#include <kelvanor/ai/config.hpp>
#include <kelvanor/client/config/window_state.hpp>
#include <kelvanor/client_core/events/effect_keys.hpp>
#include <kelvanor/client_core/events/server_clock.hpp>
#include <kelvanor/client_core/test_seams.hpp>
#include <kelvanor/client_core/trap_models.hpp>
#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/common/server_keyed_flat_map.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/formats/pettalk.hpp>
#include <kelvanor/game/arrow.hpp>
#include <kelvanor/game/banner.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/chat_room.hpp>
#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/cooldown.hpp>
#include <kelvanor/game/damage_number.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/doridori.hpp>
#include <kelvanor/game/effects.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/floor_item.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/game/lightmap.hpp>
#include <kelvanor/game/map_cloud.hpp>
#include <kelvanor/game/minimap_mark.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/game/poptip.hpp>
#include <kelvanor/game/progress_bar.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/game/scheduled_hit.hpp>
#include <kelvanor/game/screen.hpp>
#include <kelvanor/game/show_digit.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/game/sound/ambient.hpp>
#include <kelvanor/game/sound/repeat.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/network/session.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_core/state.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::formats {
struct ActFile;
}  // namespace kelvanor::formats

namespace kelvanor::client_core {

using GameEvent = game::event::GameEvent;

// The screen byte: which screen the client shows (the constants are those
// the event declarations name).
namespace screen = ::kelvanor::game::screen;

// --- the pending confirmation ---

// The answer callback of a yes/no question: called at most once with the
// answer (yes = true), it returns the intent the answer produces, if any.
// Move-only, so that it may own what it captured.
class ConfirmCallback {
 public:
  ConfirmCallback() = default;
  template <class F>
  requires std::is_invocable_r_v<std::optional<GameEvent>, F&, bool> &&
      (!std::is_same_v<std::remove_cvref_t<F>, ConfirmCallback>)
          ConfirmCallback(F f)  // NOLINT(google-explicit-constructor): a callable is a callback
      : holder_(std::make_unique<Holder<F>>(std::move(f))) {}

  [[nodiscard]] explicit operator bool() const { return holder_ != nullptr; }
  std::optional<GameEvent> operator()(bool yes) { return holder_->call(yes); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual std::optional<GameEvent> call(bool yes) = 0;
  };
  template <class F>
  struct Holder final : Base {
    explicit Holder(F&& f) : fn(std::move(f)) {}
    std::optional<GameEvent> call(bool yes) override { return fn(yes); }
    F fn;
  };
  std::unique_ptr<Base> holder_;
};

// The answer callbacks of the questions event handling asks, one per kind,
// each keeping the value the answer must carry.
namespace confirm {
[[nodiscard]] ConfirmCallback guild_invitation(std::uint32_t guild_id);
[[nodiscard]] ConfirmCallback guild_alliance(std::uint32_t account_id);
[[nodiscard]] ConfirmCallback party_invitation(std::uint32_t party_id);
// Both ids of the asking player.
[[nodiscard]] ConfirmCallback friend_request(std::uint64_t account_and_character);
// Yes opens the storage password window for a new password; no does nothing.
[[nodiscard]] ConfirmCallback storage_password();
[[nodiscard]] ConfirmCallback adoption();
// The ids travel with the pending proposal, not with the answer.
[[nodiscard]] ConfirmCallback marriage_proposal();
// Yes confirms the star place; no does nothing.
[[nodiscard]] ConfirmCallback star_place(std::uint8_t which);
[[nodiscard]] ConfirmCallback trade_request();
}  // namespace confirm

// --- the parts ---

// A ground skill unit: where it stands and what it is.
struct TrapUnit {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t unit_type = 0;
  // Where its model stands: the cell centre at the ground height (x,
  // height, z).
  std::array<float, 3> position{};
};

// A graffiti text written on the ground.
struct Graffiti {
  std::string text;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  // The picture's turn on the ground, radians.
  float angle = 0;
  // Whether its picture was made: a ground text without one draws nothing.
  bool pictured = false;
};

// The ground texts kept without a picture while the pictures' bound is
// reached, in the order each was refused one: the first gets the next place
// that frees, so that no stream of new texts keeps an old one blank. Each id
// waits once, and leaves when its text goes.
class GraffitiQueue {
 public:
  // Adds `id` at the end, unless it waits already (it keeps its place).
  void push(std::uint32_t id);
  // Takes `id` out; nothing when it does not wait.
  void erase(std::uint32_t id) { (void)ids_.remove(id); }
  // Takes out the id that has waited longest; none when nothing waits.
  std::optional<std::uint32_t> pop();
  void clear() { ids_.clear(); }
  [[nodiscard]] bool contains(std::uint32_t id) const { return ids_.contains(id); }
  [[nodiscard]] std::size_t size() const { return ids_.size(); }

 private:
  // Only ground texts the map holds wait: no more than it holds.
  struct WaitingRows {
    using Row = std::uint32_t;
    using Key = std::uint32_t;
    static constexpr std::size_t kBound = game::kMaxInView;
    static Key key_of(Row id) { return id; }
    static void warn_full(Row refused);
  };
  game::KeyedList<WaitingRows> ids_;
};

// The mark drawn under a casting unit.
struct CastMark {
  // The ground an area skill is cast on: side × side cells around a centre
  // cell, tinted; its picture turns with the mark's `angle`.
  struct Area {
    std::array<float, 3> colour{1.0F, 1.0F, 1.0F};
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t side = 0;
  };

  float elapsed = 0;  // seconds
  float total = 0;
  // What the per-frame updates turn and count down: kind 0 turns by
  // `angular_speed` radians a second; every kind lives `remaining` seconds.
  std::uint8_t kind = 0;
  float angle = 0;  // radians
  float angular_speed = 0;
  float remaining = 0;
  // The unit the cast aims at, which shows the lock-on mark meanwhile.
  std::optional<std::uint32_t> target{};
  // None: a mark on a unit, which draws no ground.
  std::optional<Area> area{};
};

// The ice of a unit whose freeze ended, breaking at its feet: the break
// starts when it is first drawn and is dropped once it has played.
struct FreezeShatter {
  std::optional<float> start;  // frame time in seconds
  std::uint32_t unit_id = 0;
};

// A talk-box text over a ground point.
struct TalkBoxBubble {
  std::array<float, 3> position{};
  std::string text;
  float remaining = 0;  // seconds
  // Seconds since it was set; it goes at 5 s.
  float age = 0;
};

// Logs the one warning of a kind of the map's things that reached
// `game::kMaxInView`, naming the first id refused.
void warn_in_view_full(std::string_view kind, std::uint32_t refused);

// The things of one kind a server puts on the map by id without being
// asked, at most `game::kMaxInView` of them: a new id past it is not kept,
// with one warning naming `Kind` for the holder's lifetime.
template <class V, const std::string_view& Kind>
struct InViewTraits {
  using Key = std::uint32_t;
  using Value = V;
  static constexpr std::size_t kBound = game::kMaxInView;
  static void warn_full(std::uint32_t refused) { warn_in_view_full(Kind, refused); }
};
inline constexpr std::string_view kFloorItemsKind = "floor items";
inline constexpr std::string_view kSkillUnitsKind = "ground skill units";
inline constexpr std::string_view kTrapsKind = "hidden traps";
inline constexpr std::string_view kGroundEffectsKind = "ground effects";
inline constexpr std::string_view kGraffitiKind = "graffiti";
inline constexpr std::string_view kCastMarksKind = "cast marks";
inline constexpr std::string_view kQuestMarkersKind = "quest marks";
using GroundUnits = game::KeyedMap<InViewTraits<TrapUnit, kSkillUnitsKind>>;

// The state bound to the current map.
struct World {
  // The most arrows in flight: far above what a volley or a crowd of
  // archers shoots, so that only a server asking for ever more reaches it.
  static constexpr std::size_t kMaxArrows = 1024;

  game::EntityCollection entities;
  // In flight, at most kMaxArrows: added through `launch_arrow`.
  std::vector<game::arrow::ArrowProjectile> arrows;
  std::vector<FreezeShatter> freeze_shatters;
  common::ServerKeyedMap<models::enums::EffectId, std::uint32_t> effect_values;
  game::KeyedMap<InViewTraits<game::FloorItem, kFloorItemsKind>> floor_items;  // by object id
  GroundUnits skill_units;
  // The hits due on a ground skill unit, for those `skill_units` holds.
  common::ServerKeyedMap<std::uint32_t, game::scheduled_hit::ScheduledHitQueue> scheduled_hits;
  game::KeyedMap<InViewTraits<TrapUnit, kTrapsKind>> traps;
  // The ground skill units whose effect is shown, by unit id (the effect's
  // key).
  game::KeyedMap<InViewTraits<TrapUnit, kGroundEffectsKind>> ground_effects;
  game::KeyedMap<InViewTraits<Graffiti, kGraffitiKind>> graffiti;
  // The texts of `graffiti` that wait for a picture.
  GraffitiQueue graffiti_waiting;
  game::KeyedMap<InViewTraits<CastMark, kCastMarksKind>> cast_marks;
  // The bubbles of the units `skill_units` and `traps` hold.
  common::ServerKeyedMap<std::uint32_t, TalkBoxBubble> talk_boxes;

  // Forgets everything that belongs to the map; the units in view and the
  // effect values stay.
  void clear_map_scoped();
  // Sets the arrow flying, unless kMaxArrows are (one warning for the
  // world's lifetime); whether it flies.
  bool launch_arrow(const game::arrow::ArrowProjectile& arrow);

 private:
  bool arrow_bound_reported_ = false;
};

// Skill targeting and pending skills name no skill with this value.
inline constexpr std::uint16_t kNoSkill = 65535;

// What set a skill's aim going: the player (the skill tree, a hotkey) or an
// item that casts a skill (a scroll), whose use is spent already. A right
// press on the world, which starts a camera drag, ends the player's aim and
// keeps an item's.
enum class AimSource : std::uint8_t { Player, Item };

// What the player's clicks and keys have set in motion.
struct PlayerActions {
  std::optional<std::uint32_t> attack_target;
  std::optional<std::uint32_t> last_attack_request;
  // Seconds until the attack on the target may be asked for again.
  float attack_repeat_timer_s = 0;
  std::uint16_t attack_range = 0;
  bool continuous_attack = false;
  bool lock_on = false;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> queued_move;
  std::uint8_t queued_move_awaited_state = 255;  // 255 = none
  std::optional<std::uint32_t> pending_pickup;   // floor item object id
  // 0 unit, 1 ground, 2 skill unit, 65535 none.
  std::uint16_t targeting_mode = kNoSkill;
  std::uint16_t targeting_skill = 0;
  std::uint16_t targeting_level = 0;
  AimSource targeting_source = AimSource::Player;
  std::uint16_t pending_unit_skill = kNoSkill;
  std::uint16_t pending_unit_skill_level = 0;
  std::uint8_t pending_unit_skill_flag = 0;
  // The production skill whose item list the server sends next (arrow
  // making or potion creation), kNoSkill for none.
  std::uint16_t production_skill = kNoSkill;
  std::optional<std::uint16_t> pending_ground_skill;
  std::uint16_t pending_ground_skill_level = 0;
  std::pair<std::uint16_t, std::uint16_t> pending_ground_cell{};
  std::uint16_t pending_trap_skill = kNoSkill;
  std::uint16_t pending_trap_skill_level = 0;
  std::uint32_t pending_trap_id = 0;
  std::uint8_t pending_companion_move = 2;  // 0 homunculus, 1 mercenary, 2 none
  std::optional<std::uint16_t> pending_companion_skill;
  bool no_shift = false;
  bool no_ctrl = false;
  bool marriage_proposal_pending = false;
  // A walk toward a target the player's actions asked for, which the
  // server has not answered yet: its destination, and when it was asked
  // (seconds since the start). A skill waiting for range waits for it
  // instead of going out where the player stands, and it is not asked for
  // again meanwhile.
  struct WalkInFlight {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    float asked_at_s = 0.0F;
  };
  std::optional<WalkInFlight> walk_in_flight;

  // The rest of the companion skill being aimed: its level, the companion
  // that uses it and what it is aimed at (0 a unit, 1 a ground cell, other
  // values a ground skill unit).
  std::uint8_t pending_companion_skill_level = 0;
  bool pending_companion_skill_mercenary = false;
  std::uint8_t pending_companion_skill_aim = 0;
  // The unit a weapon repair was last used on.
  std::optional<std::uint32_t> repair_target;

  // A skill an item casts is being aimed: its target selection outlasts a
  // right press and holds back the mercenary's Alt order.
  [[nodiscard]] bool item_aim_pending() const {
    return targeting_mode != kNoSkill && targeting_source == AimSource::Item;
  }
};

struct Prefs {
  bool refuse_party_invite = false;
  // Misses show a number too (toggled by a chat command).
  bool miss_text = false;
  // Other players' public chat stays out of the chat window (toggled by a
  // chat command).
  bool hide_public_chat = false;
};

// The companion AI settings file, in the working directory beside
// "config.json".
inline constexpr std::string_view kCompanionAiFile = "companion_ai.json";

struct Companions {
  // The capture roulette is closed.
  static constexpr std::uint8_t kRouletteClosed = 2;

  std::optional<std::uint32_t> pet;  // the pet's id while one is out
  // The pet's name, class and condition as the server reports them.
  game::pet::PetState pet_state;
  std::optional<game::companion::HomunculusState> homunculus;
  std::optional<game::companion::MercenaryState> mercenary;
  // The companion AI settings and tactics ("companion_ai.json").
  ai::CompanionAiConfig ai_config;
  bool capture_awaiting = false;
  // Capture mode: from the server's start of capturing until its result.
  bool capture_mode = false;
  std::uint8_t capture_roulette = kRouletteClosed;
  // The roulette's spin: its animation stage and frame, and when it closes
  // once the result has played.
  game::pet::PetRoulette roulette;
  // While the roulette is open: the monster to capture and whether the
  // capture's result came back (the request itself is awaited by the waits).
  std::uint32_t capture_target = 0;
  bool capture_result_arrived = false;
  // The egg chosen to hatch (its inventory index), marked damaged until the
  // pet goes back into it.
  std::optional<std::int16_t> pending_pet_egg;
};

// The map's light: where the current levels head, and how they blend.
struct MapLight {
  float red = 1.0F;
  float green = 1.0F;
  float target_red = 1.0F;
  float target_green = 1.0F;
  float blue = 1.0F;
  std::array<float, 3> blend{0.3F, 0.3F, 0.3F};
  bool night = false;
  bool changed = false;
};

struct Schedulers {
  game::effects::AmbientEffectScheduler ambient_effects;
  game::sound::ambient::AmbientSoundScheduler ambient_sounds;
  game::sound::repeat::RepeatSoundScheduler repeat_sounds;
  game::map_cloud::MapCloudScheduler clouds;
  MapLight light;
};

// The camera's view of one kind of map.
struct CameraView {
  float yaw = 0.0F;
  float pitch = 0.9599311F;  // 55 degrees
  float distance = 200.0F;

  friend bool operator==(const CameraView&, const CameraView&) = default;
};

// Map types on which players carry a PK rank.
[[nodiscard]] constexpr bool is_pk_map_type(std::uint8_t type) { return type == 1 || type == 5; }

// What a request named that its answer names again (the slot, the
// character, the account, the room or mail, the name): an answer is taken
// only for the same; a part either side leaves unset is not compared.
struct AwaitedNames {
  std::optional<std::uint8_t> slot = std::nullopt;
  std::optional<std::uint32_t> character_id = std::nullopt;
  std::optional<std::uint32_t> account_id = std::nullopt;
  std::optional<std::uint32_t> object_id = std::nullopt;
  std::optional<std::string> name = std::nullopt;
};

// What the answer of a request needs that it does not name: the text of a
// whisper, the title of a shop or chat room, the room's limit and public
// flag, the player to invite once a party is made.
struct AwaitedKept {
  std::string text = {};
  std::uint16_t limit = 0;
  std::uint8_t flag = 0;
  std::optional<std::uint32_t> invite = std::nullopt;
  // How many answers the request gets: one, but for a purchase from a
  // player's shop, which the server answers item by item.
  std::uint16_t answers = 1;
};

// One request whose answer the client awaits: the request, what it named
// and kept, and when it was sent (`App::now_ms`). Written when the request
// goes out and taken by its answer in one place (the waits): an answer acts
// only when it takes the record, once, for what the request named. The
// answer, a refusal, the end of its lifetime or the end of its connection
// ends it (every switch of connection ends every record, so a record is
// always one of the connection asked for last).
struct ServerWait {
  enum class Stage : std::uint8_t {
    // The way into and out of the game: one at a time.
    Login,
    CharacterList,
    CharacterChoice,
    // The map of the accessible-maps list, asked for the character chosen.
    AccessibleMap,
    ZoneEntry,
    Restart,
    Quit,
    CharacterCreation,
    DeletionReservation,
    Deletion,
    DeletionCancel,
    // In game: the player's requests the zone server answers, each awaited
    // beside the others.
    ShopOpening,
    PartyCreation,
    PartyInvitation,
    Whisper,
    WhisperBlock,
    WhisperBlockAll,
    StatusCheck,
    ChatRoomCreation,
    ChatRoomEntry,
    TradeRequest,
    FriendRequest,
    GuildCreation,
    GuildInvitation,
    // The alliance offered to another guild, which its master answers.
    GuildAlliance,
    GuildAntagonist,
    MailSending,
    MailDeletion,
    MailReturn,
    StoragePassword,
    AccountName,
    NpcPurchase,
    NpcSale,
    // A player's shop: its list, and a purchase from it.
    ShopList,
    ShopPurchase,
    // The equipment a card fits, asked before the card is inserted.
    CardInsertList,
    ItemDrop,
    Capture,
  };
  static constexpr std::uint32_t kAnswerDeadlineMs = 30'000;
  Stage stage = Stage::Login;
  std::uint32_t since_ms = 0;
  AwaitedNames named = {};
  AwaitedKept kept = {};
};

// The waits' holder of what only they touch, of their own translation unit
// alone (internal linkage): no other file can link to what it does.
namespace events::waits {
namespace {
struct LinkAccess;
}  // namespace
}  // namespace events::waits

// Everything the client awaits, and which connection may answer it. A
// record is written only with the send of its request (`events::waits`);
// everyone else reads.
class ServerWaits {
 public:
  // The kinds of answer ignored for answering nothing the client awaits,
  // each logged once a session.
  std::set<std::uint16_t> unawaited_reported;
  // The requests refused for going out without their wait, and those not
  // sent for want of a connection, each logged once a run.
  std::set<std::string, std::less<>> unsent_reported;

  // The connection asked for last: each connect the client asks for raises
  // it (0 before the first), and only its events act.
  [[nodiscard]] std::uint32_t connection() const { return connection_; }
  // Whether a request of `stage` is awaited.
  [[nodiscard]] bool awaits(ServerWait::Stage stage) const {
    return std::ranges::any_of(records_, [stage](const ServerWait& w) { return w.stage == stage; });
  }
  // What is awaited, oldest first.
  [[nodiscard]] std::span<const ServerWait> awaited() const { return records_; }

 private:
  // The records and the connection's bookkeeping are the waits' alone
  // (`events::waits`); tests set up what a client awaits through their own
  // seam.
  friend struct events::waits::LinkAccess;
#ifdef KELVANOR_TEST_SEAMS
  friend struct testing::WaitsSeam;
#endif

  // Oldest first: at most one of the way into and out of the game, and
  // the in-game requests beside it.
  std::vector<ServerWait> records_;

  std::uint32_t connection_ = 0;
  // The last connection asked for has sent something, so it stands.
  bool heard_ = false;
  // The connection the pending switch closed, while the new one has not
  // been heard from: a move it still sends replaces the address of the
  // connect not yet made. None otherwise.
  std::optional<std::uint32_t> replaced_;
  // The address of the connection asked for last; empty once the client
  // has ended its connection.
  std::string address_;
  // The commands of the last switch asked for, not yet handed to the
  // network: a later switch replaces them, so that however many switches
  // one frame's events ask for, the network is asked for one connection.
  std::vector<network::NetworkCommand> unsent_switch_;
  // The closed connection whose dropped events were last reported (one
  // warning each).
  std::optional<std::uint32_t> stale_reported_;
};

struct SessionState {
  std::optional<std::string> current_map;
  // The map `current_map` names loaded: the player entered it. A map whose
  // data did not load keeps its name there and is not entered, so the
  // server is never told it was.
  bool map_entered = false;
  // The maps whose data failed to load, each reported once a run however
  // often a server sends the player there.
  common::ReportedOnce<std::string> failed_maps;
  std::optional<formats::gat::GatFile> walk_grid;
  std::optional<formats::MapCoordinates> coordinates;
  std::optional<game::lightmap::ActorLightmap> lightmap;
  std::uint64_t map_property_flags = 0;
  std::uint8_t map_property_type = 0;
  // The local player is under the illusion status: the screen ripples.
  bool screen_ripple = false;
  // The cast bar; none while idle.
  std::optional<game::progress_bar::ProgressBar> progress_bar;
  // The server's clock as the time answers set it, and the round trips of
  // the time requests (milliseconds).
  events::ServerClock server_clock;
  std::uint32_t last_round_trip = 0;
  float average_round_trip = 0;  // smoothed over the samples
  std::uint32_t round_trip_samples = 0;
  CameraView outdoor_view;
  CameraView indoor_view;
  bool indoor = false;
  // Set after a successful map load, cleared by the full session change
  // (back to character select), which takes the map off the screen: the
  // render list and scene composition produce nothing without a map. A map
  // change keeps it, so a move within the loaded map keeps drawing it.
  bool map_loaded = false;
  // Set when the player dismisses the message of a lost connection: the
  // frame then ends the program without saving.
  bool quit = false;
  bool disconnected = false;
  // The server answers the client awaits, and the connection asked for.
  ServerWaits waits;
  std::optional<network::Session> login_session;
  std::uint8_t screen = screen::kLogin;
};

// The built sprite of a unit and the visuals attached to a unit, made by
// sprite loading.
struct UnitSprite;
struct CartVisual;
struct FalconVisual;

// A sprite the client draws by itself, uploaded once.
struct FixedSprite {
  renderer::SpriteTextures textures;
  formats::act::ActFile act;
};

// The fixed sprites, each empty when the archive lacks it.
struct AssetHandles {
  std::optional<FixedSprite> cursor;
  std::optional<FixedSprite> emotion;
  // By overlay kind: 0 stun, 1 sleep, 2 curse, 3 frozen.
  std::map<std::uint8_t, FixedSprite> status_overlays;
  std::optional<FixedSprite> damage_number;
  std::optional<FixedSprite> damage_miss_msg;
  std::optional<FixedSprite> rank_font;
  std::optional<FixedSprite> time_font;
  // Floor-item sprites by the item's object id (each item on the ground has
  // its own); emptied on every map change.
  common::ServerKeyedMap<std::uint32_t, std::shared_ptr<UnitSprite>> floor_item_sprites;
  // The shadow drawn under floor items.
  std::optional<FixedSprite> shadow;
};

// A quest mark over an NPC, drawn over the NPC by its type and shown on the
// minimap at its cell in its colour code (2 green, 3 purple, other yellow).
struct QuestMarker {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::int16_t type = 0;
  std::uint8_t colour = 0;

  friend bool operator==(const QuestMarker&, const QuestMarker&) = default;
};

struct SpriteCaches {
  // Each unit's sprite, found several times a unit a frame: a flat table,
  // so no iterator into it is kept across an insert or an erase (the
  // sprites themselves stay where they are, behind their pointers).
  common::ServerKeyedFlatMap<std::uint32_t, std::shared_ptr<UnitSprite>> unit_sprites;
  // The skinned model each unit shows, by unit id: the shared asset and the
  // unit's own playback values.
  common::ServerKeyedMap<std::uint32_t, game::gr2_model::Gr2ModelInstance> gr2_instances;
  common::ServerKeyedMap<std::uint32_t, std::shared_ptr<UnitSprite>> guild_member_sprites;
  common::ServerKeyedMap<std::string, std::shared_ptr<UnitSprite>> by_name;
  common::ServerKeyedMap<std::uint32_t, std::shared_ptr<CartVisual>> carts;  // by owner id
  common::ServerKeyedMap<std::uint32_t, std::shared_ptr<FalconVisual>> falcons;
  // Cart sprites by cart type, for the cart-select previews.
  common::ServerKeyedMap<std::uint8_t, std::shared_ptr<UnitSprite>> cart_type_sprites;
  // The quest marks by NPC unit id, in id order.
  game::KeyedMap<InViewTraits<QuestMarker, kQuestMarkersKind>, std::map<std::uint32_t, QuestMarker>>
      quest_markers;
  // Loaded skinned models by model path, shared by every unit showing one.
  common::ServerKeyedMap<std::string, std::shared_ptr<const game::gr2_model::Gr2Asset>> gr2_assets;
  // Units whose model failed to load: sprite retries leave them alone.
  std::set<std::uint32_t> no_model;
  // The distinct player looks built at once: a server showing players that
  // differ in one colour each would otherwise build and upload a sprite per
  // player. Beyond it a new look shows its class's plain sprite.
  static constexpr std::size_t kMaxBuiltLooks = 256;

  // Player sprites by look, held by the units showing them: units of one
  // look share one sprite, its files read and its textures uploaded once; a
  // look whose last unit has gone is built again when it next shows.
  // Emptied with `by_name`.
  std::map<game::sprite_loader::PlayerLook, std::weak_ptr<UnitSprite>> by_look;
  // The warning that looks beyond the bound show their plain sprite was logged.
  bool look_bound_reported = false;
  // The warnings about a unit's sprite, each logged once a run however often
  // a server names it again: the looks whose sprite could not be built, the
  // classes met without a name table, the classes without a sprite path,
  // the mercenary classes without sprite files. The looks and the classes
  // whose files failed to load are not built again.
  common::ReportedOnce<game::sprite_loader::PlayerLook> failed_looks;
  common::ReportedOnce<std::uint16_t> classes_without_names;
  common::ReportedOnce<std::uint16_t> classes_without_sprite;
  common::ReportedOnce<std::uint16_t> failed_classes;
  common::ReportedOnce<std::uint16_t> mercenaries_without_sprite;
  // The sprite files found missing or broken, each warned about once a run
  // however many units, items or effects name them.
  game::sprite_loader::ReportedFiles failed_files;
  // The trap models, each file read and parsed once for all its traps; one
  // that fails is warned about once a run and tried again at most once a
  // frame while a trap of its kind lies in sight.
  TrapModelCache trap_models;
};

// The MVP monster the server reports: its name and cell.
struct BossMarker {
  std::string name;
  std::uint16_t x = 0;
  std::uint16_t y = 0;

  friend bool operator==(const BossMarker&, const BossMarker&) = default;
};

// The ids of a question another player asked (an adoption, a marriage),
// kept for the player's answer.
struct PendingIds {
  bool pending = false;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

struct PendingConfirms {
  // The player who asked the player to trade, while the question is open:
  // without a name the trade opens with no partner.
  std::uint32_t trade_partner_id = 0;
  std::optional<std::string> trade_partner_name;
  // An incoming request waits for the player's answer.
  bool trade_request_pending = false;
  // The askers (character id, 0 where the question named none, and name)
  // whose trade question a trade already open settled, each logged once:
  // a flood of questions writes one line per asker, not per question.
  common::ReportedOnce<std::pair<std::uint32_t, std::string>> settled_trade_askers;
  // The requester goes, and with it the pending question: the one place
  // they are forgotten.
  void forget_trade_requester() {
    trade_partner_id = 0;
    trade_partner_name.reset();
    trade_request_pending = false;
  }
  ConfirmCallback confirm;
  PendingIds adoption;
  PendingIds marriage;

  // Takes the callback out of the slot and answers it (confirmed = yes);
  // the intent it produces, or none when nothing was pending.
  std::optional<GameEvent> dispatch(ui_component::game::ConfirmResult outcome);
};

// A ground unit on cell (x, y) that can be attacked (unit types 141, 143
// and 152); of several, the one with the lowest id.
[[nodiscard]] std::optional<std::uint32_t> attackable_unit_at(
    const common::ServerKeyedMap<std::uint32_t, TrapUnit>& units, std::int32_t x, std::int32_t y);

struct GameState {
  World world;
  game::Character character;
  game::skill::SkillList skills;
  std::optional<std::string> broadcast;
  game::damage_number::DamageNumberManager damage_numbers;
  PlayerActions actions;
  Prefs prefs;
  game::friends::FriendList friends;
  Companions companions;
  game::QuestLog quests;
  Schedulers schedulers;
  SessionState session;
  // Read from the archive at start-up; empty without one.
  game::data_table::DataTables tables;
  // What pets say; none without the archive's table.
  std::optional<formats::PetTalkTable> pet_talk;
  AssetHandles assets;
  PendingConfirms confirms;
  // Left, centre and right cut-in pictures.
  std::array<std::optional<std::string>, 3> cutins;
  // The boss the server reports on this map, shown on the minimap.
  std::optional<BossMarker> tracked_boss;
  std::optional<game::party::Party> party;
  std::optional<game::guild::Guild> guild;
  events::EffectKeys effect_keys;
  SpriteCaches sprites;
  game::chat_room::ChatRoomRegistry chat_rooms;
  game::minimap_mark::MinimapMarks minimap_marks;
  // The notice toasts and the broadcast banner the game screen draws.
  game::poptip::PoptipStack poptips;
  game::banner::BannerState banner;
  // The large number or clock at the top of the screen, while one is shown.
  std::optional<game::show_digit::ShowDigitClock> digit_clock;
  // Names whose whispers the server blocks for the player, each once.
  std::vector<std::string> whisper_blocks;
  // The units under the pointer this frame.
  std::vector<std::uint32_t> hovered;
  bool show_unit_boxes = false;
  bool show_ping = false;
  bool show_fps = false;
  // Experience gains are written in the chat window.
  bool show_exp_messages = false;
  // The server's configuration switches as it reports them: 0 refuses
  // party invitations, 1 shows the player's equipment to others ("/eqopen"
  // turns it over), 2 to 4 are its further settings, kept as reported.
  static constexpr std::size_t kPartyRefusalSwitch = 0;
  static constexpr std::size_t kEquipmentOpenSwitch = 1;
  // The configuration type a request changes a switch by: the switches
  // after the party's count the server's types from 1.
  static constexpr std::int32_t config_type_of(std::size_t config_switch) {
    return static_cast<std::int32_t>(config_switch) - 1;
  }
  std::array<std::uint8_t, 5> config_switches{};
  // The head flips of "/doridori" while sitting.
  game::doridori::DoridoriTracker doridori;
  // The name of the player's spouse, empty while unmarried or unknown.
  std::string spouse_name;
  // The global skill delay and each skill's own cooldown.
  game::cooldown::CooldownTracker cooldowns;
  // The skill ids that news of a skill in use named and the skill table does
  // not know: such news is dropped, and each id is warned about once a run
  // however often a server sends it.
  common::ReportedOnce<std::uint16_t> unknown_news_skills;

  // The defaults, with the player's party-invitation preference.
  [[nodiscard]] static GameState create(bool refuse_party_invite);
  // The skill-name table when the archive had one, else null.
  [[nodiscard]] const game::data_table::SkillNameTable* loaded_skill_names() const {
    return tables.skill_names.names.empty() ? nullptr : &tables.skill_names;
  }

  // Replaces the pending confirmation (the old one is dropped unanswered,
  // a trade request asked with it too) and opens the in-game question with
  // `message`.
  void arm_confirm(ui::Windows& windows, std::string message, ConfirmCallback callback);
  // Closes the in-game question unanswered, with the answer armed for it.
  void drop_confirm(ui::Windows& windows);
  // Records a trade request and asks the player, unless `refuse` is set
  // (the caller then answers itself); returns `refuse`.
  bool begin_trade_request(ui::Windows& windows, std::string_view requester,
                           std::uint32_t requester_id, bool refuse);
  // On a map change: empties the effect queue's lists (keeping its switch),
  // every keyed-effect map and the key counter; forgets the cloud; marks
  // the ambient effects unspawned so that they spawn again in range.
  void reset_effects(effects::EffectQueue& queue);

  // The targeting kind (the place of the skill's target type in its
  // enumeration, 0 to 6) and the range of a skill the player can cast: one
  // the character has learned, else one of the mercenary's, else one of the
  // homunculus's, else one an item grants; none otherwise.
  [[nodiscard]] std::optional<std::pair<std::uint8_t, std::uint16_t>> resolve_cast_skill(
      models::enums::SkillEnum skill) const;
  // Whether the local player's cast forbids other actions now: while it
  // casts, unless the character has learned free casting and the skill cast
  // is an ordinary one (an id below 10000, or none recorded).
  [[nodiscard]] bool casting_blocks_action() const;

  // Restores the saved layout of the four windows that keep more than a
  // position; an id missing from `saved` leaves that window as it is.
  void apply_window_state(ui::Windows& windows, const client::config::WindowState& saved) const;
  // Per window id: (open, collapsed) of the same four windows; the chat's
  // size step is read from the interface state cache.
  [[nodiscard]] client::config::window_events::WindowFlags extract_window_state(
      const ui::Windows& windows, const ui_core::StateCache& ui_state) const;
};

}  // namespace kelvanor::client_core
