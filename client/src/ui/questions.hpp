// The questions the game's windows hold open for the player: a yes or no,
// an amount, a text or a choice whose answer the client sends. Each one is
// a row of the one table here, which `close_all` walks: a move to another
// zone server, a lost connection and a return to character select close
// every row, so that no answer reaches a server that did not ask. A window
// that comes to hold a question of its own adds its row here, beside the
// others, and the table's test then proves the row closes.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/client_core/app.hpp>

#include <span>
#include <string_view>

namespace kelvanor::client_core::ui::questions {

struct Question {
  std::string_view what;
  // Whether the question stands open.
  bool (*open)(App&);
  // Drops it unanswered, with whatever its answer would have carried:
  // nothing is sent and no callback runs.
  void (*close)(App&);
};

// Every question of the window set, in no particular order.
[[nodiscard]] std::span<const Question> all();

// Drops every open question unanswered.
void close_all(App& app);

}  // namespace kelvanor::client_core::ui::questions
