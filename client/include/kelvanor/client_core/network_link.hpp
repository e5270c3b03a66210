// The main thread's end of the link to the network thread: `GameChannel`
// (commands out, game events in) and `NetworkThread`, the handle of the
// thread that runs the network loop.
//
// Threads: `GameChannel` and `NetworkThread` live on the main thread; the
// started thread owns the other two channel ends.
// Failure: nothing is reported to the caller of `GameChannel`: without a
// channel, or after the network thread has gone, commands are dropped
// silently. A thread that cannot be started is an error of `spawn`.
#pragma once

#include <kelvanor/client_core/test_seams.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/network/network_loop.hpp>

#include <tl/expected.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace kelvanor::client_core {

using network::NetworkCommand;
using GameEvent = game::event::GameEvent;

namespace events::waits {
struct SendDoor;
}  // namespace events::waits

// What a send to a server takes: only the waits make one, in the one
// function every send passes (`events::waits::SendDoor`, defined in
// events/waits.cpp alone), so nothing goes out without the checks and the
// record that go with it.
// The constructor is private and the type no aggregate, so `SendKey{}` or
// `{}` anywhere else does not compile. Nor can a key be had from another:
// it is neither copied nor moved, and its destructor is not trivial, so it
// is not trivially copyable and `std::bit_cast` refuses it. The channel
// takes it by value, made on the spot by its maker and consumed by the
// call: a key reached through a reference (a cast of other bytes, storage a
// real key was copied into) would have to be copied to be passed, and does
// not compile. Tests that drive a connection themselves make theirs through
// `testing::ChannelSeam`, which only the tests' builds have (test_seams.hpp).
class SendKey final {
 public:
  SendKey(const SendKey&) = delete;
  SendKey(SendKey&&) = delete;
  SendKey& operator=(const SendKey&) = delete;
  SendKey& operator=(SendKey&&) = delete;
  ~SendKey();

 private:
  SendKey() = default;
  friend struct events::waits::SendDoor;
#ifdef KELVANOR_TEST_SEAMS
  friend struct testing::ChannelSeam;
#endif
};

class GameChannel {
 public:
  // Queues a command for the network: one encoded message for the current
  // connection, or a connect, disconnect or keepalive.
  void send_command(SendKey key, NetworkCommand command) const;
  // Tells the network the packet version to frame and decode with; it
  // reaches no server.
  void set_packet_version(packets::PacketVer packetver) const;
  // Every event already waiting, in arrival order. Never waits.
  [[nodiscard]] std::vector<GameEvent> drain_events();

  // Puts new client ends in place, dropping the earlier ones.
  void replace(common::Sender<NetworkCommand> commands, common::Receiver<GameEvent> events);
  [[nodiscard]] bool has_command_sender() const { return command_sender_.has_value(); }
  // Drops the command sender, which ends the network loop.
  void close_commands() { command_sender_.reset(); }

 private:
  std::optional<common::Sender<NetworkCommand>> command_sender_;
  std::optional<common::Receiver<GameEvent>> event_receiver_;
};

// What the network thread is started with; moved into the thread.
struct NetworkStart {
  std::chrono::steady_clock::time_point start;
  common::Receiver<NetworkCommand> commands;
  common::Sender<GameEvent> events;
  packets::PacketVer packetver = 0;
  std::uint32_t delay_ms = 0;
  // Asked for when the thread's handle goes; set by `NetworkThread::spawn`.
  std::stop_token stop;
};

// The thread's body; the default runs the network loop until the command
// channel closes or the stop is asked for.
using NetworkBody = std::function<void(NetworkStart)>;
[[nodiscard]] NetworkBody default_network_body();

// The running network thread. Dropping it asks the thread to stop and waits
// for it to end: the loop ends at once, a connect in progress cancelled, so
// closing the window never waits on a server. The owner drops its command
// sender first, and no thread outlives the client's objects.
class NetworkThread {
 public:
  // "failed to spawn thread" when the system refuses a new thread.
  [[nodiscard]] static tl::expected<NetworkThread, std::string> spawn(NetworkStart start,
                                                                      NetworkBody body);
  NetworkThread(NetworkThread&&) noexcept = default;
  NetworkThread& operator=(NetworkThread&&) noexcept = default;
  ~NetworkThread() = default;

 private:
  NetworkThread() = default;
  std::jthread thread_;
};

}  // namespace kelvanor::client_core
