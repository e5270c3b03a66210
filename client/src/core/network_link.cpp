#include <kelvanor/client_core/network_link.hpp>

#include <system_error>
#include <utility>

namespace kelvanor::client_core {

// Defined here, not defaulted in the class, so that the key is not
// trivially copyable.
SendKey::~SendKey() = default;

void GameChannel::send_command(SendKey /*key*/, NetworkCommand command) const {
  // A closed channel drops the command; the caller has nothing to do about it.
  if (command_sender_) (void)command_sender_->send(std::move(command));
}

void GameChannel::set_packet_version(packets::PacketVer packetver) const {
  if (command_sender_) (void)command_sender_->send(network::command::SetPacketver{packetver});
}

std::vector<GameEvent> GameChannel::drain_events() {
  std::vector<GameEvent> events;
  if (!event_receiver_) return events;
  events.reserve(4);
  while (auto event = event_receiver_->try_recv()) events.push_back(std::move(*event));
  return events;
}

void GameChannel::replace(common::Sender<NetworkCommand> commands,
                          common::Receiver<GameEvent> events) {
  command_sender_.emplace(std::move(commands));
  event_receiver_.emplace(std::move(events));
}

NetworkBody default_network_body() {
  return [](NetworkStart start) {
    network::run_network(start.start, std::move(start.commands), std::move(start.events),
                         start.packetver, start.delay_ms, {}, std::move(start.stop));
  };
}

tl::expected<NetworkThread, std::string> NetworkThread::spawn(NetworkStart start,
                                                              NetworkBody body) {
  NetworkThread out;
  try {
    out.thread_ = std::jthread(
        [body = std::move(body), start = std::move(start)](std::stop_token stop) mutable {
          start.stop = std::move(stop);
          body(std::move(start));
        });
  } catch (const std::system_error&) {
    return tl::make_unexpected(std::string("failed to spawn thread"));
  }
  return out;
}

}  // namespace kelvanor::client_core
