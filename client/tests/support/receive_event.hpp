// A server's event handed to the client as the frame's drain of the
// network's events hands it on: from the connection asked for, through the
// screen check and the check of a session given up, then the arm.
// Test-only.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/client_core/app.hpp>

#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

inline void receive(App& app, EventLoop& loop, GameEvent event) {
  // From the connection the client asked for last, as the network stamps it.
  event.set_connection(app.game.game_state.session.waits.connection());
  std::vector<GameEvent> one;
  one.push_back(std::move(event));
  events::apply_events(app, loop, std::move(one), events::game_event_table());
}

}  // namespace kelvanor::client_core::testing
