// What the connection's trace lines share: their logger, the keepalive
// messages they leave out, the message types whose bytes they never show, and
// the send line. Internal to the network library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <spdlog/logger.h>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::network {

// The bytes of a message a trace line shows at most.
inline constexpr std::size_t kTraceBytes = 16;

// The logger of "kelvanor_network::connection".
[[nodiscard]] spdlog::logger& connection_log();

// The keepalive and server-time messages, traced neither on send nor on
// receive (0x0187 decodes as "PacketPing", so that name is quiet as well).
[[nodiscard]] bool is_quiet_in_trace(std::string_view name);

// Whether the bytes of a message of this type may hold a password, an
// authentication code or a birth date: a trace never shows them.
[[nodiscard]] bool hides_bytes_in_trace(const packets::TypeDesc& type);

// The send line of an outgoing message, in the `All` trace mode only: its
// name, its length and, unless it may hold a secret, its first 16 bytes.
void trace_send(std::span<const std::uint8_t> bytes, packets::PacketVer packetver);

}  // namespace kelvanor::network
