// The tests' way onto the game channel: a test that drives a connection
// itself (a login by hand, a connect to a scripted server) sends its
// commands here. The program sends only through the waits, which hold the
// key (`SendKey`) this seam makes too. Test-only.
#pragma once

// Only a test target's build defines it (kelvanor_test_target in
// cmake/KelvanorLibrary.cmake): a program source that reaches this header,
// however it names it, does not compile.
#ifndef KELVANOR_TEST_SEAMS
#error "the tests' seams exist only in a test target's build: programs send through the waits"
#endif

#include <kelvanor/client_core/network_link.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

struct ChannelSeam {
  static SendKey key() { return {}; }
  static void send_packet(const GameChannel& channel, std::vector<std::uint8_t> bytes) {
    channel.send_command(key(), network::command::Send{std::move(bytes)});
  }
  static void send_command(const GameChannel& channel, NetworkCommand command) {
    channel.send_command(key(), std::move(command));
  }
};

}  // namespace kelvanor::client_core::testing
