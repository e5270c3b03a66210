// The game side of the session. This form holds the session's screen and its
// quit and disconnected flags, the player's party-invitation preference, the
// data tables and the pet-talk table; the world and the character join it as
// the session grows.
//
// Threads: main thread only.
// Failure: nothing fails.
#pragma once

#include <kelvanor/formats/pettalk.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>

#include <cstdint>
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

struct SessionState {
  std::uint8_t screen = screen::kLogin;
  // Set when the player dismisses the message of a lost connection: the
  // frame then ends the program without saving.
  bool quit = false;
  bool disconnected = false;
};

struct GameState {
  SessionState session;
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
