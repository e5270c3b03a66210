// What the client awaits, in one record (`SessionState::waiting`): the
// request whose answer it waits for and what the request named (the slot of
// a choice or a creation, the character a choice or a deletion step names).
// A request writes it when it goes out; its answer takes it here, once, and
// acts only then, for what the request named: an answer nobody awaits, a
// second copy, one for another slot or character, or one after the give-up
// or a lost connection changes nothing, with one warning per kind of
// answer. One answer is awaited at a time: a request the player asks for
// while another answer is awaited is not sent, so that no wait loses its
// deadline. A server silent past the deadline is given up: the connection
// is closed, a notice shows, and the player is taken where a new try starts
// (the login screen for the login, else the character-server list; in game
// the lost-connection notice ends the session as any lost connection does).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::client_core::events::waits {

using Stage = ServerWait::Stage;
using AnswerKind = ::kelvanor::game::event::GameEventKind;

// What a request names, and what its answer names again; an unset part is
// not compared.
struct Named {
  std::optional<std::uint8_t> slot;
  std::optional<std::uint32_t> character_id;
};

// A request the player asks for: writes its record and returns true when
// nothing else is awaited, so that the caller sends it; otherwise the
// request is not sent (logged), and the answer awaited keeps its deadline.
[[nodiscard]] bool ask(App& app, Stage stage, Named named = {});
// A request the client sends on a server's word, on a new connection (the
// zone server named for the character, a move to another zone server, the
// character server entered again): whatever the closed connection was
// answering is no longer awaited.
void start(App& app, Stage stage, Named named = {});
// The record `answer` takes: the one awaited, when it is one of `stages`
// and names what the answer names; it is then no longer awaited. None
// otherwise, and the answer is ignored (its kind's first logged).
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer,
                                             std::initializer_list<Stage> stages, Named named = {});
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage,
                                             Named named = {});
// The record of `stage` left awaited, for an answer that acts on it without
// ending it; null otherwise, and the answer is ignored as by `take`.
[[nodiscard]] ServerWait* awaited(App& app, AnswerKind answer, Stage stage);
// An answer that names what no request named: ignored, its kind's first
// logged with `why`.
void ignore(App& app, AnswerKind answer,
            std::string_view why = "it answers nothing the client awaits");
// The player left the screen that asked for `stage`: its answer is no
// longer awaited.
void drop(App& app, Stage stage);
// Ends whatever is awaited: the connection that would answer it is gone.
void finish_any(App& app);
// Closes the connection of what was awaited at `stage` and takes the player
// where a new try starts (the login screen for the login, else the
// character-server list from an account screen), with `notice`; in game the
// notice is that of a lost connection, whose OK ends the program.
void leave_connection(App& app, Stage stage, std::string notice);
// Shows the notice of a connection that ended: in game the lost-connection
// notice, whose OK ends the program; elsewhere the account screens' message.
// Nothing is awaited any more.
void show_connection_end(App& app, std::string notice);
// Gives up a wait that has lasted the deadline.
void give_up_when_overdue(App& app, EventLoop& loop);

}  // namespace kelvanor::client_core::events::waits
