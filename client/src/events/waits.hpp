// What the client awaits (`SessionState::waits`), and which connection may
// answer it. A request whose answer is awaited and its record are one act:
// `request` (and `reply`, `move_on`, `ask_on_new_connection`,
// `switch_connection`) write the record and send the bytes together, or do
// neither. Each stage's row declares the requests it sends, by message
// name: the same request sent any other way (`App::send_request`) is not
// sent, with one error line per kind, so no sender can skip its wait. The
// record holds what the request names (the slot, the character, the
// account, the room, the name) and keeps for its answer. Its answer takes
// it here, once, and acts only then, for what the request named: an answer
// nobody awaits, a second copy, one for another slot or name, or one after
// the wait ended changes nothing, with one warning per kind of answer and
// session (a session runs from a login's acceptance, or a return to
// character select, to the next).
//
// How a stage is awaited is its row's, and one rule each:
// - The way into and out of the game (the login, the character server's
//   list, the choice, creation and deletion of a character, the zone's
//   entry, going back to character select, quitting) awaits one answer at a
//   time: a second such request is not sent, and the first keeps its
//   deadline.
// - In game, what the zone server itself answers: each kind once at a time,
//   but whispers, whisper settings, players' shop lists and purchases from
//   them, whose answers come in order, several at once (each answer takes
//   the oldest it names; a purchase is answered item by item); together at
//   most `kMostAwaitedInGame`, so a player cannot outrun a server that
//   answers.
// - What another player answers (a trade, an invitation to a party or a
//   guild, a guild alliance, a friend request): always sent, for the other
//   player may never answer. One record per person named: asking the same
//   person again renews it, and the answer, early or late, takes it once.
//   Where the answer names nobody (a guild's invitation and alliance, and
//   a trade, whose plain answer names no character), one record of the
//   kind: asking another replaces it. Several people at once otherwise, at
//   most `kMostAwaitedOfPlayers` of a kind (the oldest then dropped, and
//   the player told in the chat); these never count toward the cap above
//   and never hold back another kind. The player's own answer to another
//   player's question (accepting a trade or a friend) is always sent and
//   always awaited.
// A request that is not sent tells the player so ("Aguarde a resposta do
// servidor.").
//
// Lifetimes, each the row's: the deadline (`ServerWait::kAnswerDeadlineMs`),
// the deadline or the map left (a drop), until answered, or until answered
// or the map is left. A server that
// leaves the way into or out of the game unanswered for the deadline is
// given up: the connection is closed, a notice shows, and the player is
// taken where a new try starts (the login screen for the login, else the
// character-server list; in game the lost-connection notice ends the
// session as any lost connection does). An in-game request left unanswered
// as long is no longer awaited (a whisper says so in the chat); its answer,
// should it come, changes nothing.
//
// Connections: each connect the client asks for gets the next number, and
// the network stamps every event with the number of the connection it came
// from. One function switches the connection (the old one closed, the new
// one asked for, the old waits ended and the new one written); once it is
// asked, what the closed connection still sends is dropped with one
// warning, but for a move to another zone server: the server the player is
// on may name a later one before the connect to the earlier is made, and
// the later replaces it; once the connect is out and the new server not yet
// heard from, a move to the same server asks for nothing more. No request
// is sent while a switch is on its way to the network, nor after the
// connection in game was lost or given up.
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

using RequestBytes = std::vector<std::uint8_t>;

// Sends `bytes`, a request of `stage`, and awaits its answer for what
// `named` names, keeping `kept` for it, when nothing keeps it back; returns
// whether it went out. Not sent, nothing is written: the player is told
// when an answer in the way keeps it back, and what is awaited keeps its
// deadline. Bytes a builder refused (none) are not sent and await nothing.
bool request(App& app, Stage stage, RequestBytes bytes, Named named = {}, Kept kept = {});
// The player answers another player's question with `bytes` (accepting or
// refusing a trade or a friend request): sent whatever else is awaited,
// while there is a connection; accepted, the server's word on it is
// awaited in `stage` for the person `named`, in place of any record for
// that person (of a trade, of any request of the player's own). Returns
// whether it went out.
bool reply(App& app, Stage stage, RequestBytes bytes, Named named, bool accepted);
// Whether a request of `stage` is awaited. Asks nothing and reports nothing.
[[nodiscard]] bool awaits(const App& app, Stage stage);
// A request not awaited (`App::send_request`): sent unless it is one a
// stage awaits (then refused, one error line per kind), the connection in
// game was lost, or a switch of connection is on its way. Returns whether
// it went out.
bool send_unawaited(App& app, RequestBytes bytes);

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

// What `switch_connection` did.
enum class Switch : std::uint8_t {
  // The old connection is closed and `to` asked for.
  kAsked,
  // `to` is the connection asked for last: its connect has gone out and it
  // has not been heard from, while the one it replaced may still name it
  // (the rest of a write of moves). Nothing is asked; its wait stands.
  kAlreadyConnecting,
};

// Closes the connection and asks for `to`: whatever was awaited is no
// longer (its answer would come from the closed connection), and the
// answer to `awaited`, when given, is awaited on the new one. The commands
// reach the network with `send_switch`; a later switch before then
// replaces them.
Switch switch_connection(App& app, Connection to, std::optional<Stage> awaited = std::nullopt,
                         Named named = {});
// The way into the game asks for `stage` on a new connection: when nothing
// keeps it back (as `request` decides), switches to `to` awaiting it and
// returns true; otherwise the player is told and nothing is switched.
bool ask_on_new_connection(App& app, Connection to, Stage stage, Named named = {});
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
// The request of `from` was answered with a question the client answers
// with `bytes`, a request of `to`: sent, `to` is awaited in its place, for
// what it named, from now on, with the whole deadline. Returns whether it
// went out; when it did not, `from` stays as it was.
bool move_on(App& app, Stage from, Stage to, RequestBytes bytes);
// An answer that names what no request named: ignored, its kind's first
// logged with `why`.
void ignore(App& app, AnswerKind answer,
            std::string_view why = "it answers nothing the client awaits");
// The player left the screen or state that asked for `stage`: its answers
// are no longer awaited.
void drop(App& app, Stage stage);
// News that also answers a request of `stage` (the inventory shrinking
// after a drop): ends the oldest record of `stage` that names nothing
// `named` contradicts, if any, and reports nothing, for the news acts
// either way.
void settle(App& app, Stage stage, const Named& named);
// The player left the map: what is awaited only while the player stays on
// it is no longer.
void leave_map(App& app);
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
// Ends the waits that have lasted their deadline: in game each is no
// longer awaited, on the way into or out of the game the server is given
// up.
void give_up_when_overdue(App& app);

}  // namespace kelvanor::client_core::events::waits
