// The game side of the session. This form holds the session's screen and its
// quit and disconnected flags, the player's party-invitation preference, the
// data tables and the pet-talk table; the world and the character join it as
// the session grows.
//
// Threads: main thread only.
// Failure: nothing fails.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/pettalk.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstdint>
#include <map>
#include <optional>

namespace kelvanor::client_core {

// The screen byte: which screen the client shows.
namespace screen {
inline constexpr std::uint8_t kLoginServerList = 0;
inline constexpr std::uint8_t kLogin = 1;
inline constexpr std::uint8_t kCharServerList = 2;
inline constexpr std::uint8_t kCharSelect = 3;
inline constexpr std::uint8_t kCharCreate = 4;
inline constexpr std::uint8_t kInGame = 5;
}  // namespace screen

// The server's clock as the session last synchronised with it; round trips
// in milliseconds.
struct ServerClock {
  bool known = false;
  // The estimate subtracts the latency compensation (72 ms).
  bool compensate = false;
  std::uint32_t server_tick = 0;
  std::uint32_t local_ms_at_sync = 0;
  std::uint32_t last_rtt_ms = 0;
  float avg_rtt_ms = 0.0F;
};

// What the frame draws for diagnostics; changed by chat commands and keys.
struct DisplaySwitches {
  bool unit_box_overlay = false;
  bool ping_overlay = false;
  bool fps_overlay = false;
};

struct SessionState {
  std::uint8_t screen = screen::kLogin;
  ServerClock server_clock;
  // Set when the player dismisses the message of a lost connection: the
  // frame then ends the program without saving.
  bool quit = false;
  bool disconnected = false;
};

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
};

struct GameState {
  SessionState session;
  bool refuse_party_invite = false;
  // Read from the archive at start-up; empty without one.
  game::data_table::DataTables tables;
  // What pets say; none without the archive's table.
  std::optional<formats::PetTalkTable> pet_talk;
  AssetHandles assets;
  DisplaySwitches display;

  [[nodiscard]] static GameState create(bool refuse_party_invite) {
    GameState state;
    state.refuse_party_invite = refuse_party_invite;
    return state;
  }
};

}  // namespace kelvanor::client_core
