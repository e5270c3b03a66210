// What the client awaits (`SessionState::waits`): the stage table and its
// records. A request whose answer is awaited and its record are one act:
// `request` (and `reply`, `move_on`, and the connection switch of
// connection_switch.hpp) write the record and send the bytes together, or
// do neither. Each stage's row declares the requests it sends, by their
// generated message type, and a request's stage is the row its bytes
// belong to: the same request sent any other way (`App::send_request`) is
// not sent, with one error line per kind, so no sender can skip its wait.
// Only the waits hold the key a send to a server takes (`SendKey`), and
// one function of theirs alone uses it, for requests and the switch of
// connection alike; only they write a record (`ServerWaits`). The record
// holds what the request names (the slot, the character, the account, the
// room, the name) and keeps for its answer. Its answer takes it here,
// once, and acts only then, for what the request named: an answer nobody
// awaits, a second copy, one for another slot or name, or one after the
// wait ended changes nothing, with one warning per kind of answer and
// session (a session runs from a login's acceptance, or a return to
// character select, to the next).
//
// How a stage is awaited is its row's kind (`Kind` in waits.cpp), one rule
// each:
// - `kWayIn`, the way into and out of the game (the login, the character
//   server's list, the choice, creation and deletion of a character, the
//   zone's entry, going back to character select, quitting): one answer at
//   a time; a second such request is not sent, and the first keeps its
//   deadline.
// - In game, what the zone server itself answers: `kOnce`, each kind once
//   at a time; `kSeveral`, whispers, whisper settings, players' shop lists
//   and purchases from them, whose answers come in order, several at once
//   (each answer takes the oldest it names; a purchase is answered item by
//   item); together at most `kMostAwaitedInGame`, so a player cannot
//   outrun a server that answers.
// - What another player answers (a trade, an invitation to a party or a
//   guild, a guild alliance, a friend request): always sent, for the other
//   player may never answer. `kPerPerson`: one record per person named;
//   asking the same person again renews it, and the answer, early or late,
//   takes it once; an answer that names nobody (a trade's plain answer,
//   where the server picks the form) takes the last person asked.
//   `kOnePerson`, where no answer names anybody (a guild's invitation and
//   alliance, answered with a code alone): one record of the kind, for one
//   answer could not tell two apart; asking another replaces it. Several
//   people at once otherwise, at most `kMostAwaitedOfPlayers` of a kind
//   (the oldest then dropped, and the player told in the chat whose); these
//   never count toward the cap above and never hold back another kind. The
//   player's own answer to another player's question (accepting a trade or
//   a friend) is always sent and always awaited.
// Between a move to another zone server and the zone's acceptance of the
// entry (`entry_on_its_way`), the one function every send passes holds
// back what the player asks for and what the client sends by itself; the
// player's answers to what that zone asked meanwhile go out to it. The
// switch of connection passes the same function, and nothing holds it back.
// A request that is not sent tells the player so ("Aguarde a resposta do
// servidor."), but where its row's refusal is quiet.
//
// How long a record lasts is its row's lifetime (`Lifetime` in waits.cpp):
// - `kDeadline`: the deadline (`ServerWait::kAnswerDeadlineMs`);
// - `kDeadlineOnTheMap`: the deadline or the map left (a drop, whose
//   answer belongs to the map it was made on);
// - `kUntilAnswered`: its answer or the end of the connection, for another
//   player answers as late as they like and the server keeps the request
//   open meanwhile (a trade the other side accepted late would otherwise be
//   open on the server and shut in the client);
// - `kWhileOnTheMap`: as `kUntilAnswered`, or until the map is left.
// A row may also name the screen or window that asked, whose closing ends
// it. A server that leaves the way into or out of the game unanswered for
// the deadline is given up: the connection is closed, a notice shows, and
// the player is taken where a new try starts (the login screen for the
// login, else the character-server list; in game the lost-connection
// notice ends the session as any lost connection does). An in-game request
// left unanswered as long is no longer awaited (a whisper says so in the
// chat); its answer, should it come, changes nothing.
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

