// The clean start of the game at the zone entry: what the client held of
// the game's map scope before it entered from an account screen goes before
// the player is inserted, so that nothing the account and character servers
// sent, or a session left, reaches the map the zone server describes.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core::events::zone_entry {

// The map-scoped reset a move to another zone server makes (units but the
// player, effects, sounds, storage, trade, the map's state), and the game's
// dialogs and windows that reset leaves: the NPC's conversation and shop,
// the yes/no question with its pending answer, and the inventory window,
// which the saved layout opens again.
void clear_map_scope(App& app);

}  // namespace kelvanor::client_core::events::zone_entry
