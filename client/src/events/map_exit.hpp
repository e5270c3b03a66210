// Leaving a map: every way the player leaves one (a move within the zone
// server, a move to another zone server, the entry from an account screen,
// the return to character select) forgets the map scope and the units but
// the player through the one reset, `leave_map`, and adds only what is
// listed beside its way, so that nothing of the map left behind reaches
// the next one.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core::events::map_exit {

enum class MapExit {
  // The zone server moves the player to another map of its own, or to the
  // map whose data did not load: the units but the player go, and what was
  // drawn of the map left (its named sprites, the minimap's view and marks,
  // the world map's choice); the new map's load follows.
  kMapChange,
  // The zone server hands the player to another one: the units but the
  // player, the map's name, the inventory (the new server sends it again)
  // and the minimap marks go, and the game's dialogs close.
  kServerMove,
  // The game starts from an account screen: the units but the player go,
  // the minimap marks go, the game's dialogs close and the inventory window
  // closes (the saved layout opens it again).
  kEntry,
  // Back to character select: the whole session goes, the player and the
  // map with it, as on a map change, and the game's dialogs close.
  kSessionEnd,
  // The zone server moves the player to another cell of the map entered:
  // the units but the player go; the map and its marks stay.
  kMoveWithinMap,
};

void leave_map(App& app, MapExit way);

// What an NPC, a player or the game asked answers nobody once the player
// has left the zone server or the session, or lost the connection: every
// question of the window set (ui/questions.hpp) and the pending answer of
// the yes-or-no question are dropped unanswered.
void close_game_dialogs(App& app);

}  // namespace kelvanor::client_core::events::map_exit
