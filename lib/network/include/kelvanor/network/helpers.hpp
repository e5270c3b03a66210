// Small conversions of received values that the client core uses.
//
// Pure functions; any thread. Nothing fails.
#pragma once

#include <cstdint>
#include <string>

namespace kelvanor::network::helpers {

// The dotted text of an IPv4 address field read little-endian from a
// message: its bytes least significant first, which is their order on the
// wire (0x0100007F gives "127.0.0.1").
[[nodiscard]] std::string ip_u32_to_string(std::uint32_t ip);

}  // namespace kelvanor::network::helpers
