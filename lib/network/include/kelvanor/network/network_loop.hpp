// The network thread's body: the loop that holds the one connection to a
// game server, carries out the main thread's commands in the order sent,
// turns every received message into game events, keeps the connection alive
// and can hold traffic back by a debug delay.
//
// Threads: `run_network` runs on the network thread that the client core
// starts, and returns when the command channel closes (every sender gone) or
// a stop is asked for. It shares nothing with the main thread but the two
// channels and the stop. Failures of
// the link (connect, read, write) reach the main thread as
// `GameEvent::Disconnected` with the platform's text and are logged at target
// "kelvanor_network"; nothing is retried. A runtime that cannot be built is
// reported on the error output and the function returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::network {

namespace command {

// Opens a connection to "host:port" (the current one is replaced only once
// the new one stands). `expect_bare_aid`: the server may first send the bare
// 4-byte account id, which is removed; with `known_account_id` exactly when it
// is that id. Every event the connection brings (its loss, or a failed
// connect, too) carries `connection`. A connect that a later connect or
// disconnect already queued supersedes is not made, and the messages queued
// for it are dropped: the main thread has moved on.
struct Connect {
  std::string address;
  bool expect_bare_aid = false;
  std::optional<std::uint32_t> known_account_id;
  std::uint32_t connection = 0;
};

// The encoded bytes of one message; empty bytes (a request a builder
// refused) are dropped.
struct Send {
  std::vector<std::uint8_t> bytes;
};

struct Disconnect {};

// The keepalive: 0 none, 1 the character server's ping with `account_id`,
// 2 the zone server's time request. Restarts the keepalive period.
struct SetKeepalive {
  std::uint32_t mode = 0;
  std::uint32_t account_id = 0;
};

struct SetPacketver {
  packets::PacketVer packetver = 0;
};

}  // namespace command

using NetworkCommand = std::variant<command::Connect, command::Send, command::Disconnect,
                                    command::SetKeepalive, command::SetPacketver>;

struct NetworkOptions {
  // How often the keepalive goes out.
  std::chrono::milliseconds keepalive_period{10'000};
};

// While this many events wait for the main thread (a map load keeps it
// busy), the loop reads nothing more from the socket: the server's sends
// then wait in TCP, which slows the server down, and nothing is dropped.
// Events held back by the debug delay count as waiting.
inline constexpr std::size_t kMaxWaitingEvents = 4096;
// How often a paused loop looks whether the main thread has caught up.
inline constexpr std::chrono::milliseconds kPausedReadPoll{5};
// How long the start of a stream that may be the account-id preamble or a
// whole short message waits for a fourth byte before it is read as the
// message: a server sends its preamble in one write, so its bytes come
// together, while a refusal sent in its place is all the server sends.
inline constexpr std::chrono::milliseconds kPreambleRestWait{250};

// Builds the network runtime and runs the loop on it until the command
// channel closes or `stop` is asked for. `start` is the base of the client
// time in time requests; `delay_ms` (0 for none) holds back every outgoing
// message and every event except `Disconnected`. A connect has no time-out:
// a stop cancels the one in progress, which then reports nothing.
void run_network(std::chrono::steady_clock::time_point start,
                 common::Receiver<NetworkCommand> commands,
                 common::Sender<game::event::GameEvent> events, packets::PacketVer packetver,
                 std::uint32_t delay_ms, NetworkOptions options = {}, std::stop_token stop = {});

}  // namespace kelvanor::network
