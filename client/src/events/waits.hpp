// What the client awaits (`SessionState::waits`), and which connection may
// answer it. A request writes its record when it goes out: what it asks
// for, what it names (the slot, the character, the account, the room, the
// name) and keeps for its answer, and the connection it went out on. Its
// answer takes the record here, once, and acts only then, for what the
// request named: an answer nobody awaits, a second copy, one for another
// slot or name, or one after the give-up or a lost connection changes
// nothing, with one warning per kind of answer and session.
//
// The way into and out of the game (the login, the character server's
// list, the choice, creation and deletion of a character, the zone's
// entry, going back to character select, quitting) awaits one answer at a
// time: a second such request is not sent, and the first keeps its
// deadline. In game the player's requests the zone server answers are
// awaited beside it, each kind once at a time, but for the kinds whose
// answers come in order (whispers, whisper settings, party invitations,
// friend requests): of those several may be awaited, and each answer takes
// the oldest it names. A request that is not sent tells the player so.
//
// Connections: each connect the client asks for gets the next number, and
// the network stamps every event with the number of the connection it came
// from. One function switches the connection (the old one closed, the new
// one asked for, the old waits ended and the new one written); once it is
// asked, what the closed connection still sends is dropped with one
// warning, but for a move to another zone server: the server the player is
// on may name a later one before the connect to the earlier is made, and
// the later replaces it.
//
// The deadline: a server that leaves the way into or out of the game
// unanswered for `ServerWait::kAnswerDeadlineMs` is given up: the
// connection is closed, a notice shows, and the player is taken where a new
// try starts (the login screen for the login, else the character-server
// list; in game the lost-connection notice ends the session as any lost
// connection does). An in-game request left unanswered as long is no
// longer awaited: its answer, should it come, changes nothing; but for the
// requests another player answers (a trade, a party, guild or friend
// invitation), which stay awaited until their answer or the connection
// ends them (a trade request also ends with the map).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/network/network_loop.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::waits {

using Stage = ServerWait::Stage;
using AnswerKind = ::kelvanor::game::event::GameEventKind;
using Named = AwaitedNames;
using Kept = AwaitedKept;

// What the player is told when a request is not sent because an answer is
// still awaited.
inline constexpr std::string_view kStillAwaited = "Aguarde a resposta do servidor.";

// A request the player asks for: writes its record and returns true when
// nothing keeps it back, so that the caller sends it; otherwise the request
// is not sent (the player is told), and what is awaited keeps its deadline.
[[nodiscard]] bool ask(App& app, Stage stage, Named named = {}, Kept kept = {});
// Whether a request of `stage` may go out now, as `ask` decides, for a
// request that goes out on a new connection (`switch_connection` writes its
// record); the player is told when it may not.
[[nodiscard]] bool may_ask(App& app, Stage stage);
// Whether a request of `stage` is awaited. Asks nothing and reports nothing.
[[nodiscard]] bool awaits(const App& app, Stage stage);

// The connection to switch to, and what opens the talk on it.
struct Connection {
  std::string address;
  // The server first sends the bare account id (the character and zone
  // servers); `account_id` when it is known.
  bool expect_bare_aid = false;
  std::optional<std::uint32_t> account_id = std::nullopt;
  // The request that opens the talk (the login, the character server's
  // entry, the zone's entry); none when empty.
  std::vector<std::uint8_t> opening = {};
  // The keepalive the connection keeps; none keeps none.
  std::optional<network::command::SetKeepalive> keepalive = std::nullopt;
};

// Closes the connection and asks for `to`: whatever was awaited is no
// longer (its answer would come from the closed connection), and the
// answer to `awaited`, when given, is awaited on the new one. The commands
// reach the network with `send_switch`; a later switch before then
// replaces them.
void switch_connection(App& app, Connection to, std::optional<Stage> awaited = std::nullopt,
                       Named named = {});
// Whether the connection asked for last, at `address`, has gone out to the
// network and not yet been heard from, while the one it replaced may still
// send moves: a later move of the same write that names it asks for nothing.
[[nodiscard]] bool connecting_to(const App& app, std::string_view address);
// Closes the connection and asks for none: nothing is awaited, nothing the
// closed connection still sends acts, and no connect still queued is made.
void end_connection(App& app);
// Hands the last switch asked for to the network, if it has not been: at
// the end of each drain of events and of intents. Nothing is sent in
// between: once a switch is asked, only moves of the closed connection
// still act, and a move sends nothing but its own switch.
void send_switch(App& app);
// Whether `event` comes from the connection asked for last (or is a move
// the connection it replaced still sends, before the new one is heard
// from): only then may it act. Anything else is dropped, the first of each
// closed connection logged.
[[nodiscard]] bool from_asked_connection(App& app, const GameEvent& event);

// The record `answer` takes: of the awaited ones of `stages` that name what
// the answer names, the oldest of those that name the most of it; it is
// then no longer awaited. None otherwise, and the answer is ignored (its
// kind's first logged).
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer,
                                             std::initializer_list<Stage> stages, Named named = {});
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage,
                                             Named named = {});
// The slot the awaited request of `stage` named, for an answer that acts on
// it without ending it; none otherwise, and the answer is ignored as by
// `take`.
[[nodiscard]] std::optional<std::uint8_t> awaited_slot(App& app, AnswerKind answer, Stage stage);
// The request of `from` was answered with a request of its own: `to` is
// awaited in its place, for what it named, from now on.
void move_on(App& app, Stage from, Stage to);
// An answer that names what no request named: ignored, its kind's first
// logged with `why`.
void ignore(App& app, AnswerKind answer,
            std::string_view why = "it answers nothing the client awaits");
// The player left the screen or state that asked for `stage`: its answers
// are no longer awaited.
void drop(App& app, Stage stage);
// A new session begins (the login's acceptance, the return to character
// select): each ignored kind of answer is logged again once.
void begin_session(App& app);

// Closes the connection of what was awaited at `stage` and takes the player
// where a new try starts (the login screen for the login, else the
// character-server list from an account screen), with `notice`; in game the
// notice is that of a lost connection, whose OK ends the program.
void leave_connection(App& app, Stage stage, std::string notice);
// The connection asked for was lost for `reason`: it ends, and its notice
// shows.
void lose_connection(App& app, std::string_view reason);
// Shows the notice of a connection that ended: in game the lost-connection
// notice, whose OK ends the program and answers no question (the game's
// dialogs close first); elsewhere the account screens' message. Nothing is
// awaited any more.
void show_connection_end(App& app, std::string notice);
// Gives up a wait that has lasted the deadline.
void give_up_when_overdue(App& app);

}  // namespace kelvanor::client_core::events::waits
