// A server's event handed to the client as the frame's drain of the
// network's events hands it on: through the screen check and the check of
// a session given up, then the arm. Test-only.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/client_core/app.hpp>

#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

inline void receive(App& app, EventLoop& loop, GameEvent event) {
  std::vector<GameEvent> one;
  one.push_back(std::move(event));
  events::apply_events(app, loop, std::move(one), events::game_event_table());
}

}  // namespace kelvanor::client_core::testing
