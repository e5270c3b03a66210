// The message decoder: which message type the bytes of one framed message
// are, by their two id bytes and the packet version, and the framing lengths
// of every id. The tables are generated from the protocol's id and length
// tables (lib/packets/data).
//
// Stateless and allocation-free apart from the decoded message; any thread may
// call these at the same time. `parse` fails only with a `DecodeError` (too few
// bytes for the chosen type); an id without a type is no failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets::packets_parser {

// Decodes one whole message (id bytes included) into a new object of the type
// its id stands for at `packetver`, or into a `PacketUnknown` for an id without
// a type there. Fewer than two bytes fail (index 0 for none, index 1 for one);
// too few for the type's layout fail in that type's decoder.
[[nodiscard]] DecodeResult parse(std::span<const std::uint8_t> bytes, PacketVer packetver);

// The message type `id` decodes to at `packetver`; nullptr for none.
[[nodiscard]] const TypeDesc* decoded_type(std::uint16_t id, PacketVer packetver);

// The same for an id text as messages write it ("0x6400": low byte first, two
// lower-case hex digits each; "0x1B0B" for 0x0B1B). Any other form names no
// type.
[[nodiscard]] const TypeDesc* decoded_type(std::string_view id_text, PacketVer packetver);

// The fixed total length of a message with `id` at `packetver`, or nullopt
// where it has none there.
[[nodiscard]] std::optional<std::size_t> packet_len(std::uint16_t id, PacketVer packetver);

// Whether a message with `id` carries its own total length (a 16-bit count at
// byte 2) at `packetver`. Framing asks this before `packet_len`: a few ids
// have both answers.
[[nodiscard]] bool is_variable_length(std::uint16_t id, PacketVer packetver);

}  // namespace kelvanor::packets::packets_parser
