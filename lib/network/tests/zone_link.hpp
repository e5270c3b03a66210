// A client's network thread connected to a scripted zone server on
// 127.0.0.1 that has accepted it.
#pragma once

#include <chrono>
#include <optional>

#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include "network_thread.hpp"

namespace kelvanor::network::testing {

struct ZoneLink {
  static constexpr packets::PacketVer kPacketVer = 20120307;

  test_support::ScriptedServer server;
  NetworkThread net{kPacketVer, std::chrono::milliseconds(500)};
  std::optional<test_support::ScriptedPeer> zone;

  ZoneLink() {
    net.send(command::SetPacketver{kPacketVer});
    net.connect(server.address());
    zone = server.accept();
  }
};

}  // namespace kelvanor::network::testing
