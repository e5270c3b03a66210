// Which connection may answer what the client awaits, and what the player
// is told when a connection ends.
//
// Each connect the client asks for gets the next number, and the network
// stamps every event with the number of the connection it came from. One
// function switches the connection (the old one closed, the new one asked
// for, the old waits ended and the wait for the opening request written);
// once it is asked, what the closed connection still sends is dropped with
// one warning, but for a move to another zone server: the server the
// player is on may name a later one before the connect to the earlier is
// made, and the later replaces it; once the connect is out and the new
// server not yet heard from, a move to the same server asks for nothing
// more. A move while the entry to a zone is awaited keeps that entry's
// deadline: from the first move on, the player is on the new map or told
// the connection is lost within it. No request is sent while a switch is
// on its way to the network, nor after the connection in game was lost or
// given up. The switch's commands (the opening request among them) and the
// end of a connection go out through the same one function as every
// request (waits.cpp), which holds them back for nothing. A whisper still
// awaited when the player moves to another zone server is told in the chat
// as one that lapses.
//
// Threads: main thread. Failure: none.
#pragma once

#include "events/waits.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/network/network_loop.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::waits {

// The connection to switch to, and what opens the talk on it.
struct Connection {
  std::string address;
  // The server first sends the bare account id (the character and zone
  // servers); `account_id` when it is known.
  bool expect_bare_aid = false;
  std::optional<std::uint32_t> account_id = std::nullopt;
  // The request that opens the talk (the login, the character server's
  // entry, the zone's entry), a request of the way into the game whose
  // answer is then awaited; none when empty, and nothing is awaited.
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
  // The opening is no request of the way into the game: nothing is
  // switched (a sender's fault, logged).
  kRefused,
};

// Closes the connection and asks for `to`: whatever was awaited is no
// longer (its answer would come from the closed connection), and the
// answer to the opening, when there is one, is awaited on the new one for
// what `named` names. The commands reach the network with `send_switch`; a
// later switch before then replaces them.
Switch switch_connection(App& app, Connection to, Named named = {});
// The way into the game opens `to` with a request: when nothing keeps it
// back (as `request` decides), switches to `to` awaiting its answer and
// returns true; otherwise the player is told and nothing is switched.
bool ask_on_new_connection(App& app, Connection to, Named named = {});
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

}  // namespace kelvanor::client_core::events::waits
