// What event handling keeps on the `App` beside the game state: the player's
// own flags the arms set (death, battle mode), the guild menu
// flags and the guild emblems already asked for.
//
// Owns: `AppEvents`. Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace kelvanor::client_core {

struct AppEvents {
  // The local player lies dead; a map change or resurrection clears it.
  bool player_dead = false;
  // Set by the status-change arm for the local player; a death clears it.
  bool player_status_flag = false;
  // The weapon and shield of the look the player entered the map with.
  std::uint16_t player_weapon = 0;
  std::uint16_t player_shield = 0;
  // The battle-mode key layout, copied from the settings on map entry.
  bool battle_mode = false;

  // The guild menu flags the server last sent.
  std::uint32_t guild_menu_flags = 0;
  // The (guild id, emblem id) pairs whose emblem was asked for on this map:
  // each is asked for once, and an answer is taken only while its pair waits
  // (false). A pair whose picture was refused stays (true), so that it is
  // not asked for again; a map change forgets them all.
  std::map<std::pair<std::uint32_t, std::uint32_t>, bool> requested_emblems;
  // The pairs whose emblem textures are held, oldest first.
  std::deque<std::pair<std::uint32_t, std::uint32_t>> stored_emblems;
  // The bound on units in view was reached (its warning is logged once).
  bool unit_bound_reported = false;
  // The bound on the hits due on one unit was reached (its warning is
  // logged once).
  bool hit_bound_reported = false;
  // The ground texts whose pictures the texture cache holds, by unit id: a
  // picture goes once its ground text does (`App::release_graffiti_pictures`).
  std::set<std::uint32_t> graffiti_pictures;
  // The bound on ground text pictures was reached (its warning is logged
  // once).
  bool graffiti_bound_reported = false;
  // A ground text's picture could not be made (its warning is logged once:
  // the letter sheet is all it can lack, and the renderer names that).
  bool graffiti_failure_reported = false;
  // A unit claimed the player's account id (its warning is logged once).
  bool player_alias_reported = false;
  // Answers in the wrong state, each ignored with one warning: the removal
  // of the player's own unit, a server event after the session was given
  // up.
  bool own_unit_removal_reported = false;
  bool given_up_event_reported = false;
  // The kinds of message that named a cell outside the map (each kind's
  // warning is logged once).
  std::set<std::string_view> off_map_reported;
  // The (event kind, screen) pairs of server answers ignored for arriving
  // on a screen they do not act on (each pair's warning is logged once).
  std::set<std::pair<std::uint16_t, std::uint8_t>> off_screen_reported;
};

}  // namespace kelvanor::client_core
