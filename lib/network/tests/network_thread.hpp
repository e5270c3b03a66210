// The network thread under test, started with its two channels: the test
// plays the main thread, sending commands and taking the events.
#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

namespace kelvanor::network::testing {

class NetworkThread {
 public:
  using Clock = std::chrono::steady_clock;

  // `queued`: commands waiting in the channel before the loop starts, as a
  // main thread that sent several in one frame leaves them.
  NetworkThread(packets::PacketVer packetver, std::chrono::milliseconds keepalive_period,
                std::uint32_t delay_ms = 0, std::vector<NetworkCommand> queued = {})
      : start_(Clock::now()) {
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<game::event::GameEvent>();
    for (auto& command : queued) command_tx.send(std::move(command));
    commands_.emplace(std::move(command_tx));
    events_.emplace(std::move(event_rx));
    thread_ = std::jthread([start = start_, commands = std::move(command_rx),
                            events = std::move(event_tx), delay_ms, packetver,
                            keepalive_period](std::stop_token stop) mutable {
      run_network(start, std::move(commands), std::move(events), packetver, delay_ms,
                  NetworkOptions{keepalive_period}, std::move(stop));
    });
  }
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;
  ~NetworkThread() { stop(); }

  void send(NetworkCommand command) { commands_->send(std::move(command)); }
  void connect(const std::string& address, bool bare_aid = false,
               std::optional<std::uint32_t> known_account_id = std::nullopt) {
    send(command::Connect{address, bare_aid, known_account_id});
  }

  // Closes the command channel and waits for the thread to end.
  void stop() {
    commands_.reset();
    if (thread_.joinable()) thread_.join();
  }
  // Asks the thread to stop, with the command channel still open, and waits
  // for it to end.
  void request_stop_and_join() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
  }

  // The next event, waiting up to `timeout`.
  std::optional<game::event::GameEvent> next_event(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      if (auto event = events_->try_recv()) return event;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
  }

  // The payload of the next event when it is of P's kind, else nullopt.
  template <class P>
  std::optional<P> next() {
    auto event = next_event();
    if (!event) return std::nullopt;
    if (auto* payload = event->get_if<P>()) return std::move(*payload);
    last_other_ = fmt::format("{}", event->kind());
    return std::nullopt;
  }

  // The reason of the next event when it is a disconnection, else a text
  // naming what came instead.
  std::string next_disconnect_reason() {
    if (auto disconnected = next<game::event::Disconnected>()) return disconnected->reason;
    return "<" + last_other_ + ">";
  }

  [[nodiscard]] Clock::time_point start() const { return start_; }
  common::Receiver<game::event::GameEvent>& events() { return *events_; }

 private:
  Clock::time_point start_;
  std::optional<common::Sender<NetworkCommand>> commands_;
  std::optional<common::Receiver<game::event::GameEvent>> events_;
  std::jthread thread_;
  std::string last_other_ = "no event";
};

// A client connected to a scripted zone server on 127.0.0.1 that has
// accepted it.
struct ZoneLink {
  test_support::ScriptedServer server;
  NetworkThread net;
  std::optional<test_support::ScriptedPeer> zone;

  explicit ZoneLink(packets::PacketVer packetver) : net(packetver, std::chrono::milliseconds(500)) {
    net.send(command::SetPacketver{packetver});
    net.connect(server.address());
    zone = server.accept();
  }
};

}  // namespace kelvanor::network::testing
