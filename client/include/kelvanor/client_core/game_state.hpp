// The game side of the session. This form holds the session's screen and its
// quit and disconnected flags, the loaded map's walk grid and coordinates,
// the units and floor items in view, the character with its party and guild,
// the player's party-invitation preference, the data tables, the pet-talk
// table and the built sprites; the rest joins it as the session grows.
//
// Threads: main thread only.
// Failure: nothing fails.
#pragma once

#include <kelvanor/client_core/sprite_caches.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/formats/pettalk.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/game/floor_item.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/party.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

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

struct SessionState {
  std::uint8_t screen = screen::kLogin;
  // Set when the player dismisses the message of a lost connection: the
  // frame then ends the program without saving.
  bool quit = false;
  bool disconnected = false;
  // Set once a map has loaded; nothing of the world is drawn without it.
  bool map_loaded = false;
  // The loaded map's walk grid (heights of cell corners) and coordinates.
  std::optional<formats::gat::GatFile> gat;
  formats::MapCoordinates map_coords;
  // While the local player has a status that ripples the screen.
  bool screen_ripple = false;
};

// A freeze that ended: its ice breaks once at the unit's feet.
struct FreezeShatter {
  std::optional<float> start;  // seconds; set when first drawn
  std::uint32_t unit = 0;
};

// What is bound to the current map.
struct World {
  game::EntityCollection units;
  std::unordered_map<std::uint32_t, game::FloorItem> floor_items;
  std::vector<FreezeShatter> freeze_shatters;
};

struct GameState {
  SessionState session;
  World world;
  game::Character character;
  std::optional<game::party::Party> party;
  std::optional<game::guild::Guild> guild;
  SpriteCaches sprites;
  AssetHandles asset_handles;
  bool refuse_party_invite = false;
  // Read from the archive at start-up; empty without one.
  game::data_table::DataTables tables;
  // What pets say; none without the archive's table.
  std::optional<formats::PetTalkTable> pet_talk;

  [[nodiscard]] static GameState create(bool refuse_party_invite) {
    GameState state;
    state.refuse_party_invite = refuse_party_invite;
    return state;
  }
};

}  // namespace kelvanor::client_core
