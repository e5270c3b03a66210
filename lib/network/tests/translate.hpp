// A message as it arrives at the translations: encoded for the version by
// the test-side encoder, decoded by the message decoder, then translated.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/message_wire.hpp>

namespace kelvanor::network::testing {

template <class M>
handler::Events translate(M message, packets::PacketVer packetver) {
  const auto bytes = test_support::wire(std::move(message), packetver);
  auto decoded = packets::packets_parser::parse(bytes, packetver);
  EXPECT_TRUE(decoded) << M::type_name() << " at " << packetver;
  if (!decoded) return {};
  EXPECT_EQ((*decoded)->name(), M::type_name());
  return handler::dispatch_packet(**decoded, packetver);
}

// The payload of the one event a message gives.
template <class P, class M>
P one(M message, packets::PacketVer packetver) {
  handler::Events events = translate(std::move(message), packetver);
  EXPECT_EQ(events.size(), 1u) << M::type_name();
  if (events.size() != 1 || !events[0].get_if<P>()) {
    ADD_FAILURE() << M::type_name() << " gave no " << static_cast<int>(P::kKind);
    return P{};
  }
  return std::move(*events[0].get_if<P>());
}

inline std::vector<int> kinds(const handler::Events& events) {
  std::vector<int> out;
  for (const auto& event : events) out.push_back(static_cast<int>(event.kind()));
  return out;
}

}  // namespace kelvanor::network::testing
