// The waits for a server's answer on the way into the game: the login's,
// the character list on entering a character server, the zone server of
// the chosen character, the zone server's acceptance; on character select,
// the character server's answers to a creation and to the three steps of a
// deletion; and on the way out, the zone server's answers to going back to
// character select and to quitting. Each starts when its request goes out
// and ends with its answer, a refusal or a lost connection; a server that
// stays silent past the deadline is given up: the connection is closed, the
// disconnect notice shows, and the player is taken where a new try starts
// (the login screen for the login, else the character-server list; in game
// the lost-connection notice ends the session as any lost connection does).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core::events::waits {

using Stage = ServerWait::Stage;

// Waits for the answer of `stage` from now, in place of any other wait.
void start(App& app, Stage stage);
// Ends the wait when it is for `stage`.
void finish(App& app, Stage stage);
// Ends the wait when it is for `stage`; whether it was, so that an answer
// acts only while it is awaited.
[[nodiscard]] bool take(App& app, Stage stage);
// Ends whatever wait there is.
void finish_any(App& app);
// The character server was entered: its list is taken once, and waited
// for.
void expect_character_list(App& app);
// Gives up a wait that has lasted the deadline.
void give_up_when_overdue(App& app, EventLoop& loop);

}  // namespace kelvanor::client_core::events::waits
