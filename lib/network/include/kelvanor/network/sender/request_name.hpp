// Which request a message's bytes are: the name of its message declaration
// ("PacketCzMakeGroup"), as the server reads the id at a packet version.
// The client's waits name the requests whose answers they await this way,
// so that a request can be told by its bytes wherever it is sent from.
//
// An id the server's decode table does not know at the version is named by
// the request the client builds with it there.
//
// Pure function; any thread. Nothing fails: bytes too short for an id, or an
// id no request has at the version, name nothing (an empty name).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::network::sender {

// The request `bytes` hold at `packetver`; a request the server reads under
// another name with the same layout (the keepalive, the oldest zone entry
// and public chat) is named as the client built it.
[[nodiscard]] std::string_view request_name(std::span<const std::uint8_t> bytes,
                                            std::uint32_t packetver);

}  // namespace kelvanor::network::sender