// Sends `bytes` and awaits their answer for what `named` names, keeping
// `kept` for it, when nothing keeps it back; returns whether it went out.
// The stage awaited is the one whose row sends these bytes; bytes no row
// sends are not sent (a sender's fault, one error line per kind). Not sent,
// nothing is written: the player is told when an answer in the way keeps
// it back (unless the row's refusal is quiet), and what is awaited keeps
// its deadline. Bytes a builder refused (none) are not sent and await
// nothing. After a move to another zone server nothing of the game goes
// out until the zone has accepted the entry, but for a row's answer to
// what that zone asked (the storage password): the player is told the
// same (the way out of the game does not ask that zone: connection.cpp).
bool request(App& app, RequestBytes bytes, Named named = {}, Kept kept = {});
// The player answers another player's question with `bytes` (accepting or
// refusing a trade or a friend request): sent whatever else is awaited,
// while there is a connection (also before a zone moved to accepts the
// entry: the question is that zone's); accepted, the server's word on it is
// awaited, in the stage whose row sends the bytes, for the person `named`,
// in place of any record for that person. Returns whether it went out.
bool reply(App& app, RequestBytes bytes, Named named, bool accepted);
// Whether a request of `stage` is awaited, for an answer that acts on it.
// Asks nothing and reports nothing.
[[nodiscard]] bool awaits(const App& app, Stage stage);
// Who a send not awaited is for, which decides what the hold-back around a
// move to another zone server does with it.
enum class Origin : std::uint8_t {
  // The player asked (a chat line, a click, a window's button): held back,
  // the player is told.
  kPlayer,
  // The player answers what the zone asked (an NPC's page, an invitation):
  // the zone that asked hears it.
  kAnswer,
  // The client sends it by itself (a walk going on, a name looked up, a
  // reaction to news): held back, logged only.
  kClient,
};
// A request not awaited (`App::send_request` for the player's): sent unless
// it is one a stage awaits (then refused, one error line per kind), the
// connection in game was lost, a switch of connection is on its way, or a
// zone server moved to has not accepted the entry and `origin` is not an
// answer. Returns whether it went out.
bool send_unawaited(App& app, RequestBytes bytes, Origin origin);
// Whether the client moved to another zone server in game that has not
// accepted the entry yet.
[[nodiscard]] bool entry_on_its_way(const App& app);

// The screens and windows whose requests are awaited only while they are
// open (the row names its asker).
enum class Asker : std::uint8_t {
  kCharacterCreationScreen,
  kOwnShopWindow,
};
// `asker` closed: the requests it asked for are no longer awaited.
void asker_closed(App& app, Asker asker);

// The record `answer` takes: of the awaited ones of `stages` that name what
// the answer names, the oldest of those that name the most of it (of a
// kind another player answers, an answer naming nothing takes the last
// person asked); it is then no longer awaited. None otherwise, and the
// answer is ignored (its kind's first logged).
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer,
                                             std::initializer_list<Stage> stages, Named named = {});
[[nodiscard]] std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage,
                                             Named named = {});
// The record of `stage` that names everything `named` names (the oldest of
// several), taken; none otherwise, and nothing is reported: the caller
// decides what an answer for someone no request named does.
[[nodiscard]] std::optional<ServerWait> take_naming(App& app, Stage stage, const Named& named);
// The slot the awaited request of `stage` named, for an answer that acts on
// it without ending it; none otherwise, and the answer is ignored as by
// `take`.
[[nodiscard]] std::optional<std::uint8_t> awaited_slot(App& app, AnswerKind answer, Stage stage);
// The request of `from` was answered with a question the client answers
// with `bytes`: sent, the stage whose row sends them is awaited in its
// place, for what it named, from now on, with the whole deadline. Returns
// whether it went out; when it did not, `from` stays as it was.
bool move_on(App& app, Stage from, RequestBytes bytes);
// An answer that names what no request named: ignored, its kind's first
// logged with `why`.
void ignore(App& app, AnswerKind answer,
            std::string_view why = "it answers nothing the client awaits");
// News that also answers a request of `stage` (the inventory shrinking
// after a drop, a friend added): ends the oldest record of `stage` that
// names nothing `named` contradicts, if any, and reports nothing, for the
// news acts either way. Returns whether it ended one.
bool settle(App& app, Stage stage, const Named& named);
// Nothing of `stage` can be answered as it was asked any more (a trade
// opened: no other trade request of the player's can open one): none of
// its records is awaited. Reports nothing.
void end_stage(App& app, Stage stage);
// The player left the map: what is awaited only while the player stays on
// it is no longer.
void leave_map(App& app);
// A new session begins (the login's acceptance, the return to character
// select): each ignored kind of answer is logged again once.
void begin_session(App& app);

// Ends the waits that have lasted their deadline: in game each is no
// longer awaited, on the way into or out of the game the server is given
// up.
void give_up_when_overdue(App& app);

}  // namespace kelvanor::client_core::events::waits
